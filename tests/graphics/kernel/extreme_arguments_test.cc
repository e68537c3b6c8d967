// Extreme ints in the kernel's pixel and cell arithmetic: computed in 64
// bits and saturated into the ints. The sanitizer build ends at the first
// overflow; the optimised build would draw at wrapped-around positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "graphics/kernel/frames.h"
#include "graphics/kernel/frstring.h"
#include "graphics/kernel/text_output.h"
#include "graphics/kernel/values_panel.h"
#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using lines = std::vector<std::string>;

constexpr int max = INT_MAX;
constexpr int min = INT_MIN;

std::string n(int v) { return std::to_string(v); }
std::string line(int x0, int y0, int x1, int y1) {
  return "line " + n(x0) + " " + n(y0) + " " + n(x1) + " " + n(y1) + " c0";
}
std::string text(int x, int y, const std::string& t, const std::string& colours = " c0 b0") {
  return "text " + n(x) + " " + n(y) + " \"" + t + "\"" + colours;
}
std::string limits(const rf::Frame& f) { return "last " + n(f.last_row) + " " + n(f.last_col); }

constexpr int right_key = 318;
constexpr int left_key = 316;

// The frame of the int range in a one-pixel cell, without margins, in the
// colours 0 on 0: its last column, INT_MAX, is drawn at pixel x -1 and its
// row 0 at pixel y INT_MIN.
rf::Frame widest_frame() {
  rf::char_width = rf::char_height = 1;
  return rf::Frame(min, min, max, max, 0, 0, 0, 0);
}

// What draw_scale draws on a frame of no size at (x, y) with the world box
// (0, 0)-(6, 6) and the 13 by 22 cell: each tick at that point, the labels
// 1.0 to 5.0 of each axis.
lines scale_at(long long x, long long y) {
  const auto at = [](long long v) { return static_cast<int>(std::clamp<long long>(v, min, max)); };
  lines drawn;
  for (int k = 1; k <= 5; ++k) {
    drawn.push_back(line(at(x), at(y), at(x), at(y - 5)));
    drawn.push_back(text(at(x - 2 * 13), at(y - 22 - 8), " " + n(k) + ".0"));
  }
  for (int k = 1; k <= 5; ++k) {
    drawn.push_back(line(at(x), at(y), at(x + 5), at(y)));
    drawn.push_back(text(at(x + 10), at(y - 22 / 2 - 1), " " + n(k) + ".0"));
  }
  return drawn;
}

// A frame over (0, 0)-(100, 100) with the 13 by 22 cell and margins 11
// and 6: rows 0 to 3 and columns 0 to 5 are visible.
class ExtremeArguments : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    frame.init(0, 0, 100, 100, 0, 1, 11, 6);
    rec.calls.clear();
  }
  void TearDown() override {
    rf::values_area = nullptr;
    KernelTest::TearDown();
  }
  rf::Frame frame;
};

