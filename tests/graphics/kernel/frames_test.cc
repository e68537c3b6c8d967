/*
 * Checks the frame kernel's geometry and drawing: where frames and subframes lie, how world
 * coordinates become pixels and back, and which primitive calls the drawing functions make. Most
 * tests run on a fixture whose rec object logs primitive calls as text, so a drawing test empties
 * the log, draws, and compares the lines with expected ones. The conversions and shapes act on the
 * current frame, which init_frame and the subframe constructors select as a side effect; several
 * tests therefore select another frame first, to show that a call selects its own. Expected scale
 * labels and tick rows come from exact or 64-bit arithmetic written out here, independent of the
 * kernel's code. A replaced nothrow operator new lets the last test simulate running out of
 * memory.
 */
#include "graphics/kernel/frames.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "graphics/kernel/exit_status.h"
#include "recording_primitives.h"

// Lets a child process run out of memory for the kernel's frames.
namespace {
// Set to true inside the misuse cases, which run in the child process of a death test, so the
// parent's copy stays false and later tests allocate normally.
bool refuse_nothrow_new = false;
}  // namespace

// Replaces the library's nothrow operator new for the whole test program, which is why it stands
// outside any namespace. It forwards to the ordinary operator new, so the blocks can be released
// by the ordinary delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse_nothrow_new) return nullptr;
  try {
    // The ordinary operator new reports failure by throwing. The exception has to be turned into a
    // null pointer here, since one leaving a noexcept function would terminate the program.
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

namespace rf = rigo::fenra;
using kernel_test::box_of;
using kernel_test::KernelTest;
using lines = std::vector<std::string>;

// Uses no fixture, so nothing sets the kernel up before the values are read. The text limits
// follow from the empty box: (0 - 2 * 11) / 13 truncates to -1 and one less is -2 for the last
// column, while (0 - 2 * 6) / 22 truncates to 0 and gives -1 for the last row.
TEST(RootFrame, AtStart) {
  const rf::Frame& r = rf::root_frame;
  EXPECT_EQ(rf::current_frame, &rf::root_frame);
  EXPECT_EQ(rf::status_frame, nullptr);
  EXPECT_EQ(box_of(r), "0 0 0 0");
  EXPECT_EQ(r.margin_x, 11);
  EXPECT_EQ(r.margin_y, 6);
  EXPECT_EQ(r.last_row, -1);
  EXPECT_EQ(r.last_col, -2);
  EXPECT_EQ(r.background, 0);
  EXPECT_EQ(r.foreground, 1);
  EXPECT_EQ(r.precision, 6);
  EXPECT_EQ(r.xmax, 1);
  EXPECT_EQ(r.ymax, 1);
}

// Text limits with the initial 13 by 22 cell and the kernel's margins (half
// a cell height across, half a cell width down), truncated toward zero.
TEST_F(KernelTest, InitFrameSetsEverythingUpAndSelects) {
  struct limits {
    int x1, y1, last_col, last_row;
  };
  // Both margins come off the box before it is divided into cells, and the last index is one less
  // than the count. For 640 by 480, (640 - 22) / 13 is 47 and (480 - 12) / 22 is 21, giving 46 and
  // 20. For 10 by 10 both quotients are negative fractions that truncate to 0, giving -1.
  for (const limits& c : {limits{100, 100, 5, 3}, limits{640, 480, 46, 20}, limits{10, 10, -1, -1}}) {
    rf::Frame f;
    // Stale values are put in first, so that the zero position and the world limit of 1 expected
    // below must come from init_frame and not from the frame's constructor.
    f.row = 4;
    f.col = 9;
    f.xmax = 7;
    rf::init_frame(&f, 0, 0, c.x1, c.y1, 2, 3, rf::char_height / 2, rf::char_width / 2);
    EXPECT_EQ(rf::current_frame, &f);
    EXPECT_EQ(f.margin_x, 11);
    EXPECT_EQ(f.margin_y, 6);
    EXPECT_EQ(f.last_col, c.last_col) << c.x1;
    EXPECT_EQ(f.last_row, c.last_row) << c.y1;
    EXPECT_EQ(f.row, 0);
    EXPECT_EQ(f.col, 0);
    EXPECT_EQ(f.xmax, 1);
    EXPECT_EQ(f.background, 2);
    EXPECT_EQ(f.foreground, 3);
    EXPECT_EQ(f.precision, 6);
  }
  rf::Frame f;
  rf::init_frame(&f, 30, 40, 200, 110, 0, 1, 0, 0);
  EXPECT_EQ(f.pen_x, 30);
  EXPECT_EQ(f.pen_y, 40);
  EXPECT_EQ(f.last_col, 170 / 13 - 1);
  EXPECT_EQ(f.last_row, 70 / 22 - 1);
  // A cell of no size counts as one pixel.
  rf::char_width = 0;
  rf::char_height = 0;
  // The limits are stored in the frame, so a changed cell size takes effect through this call.
  // With cells counted as one pixel, the 170 by 70 box ends at column 169 and row 69.
  rf::set_text_limits(&f);
  EXPECT_EQ(f.last_col, 169);
  EXPECT_EQ(f.last_row, 69);
}

TEST_F(KernelTest, PixelAndWorldConversions) {
  rf::Frame f;
  rf::init_frame(&f, 0, 0, 100, 100, 0, 1, 0, 0);
  struct to_pixel {
    double world;
    int x, y;
  };
  // On a 100 by 100 box with the unit world box, x is 100 * v and y is 100 * (1 - v), both
  // truncated toward zero. So -0.005 gives x = -0.5, drawn at 0, and y = 100.5, drawn at 100.
  // Points outside the world box are not clamped: 2 maps to 200 and -100.
  const to_pixel cases[] = {{0, 0, 100}, {1, 100, 0}, {0.999, 99, 0}, {-0.005, 0, 100}, {0.5, 50, 50},
                            {-0.25, -25, 125}, {2, 200, -100}, {0.25, 25, 75}};
  for (const to_pixel& c : cases) {
    EXPECT_EQ(rf::pixel_x(c.world), c.x) << c.world;
    EXPECT_EQ(rf::pixel_y(c.world), c.y) << c.world;
  }
  EXPECT_EQ(rf::world_y(25), 0.75);
  EXPECT_EQ(rf::world_x(25), 0.25);
  EXPECT_EQ(rf::world_x(-50), -0.5);

  rf::Frame g;
  rf::init_frame(&g, 10, 20, 210, 120, 0, 1, 0, 0);
  // The box is 200 by 100 pixels for 4 by 4 world units, hence 50 pixels a unit across and 25
  // down. World x 0 lies one unit from the left edge, 10 + 50 = 60, and world y 0 two units below
  // the top, 20 + 50 = 70.
  rf::set_world_box(&g, -1, -2, 3, 2);
  EXPECT_EQ(rf::pixel_x(0), 60);
  EXPECT_EQ(rf::pixel_y(0), 70);
  EXPECT_EQ(rf::pixel_y(-2), 120);
  EXPECT_EQ(rf::world_x(60), 0);
  EXPECT_EQ(rf::world_y(20), 2);
  EXPECT_EQ(rf::frame_pixel_x(f, 0.5), 50);  // with another frame's boxes
  EXPECT_EQ(rf::frame_pixel_y(f, 0.5), 50);
  // Huge or undefined values stay ints.
  EXPECT_EQ(rf::pixel_x(1e300), INT_MAX);
  EXPECT_EQ(rf::pixel_x(-1e300), INT_MIN);
  // A world box without extent makes the fraction 0 / 0. The expected result is the plain pixel 0,
  // not the frame's left edge at 10.
  rf::set_world_box(&g, 1, 1, 1, 1);
  EXPECT_EQ(rf::pixel_x(1), 0);
}

// 1/3 of 300 pixels is 100 exactly; a directed rounding left in force would
// move the truncated pixel to 99 or -99, and the world point 1 below 1.
TEST_F(KernelTest, ConversionsIgnoreTheRoundingDirectionLeft) {
  rf::Frame f;
  rf::init_frame(&f, 0, 0, 300, 300, 0, 1, 0, 0);
  rf::set_world_box(&f, 0, 0, 3, 3);
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    std::fesetround(mode);
    const int right = rf::pixel_x(1);
    const int left = rf::pixel_x(-1);
    const double world = rf::world_x(100);
    // Read before the direction is reset, to show that the conversions leave the caller's rounding
    // mode as they found it. The checks wait until rounding is back to nearest, so the test's own
    // machinery does not run under a directed mode.
    const int rounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(right, 100) << mode;
    EXPECT_EQ(left, -100) << mode;
    EXPECT_EQ(world, 1.0) << mode;
    EXPECT_EQ(rounding, mode);
  }
}

