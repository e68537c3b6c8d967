#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "address_space.h"
#include "graphics/kernel/frames.h"
#include "graphics/kernel/frstring.h"
#include "cell_text.h"
#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using lines = std::vector<std::string>;

constexpr int left = 316;
constexpr int right = 318;

// The text drawn at the cell (row, col) of a frame at (0, 0) with the
// initial 13 by 22 cell and the kernel's margins 11 and 6: the field in 1 on
// 0, its cursor cell inverse, the blank field in the frame's 3 on 2.
std::string at(int row, int col, const std::string& text, const std::string& colours) {
  return kernel_test::text_in_cell(0, 0, row, col, text, colours);
}
std::string field(int col, const std::string& text) { return at(1, col, text, " c1 b0"); }
std::string cursor(int col, const std::string& text) { return at(1, col, text, " c0 b1"); }

class EditFieldTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    frame.init(0, 0, 640, 480, 2, 3, rf::char_height / 2, rf::char_width / 2);
  }
  void press(const std::vector<int>& keys) { rec.keys.insert(rec.keys.end(), keys.begin(), keys.end()); }
  rf::Frame frame;
};

// Three letters and a carriage return in a field of 10: the cursor walks to
// the final character, shown as an inverse blank, and a letter typed there
// is appended.
TEST_F(EditFieldTest, CursorWalksToTheEndAndTypingAppends) {
  rf::frstring text("abc\r");
  press({right, right, right, 'd', 13});
  EXPECT_EQ(frame.edit_field(1, 2, 10, text), 13);
  EXPECT_STREQ(text.text(), "abcd\r");
  EXPECT_EQ(rec.calls, (lines{at(1, 2, "          ", " c3 b2"), field(2, "abc  "), cursor(2, "a"), field(2, "abc  "),
                              cursor(3, "b"), field(2, "abc  "), cursor(4, "c"), field(2, "abc  "), cursor(5, " "),
                              field(2, "abcd  "), cursor(6, " ")}));
  EXPECT_EQ(rf::current_foreground, 1);
  EXPECT_EQ(rf::current_background, 0);
}

// Five letters in a field of 3: the view follows the cursor to positions
// 2 to 4, and back.
TEST_F(EditFieldTest, ViewScrollsWithTheCursor) {
  rf::frstring text("abcde\n");
  press({right, right, right, right, left, left, left, 27});
  EXPECT_EQ(frame.edit_field(1, 2, 3, text), 27);
  const lines expected{field(2, "abc"), cursor(2, "a"), field(2, "abc"), cursor(3, "b"),
                       field(2, "abc"), cursor(4, "c"), field(2, "bcd"), cursor(4, "d"),
                       field(2, "cde"), cursor(4, "e"), field(2, "cde"), cursor(3, "d"),
                       field(2, "cde"), cursor(2, "c"), field(2, "bcd"), cursor(2, "b")};
  const lines drawn(rec.calls.begin() + 1, rec.calls.end());
  EXPECT_EQ(drawn, expected);
  EXPECT_STREQ(text.text(), "abcde\n");
}

TEST_F(EditFieldTest, KeysEditTheText) {
  struct edit {
    std::vector<int> keys;
    const char* text;
    int ended_by;
  };
  const edit cases[] = {
      {{127, 13}, "bc\r", 13},
      {{right, 8, 13}, "bc\r", 13},
      {{8, 13}, "abc\r", 13},                         // nothing before the cursor
      {{right, right, right, 127, 13}, "abc\r", 13},  // the final character stays
      {{right, right, right, right, 'x', 13}, "abcx\r", 13},
      {{left, 'x', 27}, "xabc\r", 27},
      {{'x', left, left, 'y', 10}, "yxabc\r", 10},
      {{right, 127, 127, 127, 13}, "a\r", 13},
      {{'~', ' ', 31}, "~ abc\r", 31},
      {{200}, "abc\r", 200},
  };
  for (const edit& c : cases) {
    SCOPED_TRACE(c.text);
    rf::frstring text("abc\r");
    press(c.keys);
    EXPECT_EQ(frame.edit_field(1, 2, 10, text), c.ended_by);
    EXPECT_STREQ(text.text(), c.text);
    EXPECT_TRUE(rec.keys.empty());
  }
}

// A deletion blanks the cell that the shortened text leaves behind, at
// the cursor (127) and before it (8).
TEST_F(EditFieldTest, DeletionBlanksTheFreedCell) {
  struct deletion {
    std::vector<int> keys;
    lines drawn;
  };
  const deletion cases[] = {
      {{127, 13}, {field(2, "abc  "), cursor(2, "a"), field(4, " "), field(2, "bc  "), cursor(2, "b")}},
      {{right, 8, 13},
       {field(2, "abc  "), cursor(2, "a"), field(2, "abc  "), cursor(3, "b"), field(4, " "), field(2, "bc  "),
        cursor(2, "b")}},
  };
  for (const deletion& c : cases) {
    rec.calls.clear();
    rf::frstring text("abc\r");
    press(c.keys);
    frame.edit_field(1, 2, 10, text);
    EXPECT_EQ(lines(rec.calls.begin() + 1, rec.calls.end()), c.drawn) << c.keys.front();
  }
}

