/*
 * Checks frame text, line input, waits, warnings and fatal ends by comparing the exact sequence of
 * drawing calls that the recorder logs, along with the frame's cursor. The log accumulates, so a
 * test clears it before checking a further step on its own. A death test's child keeps its log to
 * itself, so those tests match its exit status and standard error stream instead. Colours, cell
 * size and status frame are shared state that the fixture resets for each test.
 */
#include "graphics/kernel/text_output.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cell_text.h"
#include "graphics/kernel/exit_status.h"
#include "recording_primitives.h"
#include "warning_run.h"

namespace {

namespace rf = rigo::fenra;
using kernel_test::hundred_and_one_warnings;
using lines = std::vector<std::string>;

// The text a frame draws at its text cell (row, col), with the frame at
// (0, 0), the initial 13 by 22 cell and the kernel's margins 11 and 6.
std::string cell_text(int row, int col, const std::string& text) {
  // Row 10 starts at y = 6 + 10 * 22 = 226, and column 1 at x = 11 + 13 = 24. The suffix fits
  // because the fixture sets both current colours to 0, and plain frame text uses those rather
  // than the frame's own.
  return kernel_test::text_in_cell(0, 0, row, col, text, " c0 b0");
}

class TextTest : public kernel_test::KernelTest {
 protected:
  // The base set-up must run first: it restores the 13 by 22 cell from which the margins below are
  // computed.
  void SetUp() override {
    KernelTest::SetUp();
    // 100 by 100 pixels: last_col 5, last_row 3.
    rf::init_frame(&frame, 0, 0, 100, 100, 2, 3, rf::char_height / 2, rf::char_width / 2);
    // Room for the longest line: 255 characters of 13 pixels end at x = 11 + 3315 = 3326.
    rf::init_frame(&wide, 0, 0, 10000, 10000, 2, 3, rf::char_height / 2, rf::char_width / 2);
  }
  // Its background 2 and foreground 3 differ from the current colours, so the log tells which pair
  // was used.
  rf::Frame frame;
  rf::Frame wide;
};

// A closing line feed still moves the cursor and draws an empty string at the start of the new
// row.
TEST_F(TextTest, LinesSplitAtLineFeedsWithoutCarriageReturns) {
  rf::put_frame_text(&frame, "ab\r\ncd");
  EXPECT_EQ(rec.calls, (lines{cell_text(0, 0, "ab"), cell_text(1, 0, "cd")}));
  EXPECT_EQ(frame.row, 1);
  EXPECT_EQ(frame.col, 2);
  rec.calls.clear();
  rf::put_frame_text(&frame, "e\rf\n");
  EXPECT_EQ(rec.calls, (lines{cell_text(1, 2, "ef"), cell_text(2, 0, "")}));
  EXPECT_EQ(frame.row, 2);
  EXPECT_EQ(frame.col, 0);
}

// From column 3 only columns 3, 4 and 5 are left, so "abc" is drawn and the cursor stops at 6, one
// past the last. Later text there is logged as an empty string, not skipped.
TEST_F(TextTest, CharactersBeyondTheLastColumnAreDropped) {
  ASSERT_EQ(frame.last_col, 5);
  frame.col = 3;
  rf::put_frame_text(&frame, "abcdefgh");
  rf::put_frame_text(&frame, "xyz");
  EXPECT_EQ(rec.calls, (lines{cell_text(0, 3, "abc"), cell_text(0, 6, "")}));
  EXPECT_EQ(frame.col, 6);
  // A cursor placed beyond the last column draws nothing either.
  rec.calls.clear();
  frame.col = 40;
  rf::put_frame_text(&frame, "q");
  EXPECT_EQ(rec.calls, (lines{cell_text(0, 40, "")}));
  EXPECT_EQ(frame.col, 40);
}

// Unlike a column overrun, a row overrun logs no call at all. The two line feeds take the row from
// 3 to 5, but "c" does not advance the column.
TEST_F(TextTest, RowsBeyondTheLastAreCountedNotDrawn) {
  ASSERT_EQ(frame.last_row, 3);
  frame.row = 3;
  frame.col = 2;
  rf::put_frame_text(&frame, "a\nb\nc");
  EXPECT_EQ(rec.calls, (lines{cell_text(3, 2, "a")}));
  EXPECT_EQ(frame.row, 5);
  EXPECT_EQ(frame.col, 0);
  rec.calls.clear();
  frame.col = 4;
  rf::put_frame_text(&frame, "zz");
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(frame.col, 4);
}

// A line longer than the kernel's 255 characters is cut.
TEST_F(TextTest, LongLinesAreCut) {
  // The 45 characters cut off are lost, not carried to the next row; the line feed after them
  // still counts.
  rf::put_frame_text(&wide, (std::string(300, 'x') + "\n" + std::string(3, 'y')).c_str());
  EXPECT_EQ(rec.calls, (lines{cell_text(0, 0, std::string(255, 'x')), cell_text(1, 0, "yyy")}));
}

// The current colours start as 7 and 8 to show that the call replaces them and does not put them
// back.
TEST_F(TextTest, ColoredTextUsesAndKeepsTheFrameColours) {
  rf::set_foreground(7);
  rf::set_background(8);
  rf::put_frame_text_colored(&frame, "hi");
  EXPECT_EQ(rec.calls, (lines{"text 11 6 \"hi\" c3 b2"}));
  EXPECT_EQ(rf::current_foreground, 3);
  EXPECT_EQ(rf::current_background, 2);
}

// With the frame at (5, 7), cell (1, 3) gives x = 5 + 6 + 3 * 13 = 50 and y = 7 + 2 * 22 = 51.
TEST_F(TextTest, PutCharAtIgnoresMarginsAndCursor) {
  rf::Frame f;
  rf::init_frame(&f, 5, 7, 300, 300, 0, 1, 11, 6);
  f.row = 2;
  rf::put_char_at(&f, 0, 0, 'A');
  rf::put_char_at(&f, 1, 3, 'B');
  EXPECT_EQ(rec.calls, (lines{"text 11 29 \"A\" c0 b0", "text 50 51 \"B\" c0 b0"}));
  EXPECT_EQ(f.row, 2);
  EXPECT_EQ(f.col, 0);
}

TEST_F(TextTest, FormattedText) {
  rf::gprintf(&frame, "%d%s", 4, "ab");
  rf::gprintf_at(&frame, 2, 1, "%c|", 'q');
  rf::select_frame(&wide);
  rf::gprintf_current("%03d", 7);
  rf::gprintf_current_at(1, 2, "%.2f", 2.5);
  // This continues at the cursor left by "2.50", column 2 + 4 = 6, and formatted output is cut at
  // 255 characters too.
  rf::gprintf(&wide, "%s", std::string(400, 'z').c_str());
  EXPECT_EQ(rec.calls, (lines{cell_text(0, 0, "4ab"), cell_text(2, 1, "q|"), cell_text(0, 0, "007"),
                              cell_text(1, 2, "2.50"), cell_text(1, 6, std::string(255, 'z'))}));
  EXPECT_EQ(frame.row, 2);
  EXPECT_EQ(frame.col, 3);
}

// Decimals are written in round-to-nearest, ties to even, whatever the
// direction left in force; the direction stays as it was.
TEST_F(TextTest, FormattingIgnoresTheRoundingDirectionLeft) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD}) {
    rec.calls.clear();
    std::fesetround(mode);
    // Both values are exact ties in binary: 0.25 goes to the even 0.2 and -0.75 to the even -0.8,
    // where rounding upward would give 0.3 and -0.7.
    rf::gprintf_at(&wide, 0, 0, "%.1f %.1f", 0.25, -0.75);
    // Read before the reset below, which keeps the direction under test from reaching the checks
    // and later tests.
    const int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, mode);
    EXPECT_EQ(rec.calls, (lines{cell_text(0, 0, "0.2 -0.8")})) << mode;
  }
}