TEST_F(KernelTest, PointsInFrameExcludeTheUpperEdges) {
  rf::Frame f;
  rf::init_frame(&f, 10, 20, 110, 70, 0, 1, 0, 0);
  // The world box spans -1 to 1 on both axes over pixels 10 to 110 and 20 to 70. Lower edges
  // belong to the frame and upper ones do not, so frames that share an edge never both claim a
  // point on it: pixel 109 is inside, 110 is outside.
  rf::set_world_box(&f, -1, -1, 1, 1);
  EXPECT_EQ(rf::world_point_in_frame(-1, -1), 1);
  EXPECT_EQ(rf::world_point_in_frame(0.999, 0.999), 1);
  EXPECT_EQ(rf::world_point_in_frame(1, 0), 0);
  EXPECT_EQ(rf::world_point_in_frame(0, 1), 0);
  EXPECT_EQ(rf::world_point_in_frame(-1.001, 0), 0);
  EXPECT_EQ(rf::pixel_point_in_frame(10, 20), 1);
  EXPECT_EQ(rf::pixel_point_in_frame(109, 69), 1);
  EXPECT_EQ(rf::pixel_point_in_frame(110, 30), 0);
  EXPECT_EQ(rf::pixel_point_in_frame(50, 70), 0);
  EXPECT_EQ(rf::pixel_point_in_frame(9, 30), 0);
}