// A deletion whose freed cell lies off the view draws no blank there: not
// at column 9 right of a field over columns 2 to 4, not at column 1 left of
// a field over column 2 scrolled to the text's end. A field of no cells
// draws nothing after its (empty) blanks, neither its view nor its cursor.
TEST_F(EditFieldTest, NothingIsDrawnOutsideTheField) {
  struct outside {
    const char* what;
    int width;
    const char* text;
    std::vector<int> keys;
    const char* edited;
    lines drawn;
  };
  const outside cases[] = {
      {"delete in a long text",
       3,
       "abcdefgh\r",
       {127, 13},
       "bcdefgh\r",
       {at(1, 2, "   ", " c3 b2"), field(2, "abc"), cursor(2, "a"), field(2, "bcd"), cursor(2, "b")}},
      {"backspace at the end of a scrolled view",
       1,
       "ab\r",
       {right, right, 8, 13},
       "a\r",
       {at(1, 2, " ", " c3 b2"), field(2, "a"), cursor(2, "a"), field(2, "b"), cursor(2, "b"), field(2, " "),
        cursor(2, " "), field(2, " "), cursor(2, " ")}},
      {"field of no cells", 0, "a\r", {right, 13}, "a\r", {at(1, 2, "", " c3 b2")}},
  };
  for (const outside& c : cases) {
    SCOPED_TRACE(c.what);
    rec.calls.clear();
    rf::frstring text(c.text);
    press(c.keys);
    EXPECT_EQ(frame.edit_field(1, 2, c.width, text), 13);
    EXPECT_STREQ(text.text(), c.edited);
    EXPECT_EQ(rec.calls, c.drawn);
  }
}

// The view of three letters gets a blank for each cell of the field left
// after them, at most two: none in a field of 3, one in 4, two in 5 and 6.
TEST_F(EditFieldTest, BlanksAfterTheView) {
  struct room {
    int width;
    const char* view;
  };
  for (const room& r : {room{3, "abc"}, room{4, "abc "}, room{5, "abc  "}, room{6, "abc  "}}) {
    rec.calls.clear();
    rf::frstring text("abc\r");
    press({13});
    frame.edit_field(1, 2, r.width, text);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[1], field(2, r.view)) << r.width;
  }
}

// A field wider than the frame is blanked as far as the frame shows it:
// columns 2 to 46 of the 640 pixels. A width of INT_MAX takes no block of
// that many blanks, which the child's capped address space could not hold.
TEST_F(EditFieldTest, BlanksAsFarAsTheFrameShows) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(frame.last_col, 46);
  const lines expected{at(1, 2, std::string(45, ' '), " c3 b2"), field(2, "abc  "), cursor(2, "a")};
  for (int width : {100, INT_MAX}) {
    EXPECT_EXIT(
        {
          kernel_test::cap_address_space();
          rf::frstring text("abc\r");
          press({13});
          frame.edit_field(1, 2, width, text);
          std::_Exit(rec.calls == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << width;
  }
}

// A press of the mouse button ends the editing with 511, also after keys
// were typed.
TEST_F(EditFieldTest, MousePressEndsTheEditing) {
  rf::frstring text("ab\r");
  press({'x', 'y'});
  rec.on_yield = [this] { rec.button_after = rec.keys.empty() ? 1 : 0; };
  EXPECT_EQ(frame.edit_field(0, 0, 10, text), rf::no_key);
  EXPECT_STREQ(text.text(), "xyab\r");
}

// A text of its final character only shows an empty view (the line feed is
// not drawn, which would move the view to the next row); an empty text gets
// a carriage return as its final character.
TEST_F(EditFieldTest, TextsWithNothingToShow) {
  rf::frstring only_end("\n");
  press({13});
  frame.edit_field(1, 2, 10, only_end);
  EXPECT_EQ(lines(rec.calls.begin() + 1, rec.calls.end()), (lines{field(2, "  "), cursor(2, " ")}));
  EXPECT_STREQ(only_end.text(), "\n");

  rf::frstring empty;
  rec.calls.clear();
  press({'a', right, right, 13});
  frame.edit_field(1, 2, 10, empty);
  EXPECT_EQ(lines(rec.calls.begin() + 1, rec.calls.end()),
            (lines{field(2, "  "), cursor(2, " "), field(2, "a  "), cursor(3, " "), field(2, "a  "), cursor(3, " "),
                   field(2, "a  "), cursor(3, " ")}));
  EXPECT_STREQ(empty.text(), "a\r");
}

}  // namespace