// Each case gives what it drew, then what it left; the expected values
// follow from the formulas in exact integers, brought into the ints.
TEST_F(ExtremeArguments, SaturateInsteadOfOverflowing) {
  struct extreme {
    const char* what;
    std::function<lines()> run;
    lines expected;
  };
  const extreme cases[] = {
      // (2^32 - 1 - 12) / 22 - 1 and (2^32 - 1 - 22) / 13 - 1.
      {"text limits of the widest box",
       [] {
         rf::Frame f(min, min, max, max, 0, 1, 11, 6);
         return lines{limits(f)};
       },
       {"last 195225784 330382096"}},
      // (100 - 2 (2^31 - 1)) / 1 - 1 and (100 + 2^32) / 1 - 1.
      {"margins of the int range in a one-pixel cell",
       [] {
         rf::char_width = rf::char_height = 1;
         rf::Frame a(0, 0, 100, 100, 0, 1, max, max);
         rf::Frame b(0, 0, 100, 100, 0, 1, min, min);
         return lines{limits(a), limits(b)};
       },
       {"last " + n(min) + " " + n(min), "last " + n(max) + " " + n(max)}},
      {"kernel-made frame over the cells of the int range",
       [this] {
         rf::Frame* f = rf::new_cell_frame(&frame, min, min, max, max);
         const std::string box = kernel_test::box_of(*f);
         delete f;
         return lines{box};
       },
       {n(min) + " " + n(min) + " " + n(max) + " " + n(max)}},
      // The cell after the last one, 2^31, still fits with a one-pixel cell
      // from -100: -100 + 2^31.
      {"frame over the cells up to the last int",
       [] {
         rf::Frame parent(-100, -100, 0, 0, 0, 1, 0, 0);
         rf::Frame wide(&parent, rf::text_cell{min, min}, rf::text_cell{max, max}, 0, 1, 0, 0);
         rf::char_width = rf::char_height = 1;
         rf::Frame unit(&parent, rf::text_cell{0, 0}, rf::text_cell{max, max}, 0, 1, 0, 0);
         return lines{kernel_test::box_of(wide), kernel_test::box_of(unit)};
       },
       {n(min) + " " + n(min) + " " + n(max) + " " + n(max), "-100 -100 2147483548 2147483548"}},
      {"shapes at the ends of the ints",
       [] {
         rf::draw_square(max, min, 1);
         rf::draw_plus(0, max, max);
         rf::draw_diamond(min, 0, max);
         rf::draw_xmark(min, max, 2);
         return lines{};
       },
       {line(max - 1, min, max - 1, min + 1), line(max - 1, min + 1, max, min + 1), line(max, min + 1, max, min),
        line(max, min, max - 1, min),  // the square
        line(0, max, 0, 0), line(-max, max, max, max),  // the plus
        line(min, max, min, 0), line(min, 0, min, -max), line(min, -max, -1, 0), line(-1, 0, min, max),  // diamond
        line(min, max - 2, min + 2, max), line(min, max, min + 2, max - 2)}},  // the x
      // 165,191,050 · 13 + 11 is beyond the ints; nothing fits there.
      {"text at a far column of a visible row",
       [this] {
         frame.col = 165'191'050;
         rf::put_frame_text(&frame, "a");
         return lines{"col " + n(frame.col)};
       },
       {text(max, 6, ""), "col 165191050"}},
      {"line feeds at the last row",
       [this] {
         frame.row = max;
         rf::put_frame_text(&frame, "a\nb\n");
         return lines{"row " + n(frame.row) + " col " + n(frame.col)};
       },
       {"row " + n(max) + " col 0"}},
      // The stand-in's text is 7 pixels wide: the position after it.
      {"characters at the far cells",
       [this] {
         rf::put_char_at(&frame, max, max, 'A');
         const std::string after_a = "x " + n(rf::current_x);
         rf::put_char_at(&frame, min, min, 'B');
         return lines{after_a, "x " + n(rf::current_x)};
       },
       {text(max, max, "A"), text(min, min, "B"), "x " + n(max), "x " + n(min + 7)}},
      // Row 2^31 of the values lies beyond the last row: only the border and
      // the heading are drawn.
      {"value of the last index",
       [this] {
         rf::values_area = &frame;
         rf::show_value(max, 2.5);
         return lines{"row " + n(frame.row)};
       },
       {line(0, 0, 0, 100), line(0, 100, 100, 100), line(100, 100, 100, 0), line(100, 0, 0, 0),
        text(11, 6, "VALUES"), "row " + n(max)}},
      // One character fits at the last column; the cursor stays there.
      {"text at the last column",
       [] {
         rf::Frame w = widest_frame();
         w.col = max;
         rf::put_frame_text(&w, "ab");
         return lines{"col " + n(w.col)};
       },
       {text(-1, min, "a"), "col " + n(max)}},
      {"typed line at the last column",
       [this] {
         rf::Frame w = widest_frame();
         w.col = max;
         rec.keys = {13};
         rf::frstring typed;
         w.read_text(typed);
         return lines{"read " + n(typed.text()[0]) + " col " + n(w.col)};
       },
       {text(-1, min, "_"), text(-1, min, " "), text(-1, min, ""), text(-1, min, " "), "read 13 col " + n(max)}},
      {"typed line at the last column, into a buffer",
       [this] {
         rf::Frame w = widest_frame();
         rec.keys = {13};
         char buffer[8];
         rf::read_text(&w, 0, max, buffer, sizeof buffer);
         return lines{"read " + n(buffer[0]) + " " + n(buffer[1]) + " col " + n(w.col)};
       },
       {text(-1, min, "_"), text(-1, min, " "), text(-1, min, ""), text(-1, min, "_"), text(-1, min, " "),
        "read 13 0 col " + n(max)}},
      // The cursor cell one right of the last column is drawn at it.
      {"field at the last column",
       [this] {
         rf::Frame w = widest_frame();
         rec.keys = {right_key, 13};
         rf::frstring field("ab\r");
         return lines{"ended " + n(w.edit_field(0, max, 2, field))};
       },
       {text(-1, min, " "), text(-1, min, "a", " c1 b0"), text(-1, min, "a", " c0 b1"), text(-1, min, "a", " c1 b0"),
        text(-1, min, "b", " c0 b1"), "ended 13"}},
      // The view of positions 0 to INT_MIN, then 1 - INT_MIN (saturated) to
      // 1 and back: never a cell to show.
      {"field of width INT_MIN, the cursor moving",
       [this] {
         rec.keys = {right_key, left_key, 13};
         rf::frstring field("ab\r");
         return lines{"ended " + n(frame.edit_field(0, 0, min, field))};
       },
       {text(11, 6, "", " c1 b0"), "ended 13"}},
      {"scales at the corners of the ints",
       [] {
         const int corners[2][2] = {{min, min + 2}, {max - 2, max}};
         for (const auto& c : corners) {
           rf::Frame f(c[0], c[1], c[0], c[1], 0, 1, 0, 0);
           rf::set_world_box(&f, 0, 0, 6, 6);
           rf::draw_scale(&f);
         }
         return lines{};
       },
       [] {
         lines drawn = scale_at(min, min + 2);
         for (const std::string& call : scale_at(max - 2, max)) drawn.push_back(call);
         return drawn;
       }()},
  };
  for (const extreme& c : cases) {
    SCOPED_TRACE(c.what);
    rec.calls.clear();
    rf::set_foreground(0);
    rf::set_background(0);
    rf::char_width = rf::initial_char_width;
    rf::char_height = rf::initial_char_height;
    const lines left = c.run();
    lines seen = rec.calls;
    seen.insert(seen.end(), left.begin(), left.end());
    EXPECT_EQ(seen, c.expected);
  }
}

}  // namespace
