#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfenv>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/kernel/frames.h"
#include "graphics/kernel/frstring.h"
#include "cell_text.h"
#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using lines = std::vector<std::string>;

// The text drawn at the cell (row, col) of a frame at (0, 0) with the
// initial 13 by 22 cell and the kernel's margins 11 and 6.
std::string at(int row, int col, const std::string& text, const std::string& colours = " c3 b2") {
  return kernel_test::text_in_cell(0, 0, row, col, text, colours);
}

void type(kernel_test::RecordingPrimitives& rec, const std::string& keys) {
  for (const char k : keys) rec.keys.push_back(static_cast<unsigned char>(k));
}

// A value that prints a double of its own with 17 digits.
struct third {};
std::ostream& operator<<(std::ostream& out, third) {
  out.precision(17);
  return out << 1.0 / 3.0;
}

// 1/3 to 17 significant digits, rounded to nearest by MPFR.
std::string third_to_17_digits() {
  mpfr_t x;
  mpfr_init2(x, 53);
  mpfr_set_d(x, 1.0 / 3.0, MPFR_RNDN);
  char text[64];
  mpfr_snprintf(text, sizeof text, "%.17RNg", x);
  mpfr_clear(x);
  return text;
}

class FrameStreamTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    frame.init(0, 0, 640, 480, 2, 3, rf::char_height / 2, rf::char_width / 2);
  }
  void TearDown() override {
    std::fesetround(FE_TONEAREST);
    KernelTest::TearDown();
  }
  rf::Frame frame;
};

// Texts and numbers are drawn in the frame's colours, which stay current;
// doubles with six significant digits and an exponent of three digits,
// rounded to nearest whatever the direction in force.
TEST_F(FrameStreamTest, TextsAndNumbersAreWrittenInTheFramesColours) {
  struct written {
    std::function<void(rf::Frame&)> write;
    std::string text;
  };
  const written cases[] = {
      {[](rf::Frame& f) { f << 1.0 / 3.0; }, "0.333333"},
      {[](rf::Frame& f) { f << 1234567.0; }, "1.23457e+006"},
      {[](rf::Frame& f) { f << 0.00001; }, "1e-005"},
      {[](rf::Frame& f) { f << 3.0; }, "3"},
      {[](rf::Frame& f) { f << -2.5; }, "-2.5"},
      {[](rf::Frame& f) { f << 1234567.0f; }, "1.23457e+006"},
      {[](rf::Frame& f) { f << 2.0 / 3.0; }, "0.666667"},
      {[](rf::Frame& f) { f << 42; }, "42"},
      {[](rf::Frame& f) { f << -9000000000L; }, "-9000000000"},
      {[](rf::Frame& f) { f << 7u; }, "7"},
      {[](rf::Frame& f) { f << "abc"; }, "abc"},
      {[](rf::Frame& f) { f << rf::frstring("xy"); }, "xy"},
      {[](rf::Frame& f) { f << rf::flexstring("flex"); }, "flex"},
      {[](rf::Frame& f) { f << std::string("st"); }, "st"},
      {[](rf::Frame& f) { f << third{}; }, third_to_17_digits()},
  };
  for (const int direction : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD}) {
    for (const written& c : cases) {
      SCOPED_TRACE(c.text);
      rf::set_foreground(7);
      rf::set_background(8);
      frame.row = 1;
      frame.col = 2;
      rec.calls.clear();
      std::fesetround(direction);
      c.write(frame);
      std::fesetround(FE_TONEAREST);
      EXPECT_EQ(rec.calls, (lines{at(1, 2, c.text)}));
      EXPECT_EQ(frame.col, 2 + static_cast<int>(c.text.size()));
      EXPECT_EQ(rf::current_foreground, 3);
      EXPECT_EQ(rf::current_background, 2);
    }
  }
}

