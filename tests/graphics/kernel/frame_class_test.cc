/*
 * Drives the frame class through its constructors, placements and drawing members, and compares
 * boxes, text limits and the primitive calls that the recorder rec has logged as strings. The
 * current frame, the current colours and the root frame are shared global state, so the tests put
 * them into a known state before acting and then check what is left of them. Boxes are written as
 * "x0 y0 x1 y1", and pixel y grows downward while world y grows upward.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/frames.h"
#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using kernel_test::box_of;
using kernel_test::KernelTest;
using lines = std::vector<std::string>;

// Provides three parents of different sizes. offset_parent starts at (10, 20) rather than at the
// origin, so a child placed without its parent's offset gets a visibly wrong box.
class FrameClassTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    rf::init_frame(&offset_parent, 10, 20, 210, 120, 4, 5, 11, 6);
    rf::init_frame(&window_parent, 0, 0, 640, 480, 4, 5, 11, 6);
    rf::init_frame(&small_parent, 0, 0, 200, 110, 4, 5, 11, 6);
    // Makes the root frame current at the start of every test, whatever the set-up above left
    // selected.
    rf::select_frame(&rf::root_frame);
  }
  rf::Frame offset_parent;
  rf::Frame window_parent;
  rf::Frame small_parent;
};

// Boxes and text limits with the initial 13 by 22 cell: last_col =
// (width - 2 margin_x) / 13 - 1 and last_row = (height - 2 margin_y) / 22 - 1,
// truncated toward zero; every construction and placement selects the frame.
TEST_F(FrameClassTest, ConstructorsAndPlacementsSetUpTheirBoxAndSelect) {
  struct made {
    const char* name;
    // Fills an optional owned by the loop, so the frame is built in place and its address can be
    // compared with the current frame.
    std::function<void(std::optional<rf::Frame>&)> make;
    const char* box;
    // The column limit comes before the row limit here.
    int last_col, last_row, background, foreground, margin_x, margin_y;
    double xmin, ymin, xmax, ymax;
  };
  // For the empty default box the limits are (0 - 22) / 13 - 1 = -2 and (0 - 12) / 22 - 1 = -1. In
  // the percent case 40 and 60 percent of the parent's height of 100, added to its top 20, give 60
  // and 80; a height of 20 holds no full row, hence last_row -1.
  const made cases[] = {
      {"default, root frame at start", [](auto& f) { f.emplace(); }, "0 0 0 0", -2, -1, 0, 1, 11, 6, 0, 0, 1, 1},
      {"default, root frame set up",
       [](auto& f) {
         // The root gets colours and margins unlike the defaults, which shows that a default frame
         // takes over only its box.
         rf::init_frame(&rf::root_frame, 0, 0, 640, 480, 7, 8, 3, 3);
         f.emplace();
       },
       "0 0 640 480", 46, 20, 0, 1, 11, 6, 0, 0, 1, 1},
      {"box", [](auto& f) { f.emplace(0, 0, 100, 100, 2, 3, 11, 6); }, "0 0 100 100", 5, 3, 2, 3, 11, 6, 0, 0, 1, 1},
      {"percent", [this](auto& f) { f.emplace(&offset_parent, 0, 40, 100, 60, 2, 3, 0, 0); }, "10 60 210 80", 14, -1, 2,
       3, 0, 0, 0, 0, 1, 1},
      {"cells from (0, 0) to (1, 9)",
       [this](auto& f) {
         // Ten columns of 13 and two rows of 22 pixels give 130 by 44.
         f.emplace(&window_parent, rf::text_cell{0, 0}, rf::text_cell{1, 9}, 2, 3, 11, 6);
       },
       "0 0 130 44", 7, 0, 2, 3, 11, 6, 0, 0, 1, 1},
      {"cells from (1, 2) to (2, 4), parent margins not added",
       [this](auto& f) {
         // The left edge is 10 + 2*13 = 36 and the top 20 + 1*22 = 42. The last cell is included,
         // so the right edge is 10 + 5*13 = 75 and the bottom 20 + 3*22 = 86.
         f.emplace(&offset_parent, rf::text_cell{1, 2}, rf::text_cell{2, 4}, 2, 3, 0, 0);
       },
       "36 42 75 86", 2, 1, 2, 3, 0, 0, 0, 0, 1, 1},
      {"world box, margins 0",
       [this](auto& f) { f.emplace(&small_parent, 0, 0, 100, 100, -2.0, -1.0, 2.0, 1.0, 2, 3, 0, 0); }, "0 0 200 110",
       14, 4, 2, 3, 0, 0, -2, -1, 2, 1},
      {"placed in the parent",
       [this](auto& f) {
         // Begins with other colours, margins and a changed xmax; the expected row shows that
         // placing the frame brings all of these back to their defaults.
         f.emplace(0, 0, 5, 5, 2, 3, 0, 0);
         f->xmax = 9;
         f->place_in_parent(&small_parent, 0, 0, 100, 100);
       },
       "0 0 200 110", 12, 3, 0, 1, 11, 6, 0, 0, 1, 1},
      {"placed in cells",
       [this](auto& f) {
         f.emplace(0, 0, 5, 5, 2, 3, 0, 0);
         f->place_in_cells(&offset_parent, rf::text_cell{1, 2}, rf::text_cell{2, 4});
       },
       "36 42 75 86", 0, 0, 0, 1, 11, 6, 0, 0, 1, 1},
  };
  // One case changes the root frame, so the copy restores it after each case and keeps the cases
  // independent.
  const rf::Frame root_at_start = rf::root_frame;
  for (const made& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<rf::Frame> f;
    // Selects a frame other than the one about to be made, so the first check below can pass only
    // if the case itself selected its frame.
    rf::select_frame(&small_parent);
    c.make(f);
    EXPECT_EQ(rf::current_frame, &*f);
    EXPECT_EQ(box_of(*f), c.box);
    EXPECT_EQ(f->last_col, c.last_col);
    EXPECT_EQ(f->last_row, c.last_row);
    EXPECT_EQ(f->background, c.background);
    EXPECT_EQ(f->foreground, c.foreground);
    EXPECT_EQ(f->margin_x, c.margin_x);
    EXPECT_EQ(f->margin_y, c.margin_y);
    EXPECT_EQ(f->xmin, c.xmin);
    EXPECT_EQ(f->ymin, c.ymin);
    EXPECT_EQ(f->xmax, c.xmax);
    EXPECT_EQ(f->ymax, c.ymax);
    // The pen starts in the top left corner of the box.
    EXPECT_EQ(f->pen_x, f->x0);
    EXPECT_EQ(f->pen_y, f->y0);
    EXPECT_EQ(f->row, 0);
    EXPECT_EQ(f->col, 0);
    EXPECT_EQ(f->precision, 6);
    f.reset();
    rf::root_frame = root_at_start;
  }
}

// Unlike new_cell_frame, the cell constructor includes its last cell.
TEST_F(FrameClassTest, CellBoxIncludesTheLastCell) {
  // Here the end cell (2, 10) is exclusive, while the constructor below names the last cell (1, 9)
  // itself; both give 130 by 44 pixels.
  rf::Frame* kernel_made = rf::new_cell_frame(&window_parent, 0, 0, 2, 10);
  const rf::Frame cells(&window_parent, rf::text_cell{0, 0}, rf::text_cell{1, 9}, 0, 1, 11, 6);
  EXPECT_EQ(box_of(cells), box_of(*kernel_made));
  rf::close_frame(kernel_made);
}

TEST_F(FrameClassTest, NullParentEndsTheProcess) {
  const std::function<void()> uses[] = {
      [] { rf::Frame f(nullptr, 0, 0, 50, 50, 0, 1, 0, 0); },
      [] {
        rf::Frame f(nullptr, rf::text_cell{0, 0}, rf::text_cell{1, 1}, 0, 1, 0, 0);
      },
      [] { rf::Frame f(nullptr, 0, 0, 50, 50, 0.0, 0.0, 1.0, 1.0, 0, 1, 0, 0); },
      [] { rf::Frame().place_in_parent(nullptr, 0, 0, 50, 50); },
      [] {
        rf::Frame().place_in_cells(nullptr, rf::text_cell{0, 0}, rf::text_cell{1, 1});
      },
  };
  for (const auto& use : uses) {
    // The statement runs in a child process, so the exit ends only the child, and the test goes on
    // with the next use.
    EXPECT_EXIT(use(), testing::ExitedWithCode(rf::fatalExitStatus), "Parent not defined!");
  }
}

// The current frame never dangles: a frame that ends while current leaves
// the root frame current; a copy is not selected.
TEST_F(FrameClassTest, EndingTheCurrentFrameLeavesTheRootCurrent) {
  rf::Frame kept(0, 0, 10, 10, 0, 1, 0, 0);
  {
    const rf::Frame local(0, 0, 20, 20, 0, 1, 0, 0);
    EXPECT_EQ(rf::current_frame, &local);
    // Copying leaves the original current. At the end of the block the copy is destroyed first,
    // which must not disturb the selection, and then the local frame, which hands it to the root.
    const rf::Frame copy = local;
    EXPECT_EQ(rf::current_frame, &local);
  }
  EXPECT_EQ(rf::current_frame, &rf::root_frame);
  rf::select_frame(&kept);
  { const rf::Frame other(0, 0, 30, 30, 0, 1, 0, 0); }
  // The frame that was current earlier is not brought back: although kept is still alive, the root
  // becomes current.
  EXPECT_EQ(rf::current_frame, &rf::root_frame);
  rf::select_frame(&kept);
  {
    rf::Frame other(0, 0, 30, 30, 0, 1, 0, 0);
    // Drawing a dot selects kept, so other is no longer current when it ends and the selection
    // stays.
    kept.dot(1, 1, -1);
  }
  EXPECT_EQ(rf::current_frame, &kept);
  // A frame on the heap released through close_frame follows the same rule as one leaving its
  // scope.
  auto* made = new rf::Frame(0, 0, 30, 30, 0, 1, 0, 0);
  rf::close_frame(made);
  EXPECT_EQ(rf::current_frame, &rf::root_frame);
}

// Each member draws in its colour (-1: the frame's foreground 3), puts the
// current foreground back, and selects the frame only where it should. The
// frame is (0, 0)-(100, 100) with the world box (0, 0)-(1, 1).
TEST_F(FrameClassTest, DrawingMembersUseTheirColourAndRestoreIt) {
  struct member {
    const char* name;
    std::function<void(rf::Frame&, int)> draw;
    std::vector<std::string> calls;  // without their colour
    bool selects;
  };
  static const int square[] = {0, 0, 10, 0, 10, 10};
  static const double world_square[] = {0, 0, 0.5, 0, 0.5, 0.5};
  const member members[] = {
      {"line_to", [](rf::Frame& f, int c) { f.line_to(40, 30, c); }, {"line 0 0 40 30"}, false},
      {"line", [](rf::Frame& f, int c) { f.line(10, 10, 20, 30, c); }, {"line 10 10 20 30"}, false},
      {"world_line", [](rf::Frame& f, int c) { f.world_line(0.25, 0.25, 0.999, 0.5, c); }, {"line 25 75 99 50"}, false},
      {"polyline", [](rf::Frame& f, int c) { f.polyline(square, 3, c); }, {"line 0 0 10 0", "line 10 0 10 10"}, false},
      {"world_polyline",
       [](rf::Frame& f, int c) { f.world_polyline(world_square, 3, c); },
       {"line 0 100 50 100", "line 50 100 50 50"},
       false},
      {"draw_text", [](rf::Frame& f, int c) { f.draw_text("hi", 5, 7, c); }, {"text 5 7 \"hi\""}, false},
      {"dot", [](rf::Frame& f, int c) { f.dot(3, 4, c); }, {"dot 3 4"}, true},
      {"world_dot", [](rf::Frame& f, int c) { f.world_dot(0.5, 0.25, c); }, {"dot 50 75"}, true},
      {"circle", [](rf::Frame& f, int c) { f.circle(10, 20, 5, c); }, {"circle 10 20 5"}, true},
      {"world_circle", [](rf::Frame& f, int c) { f.world_circle(0.5, 0.75, 7, c); }, {"circle 50 25 7"}, true},
      {"world_xmark",
       [](rf::Frame& f, int c) { f.world_xmark(0.5, 0.5, 3, c); },
       {"line 47 47 53 53", "line 47 53 53 47"},
       true},
  };
  for (const member& m : members) {
    for (const int colour : {5, -1}) {
      SCOPED_TRACE(std::string(m.name) + " in colour " + std::to_string(colour));
      rf::Frame f(0, 0, 100, 100, 2, 3, 0, 0);
      // Constructing f has selected it, so the root must be selected again for the last check to
      // tell the two kinds of member apart.
      rf::select_frame(&rf::root_frame);
      // 9 and 8 differ from the frame's colours and from the colour passed, so a member that fails
      // to restore them is noticed.
      rf::set_foreground(9);
      rf::set_background(8);
      rec.calls.clear();
      m.draw(f, colour);
      const std::string paint = colour == -1 ? " c3" : " c" + std::to_string(colour);
      lines expected;
      // Text stands on the frame's background.
      for (const std::string& c : m.calls) expected.push_back(c + paint + (c.rfind("text", 0) == 0 ? " b2" : ""));
      EXPECT_EQ(rec.calls, expected);
      EXPECT_EQ(rf::current_foreground, 9);
      EXPECT_EQ(rf::current_background, 8);
      EXPECT_EQ(rf::current_frame, m.selects ? &f : &rf::root_frame);
    }
  }
}

// The pen is the frame's own: it moves only with the frame's lines, not
// with the primitives' current position.
TEST_F(FrameClassTest, LinesContinueFromTheFramesPen) {
  rf::Frame f(0, 0, 100, 100, 2, 3, 0, 0);
  f.line(10, 10, 20, 30, 4);
  EXPECT_EQ(f.pen_x, 20);
  EXPECT_EQ(f.pen_y, 30);
  // Moves the primitives' position away from the pen; the next line must still start at (20, 30),
  // not at (77, 88).
  rf::move_to(77, 88);
  f.line_to(40, 30, 4);
  // The world points (0, 1) and (1, 0) are the top left and bottom right corners, pixels (0, 0)
  // and (100, 100). The path starts at its own first point, not at the pen.
  const double path[] = {0, 1, 1, 0};
  f.world_polyline(path, 2, 4);
  EXPECT_EQ(rec.only("line"), (lines{"line 10 10 20 30 c4", "line 20 30 40 30 c4", "line 0 0 100 100 c4"}));
  EXPECT_EQ(f.pen_x, 100);
  EXPECT_EQ(f.pen_y, 100);
  // An empty point list has no first point to read.
  rec.calls.clear();
  // With a count of zero the pointer may be null: nothing is drawn and the pen stays where it was.
  f.polyline(nullptr, 0, 4);
  f.world_polyline(nullptr, 0, 4);
  f.world_fill_polygon(nullptr, 0, 4, 1);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(f.pen_x, 100);
}

// Fills and arcs take the colour as given, before the pattern; the frame
// plays no part (-1 is passed on).
TEST_F(FrameClassTest, FillsAndArcsPassTheirArgumentsOn) {
  rf::Frame f(0, 0, 100, 100, 2, 3, 0, 0);
  rf::select_frame(&rf::root_frame);
  const int triangle[] = {0, 0, 10, 0, 10, 10};
  const double world_triangle[] = {0, 0, 1, 0, 1, 1};
  // The colour precedes the pattern in the call, but the recorder writes the pattern first: colour
  // 3 with pattern 1 is logged as "1 c3".
  f.fill_polygon(triangle, 3, 3, 1);
  f.world_fill_polygon(world_triangle, 3, 4, 6);
  f.fill_polygon(triangle, 3, -1, 2);
  // After the box come the start and end points, then colour and pattern. Both points are (20,
  // 10), so the two angles coincide.
  f.fill_arc(0, 0, 20, 20, 20, 10, 20, 10, 4, 2);
  // Seen from the centre (10, 10), the start (20, 10) lies to the right at 0 degrees and the end
  // (10, 0) straight up at 90.
  f.draw_arc(0, 0, 20, 20, 20, 10, 10, 0, 5);
  EXPECT_EQ(rec.calls, (lines{"polygon 0 0 10 0 10 10 1 c3 b0", "polygon 0 100 100 100 100 0 6 c4 b0",
                              "polygon 0 0 10 0 10 10 2 c-1 b0", "fillarc 0 0 20 20 2 c4 b0", "arc 0 0 20 20 c5"}));
  ASSERT_EQ(rec.arcs.size(), 2u);
  EXPECT_EQ(rec.arcs[0].start, rec.arcs[0].end);  // the whole ellipse
  EXPECT_EQ(rec.arcs[1].start, 0);
  EXPECT_EQ(rec.arcs[1].end, 90);
  EXPECT_EQ(rf::current_frame, &rf::root_frame);
}

}  // namespace