TEST_F(KernelTest, ScaleInt) {
  // The result is lo_target + (value - lo) * (hi_target - lo_target) / (hi - lo), truncated toward
  // zero, so -33 gives -3 and not -4. For the last row, 5 + (7 - 2) * 20 / 10 = 15. Values outside
  // lo to hi are extrapolated: 150 of 100 gives 960 for a target of 640.
  const int cases[][6] = {
      // value, lo, lo_target, hi, hi_target, result
      {33, 0, 0, 100, 10, 3},     {-33, 0, 0, 100, 10, -3}, {50, 0, 10, 100, 210, 110},
      {100, 0, 20, 100, 120, 120}, {40, 0, 20, 100, 120, 60}, {1, 0, 0, 3, 100, 33},
      {150, 0, 0, 100, 640, 960}, {7, 2, 5, 12, 25, 15},
  };
  for (const auto& c : cases) EXPECT_EQ(rf::scale_int(c[0], c[1], c[2], c[3], c[4]), c[5]) << c[0];
}

TEST_F(KernelTest, SubframesByPercentAndByCells) {
  rf::Frame parent;
  rf::init_frame(&parent, 10, 20, 210, 120, 4, 5, 3, 3);
  rf::set_world_box(&parent, 0, 0, 9, 9);
  // A position other than zero in the parent, so that the row 0 expected in the subframe shows
  // that the writing position is not inherited.
  parent.row = 2;

  // Percentages are taken of the parent's box and added to its corner: 40 and 60 percent of a
  // height of 100 give rows 20 + 40 and 20 + 60. The margins are the kernel's 11 and 6 although
  // the parent has 3 and 3, whereas the two colours do come from the parent.
  rf::Frame* band = rf::new_subframe(&parent, 0, 40, 100, 60);
  EXPECT_EQ(rf::current_frame, band);
  EXPECT_EQ(box_of(*band), "10 60 210 80");
  EXPECT_EQ(band->margin_x, 11);
  EXPECT_EQ(band->margin_y, 6);
  EXPECT_EQ(band->background, 4);
  EXPECT_EQ(band->foreground, 5);
  EXPECT_EQ(band->xmax, 1);  // the parent's world box is not inherited
  EXPECT_EQ(band->row, 0);

  // Percentages below 0 or above 100 are not clipped to the parent: with a width of 200, -10
  // percent gives 10 - 20 = -10 and 110 percent gives 10 + 220 = 230.
  rf::Frame* wide = rf::new_subframe_world(&parent, -10, 0, 110, 50, -2, -3, 4, 5);
  EXPECT_EQ(box_of(*wide), "-10 20 230 70");
  EXPECT_EQ(wide->xmin, -2);
  EXPECT_EQ(wide->ymin, -3);
  EXPECT_EQ(wide->xmax, 4);
  EXPECT_EQ(wide->ymax, 5);

  rf::Frame origin;
  rf::init_frame(&origin, 0, 0, 640, 480, 0, 1, 0, 0);
  rf::Frame* cells = rf::new_cell_frame(&origin, 0, 0, 2, 10);
  EXPECT_EQ(box_of(*cells), "0 0 130 44");  // the end cell is excluded
  // Arguments are first row, first column, end row, end column. Columns 2 to 5 give x = 10 + 2 *
  // 13 = 36 and 10 + 5 * 13 = 75; rows 1 to 3 give y = 20 + 22 = 42 and 20 + 66 = 86.
  rf::Frame* offset = rf::new_cell_frame(&parent, 1, 2, 3, 5);
  EXPECT_EQ(box_of(*offset), "36 42 75 86");  // no margins added
  EXPECT_EQ(offset->background, 4);

  // Frames made by the new_ functions are given back through close_frame; the local frames of the
  // test are not passed to it.
  for (rf::Frame* f : {band, wide, cells, offset}) rf::close_frame(f);
}

