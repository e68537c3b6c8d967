#include "graphics/kernel/primitives.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfenv>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/kernel/palette.h"
#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using kernel_test::KernelTest;
using lines = std::vector<std::string>;

// Without a window nothing is drawn and nothing arrives; only the kernel's
// own state changes.
TEST(NoWindow, PrimitivesReturnAtOnce) {
  EXPECT_EQ(rf::char_width, 13);
  EXPECT_EQ(rf::char_height, 22);
  EXPECT_EQ(rf::get_font_size(), 10);
  rf::move_to(5, 7);
  EXPECT_EQ(rf::draw_text("abc"), 0);
  EXPECT_EQ(rf::current_x, 5);
  rf::line_to(50, 70);
  rf::draw_dot(1, 1);
  rf::fill_box({0, 0, 10, 10}, 1, 3);
  EXPECT_EQ(rf::pop_key(), rf::no_key);
  EXPECT_EQ(rf::mouse_button(), 0);
  EXPECT_EQ(rf::mouse_position().x, 0);
  EXPECT_EQ(rf::mouse_position().y, 0);
  rf::open_window(640, 480, 0, 1, 0, 0);
  EXPECT_EQ(rf::set_foreground(-7), -7);
  EXPECT_EQ(rf::current_foreground, -7);
  EXPECT_EQ(rf::set_background(300), 300);
  rf::set_font_size(10);
  EXPECT_EQ(rf::char_width, 5);
  EXPECT_EQ(rf::char_height, 10);
  rf::set_font_size(15);
  EXPECT_EQ(rf::char_width, 7);
  EXPECT_EQ(rf::char_height, 15);
  const int t0 = rf::time_ticks();
  EXPECT_GE(rf::time_ticks(), t0);
  EXPECT_LE(std::strlen(rf::time_string()), 99u);
  rf::set_font_size(10);
  rf::char_width = 13;
  rf::char_height = 22;
  rf::current_foreground = rf::current_background = 0;
}

TEST_F(KernelTest, DrawingUsesTheCurrentPositionAndColours) {
  rf::set_foreground(3);
  rf::set_background(9);
  rf::move_to(10, 20);
  rf::line_to(30, 40);
  rf::line_to(50, 40);
  rf::draw_dot(1, 2);
  rf::draw_circle(5, 6, 7);
  rf::fill_box({1, 2, 3, 4}, 5, 6);
  EXPECT_EQ(rf::draw_text("abc"), 0);
  EXPECT_EQ(rf::current_x, 50 + 3 * rec.text_width_per_char);
  EXPECT_EQ(rf::current_y, 40);
  EXPECT_EQ(rec.text_font_size, 10);
  EXPECT_EQ(rec.calls, (lines{"line 10 20 30 40 c3", "line 30 40 50 40 c3", "dot 1 2 c3", "circle 5 6 7 c3",
                              "box 2 1 4 3 5 c6 b9", "text 50 40 \"abc\" c3 b9"}));
}

TEST_F(KernelTest, PatternIndicesAreMappedIntoRange) {
  rf::fill_box({}, 17, 1);
  rf::fill_box({}, -1, 1);
  const int square[] = {0, 0, 4, 0, 4, 4};
  rf::fill_polygon(square, 3, 18, 2);
  rf::fill_arc(0, 0, 10, 10, 1, 1, 1, 1, -17, 2);
  EXPECT_EQ(rec.calls, (lines{"box 0 0 0 0 0 c1 b0", "box 0 0 0 0 16 c1 b0", "polygon 0 0 4 0 4 4 1 c2 b0",
                              "fillarc 0 0 10 10 0 c2 b0"}));
}

// A polygon whose last point repeats the first is drawn without it.
TEST_F(KernelTest, ClosedPolygonDropsItsRepeatedPoint) {
  const int closed[] = {0, 0, 8, 0, 8, 8, 0, 0};
  const int open[] = {0, 0, 8, 0, 8, 8, 0, 1};
  rf::fill_polygon(closed, 4, 1, 2);
  rf::fill_polygon(open, 4, 1, 2);
  rf::fill_polygon(closed, 1, 1, 2);
  rf::fill_polygon(closed, 0, 1, 2);
  EXPECT_EQ(rec.calls, (lines{"polygon 0 0 8 0 8 8 1 c2 b0", "polygon 0 0 8 0 8 8 0 1 1 c2 b0"}));
}

// The angle of (dx, dy) (dy growing upward) as the kernel defines it, with
// its approximation of pi, in high precision.
double oracle_angle(int dx, int dy) {
  if (dx == 0) return dy > -1 ? 90 : 270;
  if (dy == 0) return dx > 0 ? 0 : 180;
  mpfr_t a;
  mpfr_init2(a, 200);
  mpfr_set_si(a, dy, MPFR_RNDN);
  mpfr_div_si(a, a, dx, MPFR_RNDN);
  mpfr_atan(a, a, MPFR_RNDN);
  mpfr_mul_si(a, a, 180, MPFR_RNDN);
  mpfr_div_d(a, a, 3.14159265, MPFR_RNDN);
  double angle = mpfr_get_d(a, MPFR_RNDN);
  mpfr_clear(a);
  if (dx < 0) return angle + 180;
  return angle < 0 ? angle + 360 : angle;
}