// A character is drawn in the current colours; a colstring in its own,
// both current colours put back; writes chain.
TEST_F(FrameStreamTest, CharactersAndColouredStrings) {
  rf::set_foreground(7);
  rf::set_background(8);
  frame << 'x' << rf::colstring(5, 6, "col") << 'y' << "t" << 'z';
  EXPECT_EQ(rec.calls, (lines{at(0, 0, "x", " c7 b8"), at(0, 1, "col", " c6 b5"), at(0, 4, "y", " c7 b8"),
                              at(0, 5, "t"), at(0, 6, "z", " c3 b2")}));
}

// Each round: the underscore, blanks over the line and the underscore, the
// line echoed character by character; at the end a blank over the
// underscore.
TEST_F(FrameStreamTest, ReadTextEchoesTheLineAndKeepsItsEnd) {
  frame.row = 1;
  frame.col = 2;
  type(rec, "a\r");
  rf::frstring line;
  frame.read_text(line);
  EXPECT_STREQ(line.text(), "a\r");
  EXPECT_EQ(rec.calls, (lines{at(1, 2, "_"), at(1, 2, " "), at(1, 2, "a"), at(1, 3, "_"), at(1, 2, "  "), at(1, 2, "a"),
                              at(1, 3, ""), at(1, 4, " ")}));
  EXPECT_EQ(frame.row, 1);
  EXPECT_EQ(frame.col, 5);
}

TEST_F(FrameStreamTest, TypedLines) {
  struct typed {
    std::string keys;
    std::string line;
  };
  const typed cases[] = {
      {"42\r", "42\r"},
      {"\bb\n", "b\n"},  // backspace on an empty line does nothing
      {"a\bb\r", "b\r"},
      {"ab\b\b\bc\r", "c\r"},
  };
  for (const typed& c : cases) {
    SCOPED_TRACE(c.line);
    type(rec, c.keys);
    rf::frstring line("old");
    frame >> line;
    EXPECT_STREQ(line.text(), c.line.c_str());
    EXPECT_TRUE(rec.keys.empty());
  }
}

// 254 characters end the line at once, without a line end; the keys
// after them stay in the queue.
TEST_F(FrameStreamTest, LinesEndAt254Characters) {
  type(rec, std::string(300, 'k'));
  rf::frstring line;
  frame.read_text(line);
  EXPECT_EQ(std::string(line.text()), std::string(254, 'k'));
  EXPECT_EQ(rec.keys.size(), 46u);
}

TEST_F(FrameStreamTest, NumbersAreReadFromTheStartOfTheLine) {
  type(rec, "42\r");
  int answer = -1;
  frame >> answer;
  EXPECT_EQ(answer, 42);

  type(rec, "  -7 rest\r");
  frame >> answer;
  EXPECT_EQ(answer, -7);

  type(rec, "abc\r");
  frame >> answer;
  EXPECT_EQ(answer, 0);  // as the stream's extraction leaves it

  type(rec, "9000000000\r");
  long big = 0;
  frame >> big;
  EXPECT_EQ(big, 9000000000L);

  type(rec, "3.5x\r");
  double x = 0;
  frame >> x;
  EXPECT_EQ(x, 3.5);

  // Decimals are read to nearest whatever the direction in force.
  type(rec, "0.1\r");
  std::fesetround(FE_UPWARD);
  frame >> x;
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(x, 0.1);
}

TEST_F(FrameStreamTest, RootPromptWaitsForAKeyOrAClick) {
  rf::init_frame(&rf::root_frame, 0, 0, 640, 480, 2, 3, 11, 6);
  type(rec, "y");
  EXPECT_EQ(rf::root_prompt(1, 2, rf::frstring("Go on?")), 'y');
  EXPECT_EQ(rec.calls, (lines{at(1, 2, "Go on?"), at(1, 8, "    ")}));
  rec.buttons = {1, 1, 0};
  EXPECT_EQ(rf::root_prompt(0, 0, rf::frstring("again")), 0);
  EXPECT_TRUE(rec.buttons.empty());
}

}  // namespace