TEST_F(KernelTest, EraseClearCloseAndSelect) {
  rf::set_background(7);
  rf::Frame parent;
  rf::init_frame(&parent, 0, 0, 100, 50, 2, 3, 0, 0);
  rf::erase_frame(&parent);
  parent.row = 3;
  parent.col = 4;
  rf::clear_frame(&parent, 9);
  EXPECT_EQ(parent.row, 0);
  EXPECT_EQ(parent.col, 0);

  rf::Frame* child = rf::new_subframe(&parent, 50, 50, 100, 100);
  rf::select_frame(&parent);
  rf::close_frame(child);
  EXPECT_EQ(rf::current_frame, &parent);  // closing another frame keeps the current one
  rf::Frame* current = rf::new_subframe(&parent, 0, 0, 10, 10);
  rf::close_frame(current);
  EXPECT_EQ(rf::current_frame, &rf::root_frame);  // never left dangling
  // Erasing paints in the frame's own background 2, clearing in the colour passed, 9, and b7 shows
  // the current background unchanged throughout. Creating and closing a subframe adds one box
  // between them, in the background 2 taken from the parent.
  EXPECT_EQ(rec.calls, (lines{"box 0 0 100 50 0 c2 b7", "box 0 0 100 50 1 c9 b7", "box 50 25 100 50 0 c2 b7",
                              "box 0 0 10 5 0 c2 b7"}));
}