TEST_F(KernelTest, ArcAnglesFromTheStartAndEndPoints) {
  struct arc_case {
    int x0, y0, x1, y1, sx, sy, ex, ey;
    double start, end;
  };
  // Centre (50, 50) of the box (0, 0)-(100, 100) unless said otherwise.
  const arc_case cases[] = {
      {0, 0, 100, 100, 90, 50, 50, 10, 0, 90},     // right, then straight above
      {0, 0, 100, 100, 50, 90, 10, 50, 270, 540},  // below, then left: the end goes round once more
      {0, 0, 100, 100, 50, 10, 90, 50, 90, 360},   // above, then right
      {0, 0, 100, 100, 50, 50, 50, 90, 90, 270},   // the centre itself counts as above
      {0, 0, 100, 100, 20, 20, 20, 20, 0, 0},      // start equal to end: the whole ellipse
      {0, 0, 100, 100, 60, 40, 70, 30, 45, 45},    // one ray: the whole ellipse
      {0, 0, 5, 5, 2, 0, 4, 2, 90, 360},           // centre (2, 2), truncated
      {-5, -5, 0, 0, -2, -10, -10, -2, 90, 180},   // centre (-2, -2): truncated toward zero
  };
  for (const arc_case& c : cases) {
    rec.arcs.clear();
    rf::fill_arc(c.x0, c.y0, c.x1, c.y1, c.sx, c.sy, c.ex, c.ey, 1, 2);
    rf::draw_arc(c.x0, c.y0, c.x1, c.y1, c.sx, c.sy, c.ex, c.ey, 2);
    ASSERT_EQ(rec.arcs.size(), 2u);
    for (const auto& got : rec.arcs) {
      double start = c.start, end = c.end;
      if (c.start == 45) start = end = oracle_angle(1, 1);
      EXPECT_NEAR(got.start, start, 1e-12) << c.sx << "," << c.sy;
      EXPECT_NEAR(got.end, end, 1e-12) << c.ex << "," << c.ey;
    }
  }
  EXPECT_EQ(rec.calls.front(), "fillarc 0 0 100 100 1 c2 b0");
  EXPECT_EQ(rec.calls[1], "arc 0 0 100 100 c2");
}

TEST_F(KernelTest, ArcAnglesOffTheAxes) {
  const int offsets[][2] = {{30, 10}, {-30, 10}, {-30, -10}, {30, -10}, {7, -45}};
  for (const auto& d : offsets) {
    rec.arcs.clear();
    // Rows grow downward: a point above the centre has a smaller row.
    rf::draw_arc(0, 0, 100, 100, 90, 50, 50 + d[0], 50 - d[1], 1);
    ASSERT_EQ(rec.arcs.size(), 1u);
    EXPECT_EQ(rec.arcs[0].start, 0);
    EXPECT_NEAR(rec.arcs[0].end, oracle_angle(d[0], d[1]), 1e-12) << d[0] << "," << d[1];
  }
  // The same under a directed rounding left in force.
  std::fesetround(FE_UPWARD);
  rec.arcs.clear();
  rf::draw_arc(0, 0, 100, 100, 90, 50, 80, 40, 1);
  std::fesetround(FE_TONEAREST);
  EXPECT_NEAR(rec.arcs[0].end, oracle_angle(30, 10), 1e-12);
}

TEST_F(KernelTest, FontSizeWithAWindowIsMeasured) {
  rec.cell = [](int size) { return rf::char_cell{size - 1, 2 * size}; };
  rf::set_font_size(9);
  EXPECT_EQ(rf::get_font_size(), 9);
  EXPECT_EQ(rf::char_width, 8);
  EXPECT_EQ(rf::char_height, 18);
}

// The window opens once: palette and colours first, then the smallest
// font from 8 to 14 whose cell is at least 14 pixels high.
TEST_F(KernelTest, OpenWindowChoosesTheFontOnce) {
  struct font_case {
    int extra;  // cell height = size + extra
    int size;
  };
  for (const font_case& f : {font_case{4, 10}, font_case{6, 8}, font_case{-2, 14}, font_case{0, 14}}) {
    rec.may_open = true;
    rec.calls.clear();
    rec.cell = [&](int size) { return rf::char_cell{size / 2, size + f.extra}; };
    rf::open_window(640, 480, 0, 1, 30, 40);
    EXPECT_EQ(rec.calls, (lines{"open 640 480 0 30 40"}));
    EXPECT_EQ(rf::get_font_size(), f.size) << f.extra;
    EXPECT_EQ(rf::char_height, f.size + f.extra);
  }
  EXPECT_EQ(rf::palette_size, 216);
  EXPECT_EQ(rf::current_background, 0);
  EXPECT_EQ(rf::current_foreground, 1);
  // A second call has no effect.
  rec.calls.clear();
  rf::open_window(100, 100, 4, 5, 0, 0);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(rf::current_foreground, 1);
  EXPECT_EQ(rf::get_font_size(), 14);
}

TEST_F(KernelTest, KeysMouseBellAndTime) {
  rec.keys = {65, 13};
  rec.mouse = {7, 9};
  rec.buttons = {1};
  rec.ticks = 250;
  EXPECT_EQ(rf::pop_key(), 65);
  EXPECT_EQ(rf::pop_key(), 13);
  EXPECT_EQ(rf::pop_key(), rf::no_key);
  EXPECT_EQ(rf::mouse_position().y, 7);
  EXPECT_EQ(rf::mouse_position().x, 9);
  EXPECT_EQ(rf::mouse_button(), 1);
  EXPECT_EQ(rf::mouse_button(), 0);
  rf::beep();
  EXPECT_EQ(rec.calls, (lines{"beep"}));
  EXPECT_EQ(rf::time_ticks(), 250);
  EXPECT_EQ(rf::time_ticks_alias(), 250);
  EXPECT_DOUBLE_EQ(rf::time_seconds(), 8.0);
  EXPECT_DOUBLE_EQ(rf::scale_ticks(250), 0.8);
  EXPECT_STREQ(rf::time_string(), "Mon Jan  1 00:00:00 2024");
  rec.time = std::string(150, 'x');
  EXPECT_EQ(std::string(rf::time_string()), std::string(99, 'x'));
}

}  // namespace