// The line is blanked and redrawn after each key. The carriage return stays in the buffer and
// takes up a column although it draws nothing, so the last cursor is at 2 + 2 = 4.
TEST_F(TextTest, ReadTextEchoesAndEditsTheLine) {
  rec.keys = {'x', 13};
  char buffer[16];
  EXPECT_EQ(rf::read_text(&wide, 1, 2, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, "x\r");
  EXPECT_EQ(rec.calls, (lines{
                           cell_text(1, 2, "_"),                                                // the cursor
                           cell_text(1, 2, " "), cell_text(1, 2, "x"), cell_text(1, 3, "_"),  // after x
                           cell_text(1, 2, " "), cell_text(1, 3, " "),                        // blanked
                           cell_text(1, 2, "x"), cell_text(1, 3, ""),                         // CR drawn as nothing
                           cell_text(1, 4, "_"), cell_text(1, 4, " "),                        // cursor removed
                       }));
}

TEST_F(TextTest, ReadTextKeys) {
  struct typed {
    std::vector<int> keys;
    // Includes the terminating NUL: size 4 holds three characters, so "abcde" stops after "abc"
    // and leaves d, e and 13 queued.
    std::size_t size;
    const char* line;
    std::size_t keys_left;
  };
  const typed cases[] = {
      {{'a', 8, 'b', 13}, 16, "b\r", 0},           // backspace takes back a
      {{8, 8, 'z', 10}, 16, "z\n", 0},             // backspace on an empty line does nothing
      {{'a', rf::no_key, 'b', 10}, 16, "ab\n", 0},  // an empty queue is waited out
      {{'a', 'b', 'c', 'd', 'e', 13}, 4, "abc", 3},  // a full buffer ends the line
      {{'a', 'b', 13}, 4, "ab\r", 0},
      {{'a', 8, 'b', 'c', 'd', 13}, 4, "bcd", 1},
      {{'q'}, 1, "", 1},  // room for the NUL only: no key is read
      {{8 + 256, 'k', 10}, 16, "k\n", 0},  // the low 8 bits of the code: 264 is a backspace
  };
  for (const typed& t : cases) {
    rec.keys.assign(t.keys.begin(), t.keys.end());
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    rf::read_text(&wide, 0, 0, buffer, t.size);
    EXPECT_STREQ(buffer, t.line);
    EXPECT_EQ(rec.keys.size(), t.keys_left) << t.line;
    // The '#' fill makes a write beyond the given size visible.
    for (std::size_t i = t.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "written past the size";
  }
  // With size 0 there is no room even for the NUL, so nothing may be written.
  char untouched = '#';
  rf::read_text(&wide, 0, 0, &untouched, 0);
  EXPECT_EQ(untouched, '#');
}

TEST_F(TextTest, WaitsForKeysAndClicks) {
  rec.keys = {rf::no_key, rf::no_key, 65};
  EXPECT_EQ(rf::wait_key(), 65);
  rec.keys = {66};
  // A key that is already waiting wins over a pressed button.
  rec.buttons = {1};
  EXPECT_EQ(rf::wait_key_or_click(), 66);
  // The script must be used up to its final 0: returning at the press would leave entries in the
  // queue.
  rec.buttons = {0, 0, 1, 1, 1, 0};
  EXPECT_EQ(rf::wait_key_or_click(), 0);  // a click: pressed, then released
  EXPECT_TRUE(rec.buttons.empty());
  rec.buttons = {0, 0, 1, 1, 0};
  rf::wait_click();
  EXPECT_TRUE(rec.buttons.empty());
  EXPECT_GT(rec.yields, 0);
}

TEST_F(TextTest, WarningsGoToTheStatusFrame) {
  rf::status_frame = &wide;
  // The count runs on through the process, so only its growth by one is checked, not its start.
  const int first = rf::warning_message("low %s", "memory");
  EXPECT_EQ(rf::warning_message("again %d", 2), first + 1);
  EXPECT_EQ(rec.calls, (lines{cell_text(10, 0, "low memory"), cell_text(10, 0, "again 2")}));
  EXPECT_TRUE(rec.keys.empty());
}

// Fatal ends run as child processes; the stand-in shows in the standard
// error stream what the child drew and which keys it took.
class TextDeathTest : public TextTest {
 protected:
  void SetUp() override {
    // In this style the child starts the test program afresh, so its warning count begins at zero
    // whatever ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TextTest::SetUp();
    rec.echo = true;
  }
};

// With no status frame the message goes to the standard error stream. A line feed is added only if
// the text lacks one, and 2000 characters are cut to 1023.
TEST_F(TextDeathTest, FatalErrorBeforeGraphicsWritesItsMessage) {
  EXPECT_EXIT(rf::fatal_error("Value %d is %s", 3, "bad"), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^Value 3 is bad\n$");
  EXPECT_EXIT(rf::fatal_error("ends in a line feed\n"), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^ends in a line feed\n$");
  EXPECT_EXIT(rf::fatal_error("%s", std::string(2000, 'm').c_str()), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^m{1023}\n$");
}

TEST_F(TextDeathTest, FatalErrorInGraphicsWaitsForAKeyOrClick) {
  rf::status_frame = &wide;
  rec.keys = {'q'};
  EXPECT_EXIT(rf::fatal_error("Disk full: %d", 7), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^text 11 226 \"Disk full: 7\" c0 b0\nkey 113\n$");
  // The key was taken in the child, so this process still holds 'q'; left there, it would end the
  // second wait in place of the click.
  rec.keys.clear();
  rec.buttons = {0, 1, 0};
  EXPECT_EXIT(rf::fatal_error("Stop"), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^text 11 226 \"Stop\" c0 b0\n$");
}

TEST_F(TextDeathTest, NullFramesEndTheProcess) {
  EXPECT_EXIT(rf::gprintf(nullptr, "x"), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^Cannot gprintf on a NULL frame\n$");
  EXPECT_EXIT(rf::gprintf_at(nullptr, 1, 1, "x"), ::testing::ExitedWithCode(rf::fatalExitStatus),
              "^Cannot gprintf on a NULL frame\n$");
}

TEST_F(TextDeathTest, HundredAndFirstWarningEndsTheProcess) {
  std::string all = "^";
  for (int i = 1; i <= 100; ++i) all += "w" + std::to_string(i) + "\n";
  EXPECT_EXIT(hundred_and_one_warnings(), ::testing::ExitedWithCode(rf::fatalExitStatus), all + "last\n$");
  // With a status frame the same run is drawn instead, each warning at row 10. No key or click is
  // scripted, so an end that waited for one would make the recorder throw.
  rf::status_frame = &wide;
  std::string drawn = "^";
  for (int i = 1; i <= 100; ++i) drawn += cell_text(10, 0, "w" + std::to_string(i)) + "\n";
  EXPECT_EXIT(hundred_and_one_warnings(), ::testing::ExitedWithCode(rf::fatalExitStatus),
              drawn + cell_text(10, 0, "last") + "\n$");
}

}  // namespace