TEST_F(KernelTest, ShapesAsStrokes) {
  rf::set_foreground(4);
  rf::Frame f;
  rf::init_frame(&f, 5, 7, 261, 135, 0, 1, 0, 0);
  // The frame measures 256 by 128 pixels, the same as its world box, so one world unit is one
  // pixel and the strokes can be worked out by adding the corner (5, 7).
  rf::set_world_box(&f, 0, 0, 256, 128);
  struct shape {
    std::function<void()> draw;
    lines strokes;
  };
  // The argument orders differ between functions. draw_box_outline takes top, left, bottom, right,
  // so {2, 1, 4, 3} gives the strokes of draw_rectangle(1, 2, 3, 4). draw_cell_box takes column
  // before row, unlike new_cell_frame: column 1 is x = 5 + 13 = 18 and row 2 is y = 7 + 44 = 51.
  const shape shapes[] = {
      {[] { rf::draw_rectangle(1, 2, 3, 4); },
       {"line 1 2 1 4 c4", "line 1 4 3 4 c4", "line 3 4 3 2 c4", "line 3 2 1 2 c4"}},
      {[] { rf::draw_box_outline({2, 1, 4, 3}); },
       {"line 1 2 1 4 c4", "line 1 4 3 4 c4", "line 3 4 3 2 c4", "line 3 2 1 2 c4"}},
      {[] { rf::draw_line(1, 2, 3, 4); }, {"line 1 2 3 4 c4"}},
      {[] { rf::draw_square(10, 20, 2); },
       {"line 8 18 8 22 c4", "line 8 22 12 22 c4", "line 12 22 12 18 c4", "line 12 18 8 18 c4"}},
      {[] { rf::draw_plus(10, 20, 2); }, {"line 10 22 10 18 c4", "line 8 20 12 20 c4"}},
      {[] { rf::draw_diamond(10, 20, 2); },
       {"line 10 22 8 20 c4", "line 8 20 10 18 c4", "line 10 18 12 20 c4", "line 12 20 10 22 c4"}},
      {[] { rf::draw_xmark(10, 20, 2); }, {"line 8 18 12 22 c4", "line 8 22 12 18 c4"}},
      {[&] { rf::draw_cell_box(&f, 1, 2, 3, 4); },
       {"line 18 51 18 95 c4", "line 18 95 44 95 c4", "line 44 95 44 51 c4", "line 44 51 18 51 c4"}},
      {[&] { rf::draw_frame_border(&f); },
       {"line 5 7 5 135 c4", "line 5 135 261 135 c4", "line 261 135 261 7 c4", "line 261 7 5 7 c4"}},
      {[] {
         // Moving records no stroke; it sets the point from which world_line_to draws. World (10,
         // 3) is pixel (5 + 10, 135 - 3), as y is measured up from the bottom edge.
         rf::world_move_to(10, 3);
         rf::world_line_to(20, 13);
         rf::world_dot(0, 0);
       },
       {"line 15 132 25 122 c4", "dot 5 135 c4"}},
  };
  for (const shape& s : shapes) {
    rec.calls.clear();
    s.draw();
    EXPECT_EQ(rec.calls, s.strokes);
  }
}

TEST_F(KernelTest, ShadedDotsUseTheRamps) {
  rf::Frame f;
  rf::init_frame(&f, 0, 0, 100, 100, 0, 1, 0, 0);
  // Selecting the root frame first makes the check on current_frame below meaningful:
  // world_dot_shaded has to select f itself. The foreground, by contrast, must be back at 3 after
  // the dot.
  rf::select_frame(&rf::root_frame);
  rf::set_foreground(3);
  // Shades below 0 are drawn like 0, in colour 215, and shades above 1 like 1, in colour 16. A NaN
  // takes the colour of shade 1.
  const std::pair<double, int> shades[] = {{0.5, 116}, {-1, 215}, {2, 16},    {1, 16},
                                           {0, 215},   {0.25, 166}, {0.999, 16}, {NAN, 16}};
  for (const auto& [shade, colour] : shades) {
    rec.calls.clear();
    rf::world_dot_shaded(&f, 0.5, 0.25, shade);
    EXPECT_EQ(rec.calls, (lines{"dot 50 75 c" + std::to_string(colour)})) << shade;
    EXPECT_EQ(rf::current_foreground, 3);
    EXPECT_EQ(rf::current_frame, &f);
  }
}

// The label of a tick: "%4.1f" of the value, computed here from the value's
// exact binary expansion rounded to tenths, half to even, cut to 26
// characters.
std::string label(double value) {
  const mpq_class ten_times = mpq_class(value) * 10;
  mpz_class tenths;
  // Floor division keeps the rest between 0 and 1 for negative values too, so one rounding test
  // serves both signs. For 0.25 the tenths are 2 with rest 1/2, and 2 is even, giving 0.2; for
  // 0.75 they are 7 with rest 1/2, and 7 is odd, giving 0.8.
  mpz_fdiv_q(tenths.get_mpz_t(), ten_times.get_num_mpz_t(), ten_times.get_den_mpz_t());
  const mpq_class rest = ten_times - tenths;
  if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(tenths.get_mpz_t()))) ++tenths;
  // The digits are split from the absolute value, because the remainder of a negative number would
  // carry its own minus sign. For -25 the parts are 2 and 5, and the sign is put in front once.
  const mpz_class magnitude = abs(tenths);
  std::string text = (tenths < 0 ? "-" : "") + mpz_class(magnitude / 10).get_str() + "." +
                     mpz_class(magnitude % 10).get_str();
  while (text.size() < 4) text = " " + text;
  return text.substr(0, 26);
}

// Checks the helper itself against strings worked out by hand, including two ties and the padding
// to four characters, before the scale tests rely on it.
TEST(ScaleLabel, Oracle) {
  EXPECT_EQ(label(1), " 1.0");
  EXPECT_EQ(label(0.25), " 0.2");
  EXPECT_EQ(label(0.75), " 0.8");
  EXPECT_EQ(label(-2.5), "-2.5");
  EXPECT_EQ(label(12345.67), "12345.7");
}

// The pixel of a world coordinate by the kernel's formula, every operation
// rounded to the 64-bit significand of extended precision, then truncated;
// rows count the fraction 1 - t from the top, world y growing upward.
int extended_pixel(double v, double lo, double hi, int p0, int p1, bool row) {
  mpfr_t a, b;
  // MPFR's variadic init and clear functions take a null pointer of type mpfr_ptr as the end of
  // their argument list, hence the cast.
  mpfr_inits2(64, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(a, v, MPFR_RNDN);
  mpfr_sub_d(a, a, lo, MPFR_RNDN);
  mpfr_set_d(b, hi, MPFR_RNDN);
  mpfr_sub_d(b, b, lo, MPFR_RNDN);
  mpfr_div(a, a, b, MPFR_RNDN);
  // Has to remain a rounded step of its own after the division. Folding it into (hi - v) / (hi -
  // lo) would round differently and could move a row by one pixel.
  if (row) mpfr_si_sub(a, 1, a, MPFR_RNDN);
  mpfr_mul_si(a, a, p1 - p0, MPFR_RNDN);
  mpfr_add_si(a, a, p0, MPFR_RNDN);
  const int pixel = static_cast<int>(mpfr_get_si(a, MPFR_RNDZ));
  mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
  return pixel;
}

// Ticks five pixels long at the inner sixths of the bottom and left edges,
// labels above and to the right of them, in the current colours.
TEST_F(KernelTest, ScaleTicksAndLabels) {
  rf::set_foreground(1);
  rf::Frame f;
  rf::init_frame(&f, 0, 0, 600, 300, 0, 1, 0, 0);
  rf::set_world_box(&f, 0, 0, 6, 3);
  rf::select_frame(&rf::root_frame);
  // One sixth of the world box is 1 across and 0.5 down the side, so the ticks fall at x = 1 to 5
  // and y = 0.5 to 2.5. The root frame was selected just before, which shows that draw_scale
  // selects f.
  rf::draw_scale(&f);
  EXPECT_EQ(rf::current_frame, &f);
  lines want;
  for (int i = 1; i <= 5; ++i) {
    const int px = 100 * i;
    want.push_back("line " + std::to_string(px) + " 300 " + std::to_string(px) + " 295 c1");
    // The label starts 26 pixels left of its tick, half the width of four 13-pixel characters, so
    // a label of four characters is centred on it.
    want.push_back("text " + std::to_string(px - 26) + " 270 \"" + label(i) + "\" c1 b0");
  }
  // Rows 199 and 99 rather than 200 and 100: 1 - 1/3 rounds below 2/3.
  for (int i = 1; i <= 5; ++i) {
    const int py = extended_pixel(0.5 * i, 0, 3, 0, 300, true);
    want.push_back("line 0 " + std::to_string(py) + " 5 " + std::to_string(py) + " c1");
    want.push_back("text 10 " + std::to_string(py - 12) + " \"" + label(0.5 * i) + "\" c1 b0");
  }
  // The full log is compared, so the order counts as well: the bottom edge before the left one,
  // and every tick before its label.
  EXPECT_EQ(rec.calls, want);
}

// Labels on an exact tie (0.25, 0.75, 1.25) are rounded to even whatever
// the direction left in force; huge labels are cut; a step too small to
// move the position still ends.
TEST_F(KernelTest, ScaleLabelsRoundToNearestAndStayBounded) {
  rf::Frame f;
  rf::init_frame(&f, 0, 0, 600, 300, 0, 1, 0, 0);
  const double huge = 6e30;
  struct scale_case {
    double xmax;
    int mode;
  };
  const scale_case cases[] = {{1.5, FE_UPWARD}, {1.5, FE_DOWNWARD}, {huge, FE_TONEAREST}};
  for (const scale_case& c : cases) {
    rf::set_world_box(&f, 0, 0, c.xmax, 1e-300);
    rec.calls.clear();
    std::fesetround(c.mode);
    rf::draw_scale(&f);
    std::fesetround(FE_TONEAREST);
    const lines texts = rec.only("text");
    // Stops the test here if labels are missing, since the loop below indexes the first five,
    // those of the bottom edge.
    ASSERT_EQ(texts.size(), 10u);
    const double dx = c.xmax / 6;
    double x = dx;
    // The position is built up by adding dx, not as a multiple of it. The two can differ in the
    // last bit, which would show in the digits of a label near 1e30.
    for (int i = 0; i < 5; ++i, x += dx) {
      const std::string shown = texts[i].substr(texts[i].find('"') + 1);
      EXPECT_EQ(shown.substr(0, shown.find('"')), label(x)) << c.xmax << " " << i;
    }
  }
  EXPECT_EQ(label(huge / 6).size(), 26u);
  // The box is one unit in the last place wide, so adding a sixth of it to 1 gives 1 again. Ten
  // labels are still expected, five for either edge, so the count must not depend on the position
  // reaching the far side.
  rf::set_world_box(&f, 1, 1, std::nextafter(1.0, 2.0), std::nextafter(1.0, 2.0));
  rec.calls.clear();
  rf::draw_scale(&f);
  EXPECT_EQ(rec.only("text").size(), 10u);
}

// Misuse ends the process with the kernel's fatal status and the message on
// the standard error stream.
TEST_F(KernelTest, MisuseEndsTheProcess) {
  rf::Frame f;
  rf::init_frame(&f, 0, 0, 100, 100, 0, 1, 0, 0);
  struct misuse {
    std::function<void()> call;
    const char* message;
  };
  const misuse cases[] = {
      {[] { rf::select_frame(nullptr); }, "Cannot select a NULL frame"},
      {[] { rf::world_dot_shaded(nullptr, 0, 0, 0); }, "Cannot select a NULL frame"},
      {[] { rf::draw_scale(nullptr); }, "Cannot select a NULL frame"},
      {[] { rf::draw_frame_border(nullptr); }, "Cannot draw a NULL frame"},
      {[] { rf::erase_frame(nullptr); }, "Cannot draw a NULL frame"},
      {[] { rf::close_frame(nullptr); }, "Cannot close a NULL frame"},
      {[] { rf::new_subframe(nullptr, 0, 0, 100, 100); }, "Parent not defined!"},
      {[] { rf::new_subframe_world(nullptr, 0, 0, 100, 100, 0, 0, 1, 1); }, "Parent not defined!"},
      {[] { rf::new_cell_frame(nullptr, 0, 0, 1, 1); }, "Parent not defined!"},
      {[&] {
         // Runs in the child process, where the flag makes the kernel's nothrow allocation return
         // null.
         refuse_nothrow_new = true;
         rf::new_subframe(&f, 0, 0, 100, 100);
       },
       "No Memory for Frame!"},
      {[&] {
         refuse_nothrow_new = true;
         rf::new_cell_frame(&f, 0, 0, 1, 1);
       },
       "No Memory for Frame!"},
  };
  for (const misuse& m : cases) {
    // The call is evaluated in a child process, so the parent survives it and goes on to the next
    // row. The pattern is anchored at both ends: the message and its newline must be the whole
    // error output.
    EXPECT_EXIT(m.call(), ::testing::ExitedWithCode(rf::fatalExitStatus), std::string("^") + m.message + "\n$");
  }
}

}  // namespace
