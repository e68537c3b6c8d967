/*
 * Feeds short texts to a reader that skips blanks and semicolon comments, counts lines and reads
 * characters, integers, words and expected phrases. The tests often read on after a call, since
 * what is left in the stream matters as much as the value returned. A reader may have no source,
 * own a file it opened or borrow a caller's stream, and sourceKind() tells these apart as 0, 1 and
 * 13. Mismatch messages go to a channel that a fixture captures.
 */
#include "cubes/textreader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "cubes/channels.h"
#include "tests/cubes/channel_capture.h"

namespace th = tessel::homology;

namespace {

TEST(TextReader, CommentsAndLineCounts) {
  std::istringstream in("  ; note\n  42");
  th::textReader r(in);
  EXPECT_EQ(r.lineNumber(), 1);
  EXPECT_EQ(r.readInt(), 42);
  // Reading 42 had to cross the line feed that ends the comment, which moves the count from 1 to
  // 2.
  EXPECT_EQ(r.lineNumber(), 2);
  EXPECT_EQ(r.peekNext(), -1);

  std::istringstream crlf("a\r\n;x;y\r\n\r\n\tb ;tail");
  th::textReader s(crlf);
  EXPECT_EQ(s.readNext(), 'a');
  EXPECT_EQ(s.readNext(), 'b');
  EXPECT_EQ(s.lineNumber(), 4);
  EXPECT_EQ(s.readNext(), -1);
  EXPECT_EQ(s.lineNumber(), 4);  // the last line has no line feed
}

TEST(TextReader, SkipLine) {
  std::istringstream in("abc\ndef");
  th::textReader r(in);
  r.skipLine();
  EXPECT_EQ(r.lineNumber(), 2);
  EXPECT_EQ(r.peekNext(), 'd');
  // The last line has no line feed, so skipping it uses up "def" but leaves the count at 2; a
  // further skip at the end changes nothing.
  r.skipLine();
  EXPECT_EQ(r.lineNumber(), 2);
  EXPECT_EQ(r.peekNext(), -1);
  r.skipLine();
  EXPECT_EQ(r.lineNumber(), 2);
}

TEST(TextReader, ReadInt) {
  struct Row {
    const char* input;
    bool skipSeparators;
    int expected;
    int next;  // the character read after the number
  };
  // In these rows a blank or a comment ends the digits, and a value outside the range of int is
  // clamped to INT_MAX or INT_MIN while its remaining digits are still consumed. Leading ':', '='
  // and ',' are passed over just when skipSeparators is set.
  const Row rows[] = {
      {"42;c", false, 42, -1},
      {"+5 x", false, 5, 'x'},
      {"+-5", false, -5, -1},
      {"- 5", false, -5, -1},
      {"12;c\n3", false, 12, '3'},
      {"1 2", false, 1, '2'},
      {"abc", false, -99, 'a'},
      {"-x", false, -99, 'x'},  // the sign stays taken
      {":=, 7", true, 7, -1},
      {": 7", false, -99, ':'},
      {"= -17,", true, -17, ','},
      {"2147483647", false, INT_MAX, -1},
      {"-2147483648", false, INT_MIN, -1},
      {"2147483648", false, INT_MAX, -1},
      {"-2147483649", false, INT_MIN, -1},
      {"99999999999999999999999 z", false, INT_MAX, 'z'},
      {"-99999999999999999999999", false, INT_MIN, -1},
      {"0007", false, 7, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.input);
    std::istringstream in(r.input);
    th::textReader reader(in);
    // The default -99 is returned when no number is found and differs from every value parsed in
    // the table. The following readNext() then shows how much input was used.
    EXPECT_EQ(reader.readInt(-99, r.skipSeparators), r.expected);
    EXPECT_EQ(reader.readNext(), r.next);
  }
}

TEST(TextReader, ReadIntAfterAName) {
  std::istringstream in("x = -17");
  th::textReader r(in);
  EXPECT_EQ(r.readNext(), 'x');
  EXPECT_EQ(r.readInt(0, true), -17);
}

TEST(TextReader, ReadWord) {
  std::istringstream in("  hello world\n;c\nabcdef");
  th::textReader r(in);
  char buf[16];
  // The result counts the terminating zero, so "hello" gives 5 + 1 = 6.
  EXPECT_EQ(r.readWord(buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(r.readWord(nullptr, 16), 6);  // skips "world"
  // A size of 3 leaves room for two letters and the zero; "cdef" stays in the stream for a later
  // call.
  EXPECT_EQ(r.readWord(buf, 3), 3);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(r.lineNumber(), 3);
  // A zero size stores nothing, not even the terminating zero.
  buf[0] = 'q';
  EXPECT_EQ(r.readWord(buf, 0), 1);
  EXPECT_EQ(buf[0], 'q');
  EXPECT_EQ(r.readWord(buf, 16), 5);
  EXPECT_STREQ(buf, "cdef");
  // At the end of the input the word is empty and the count covers just its terminating zero.
  EXPECT_EQ(r.readWord(buf, 16), 1);
  EXPECT_STREQ(buf, "");
}

class ExpectText : public ::testing::Test {
 protected:
  // messages_ is a reference into capture_, so capture_ is declared first and is constructed
  // before the reference is bound.
  th::capturedChannel capture_{th::msgOut};
  std::ostringstream& messages_ = capture_.text;
};

TEST_F(ExpectText, Matches) {
  struct Row {
    const char* expected;
    const char* input;
    int next;  // what follows the match
  };
  // Letter case and blanks are ignored on both sides, which is why "end" matches "E n d!" and
  // leaves '!' as the next character.
  const Row rows[] = {
      {"end", "E n d!", '!'},
      {"END", "end", -1},
      {" x = 1 ", "x=1,", ','},
      {"a b", "a;comment\n b", -1},
      {"ab", "a ;c\n b", -1},  // blanks and comments of the input skipped too
      {"  \t", "zz", 'z'},     // only blanks: met at once, nothing read
      {"", "zz", 'z'},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    std::istringstream in(r.input);
    th::textReader reader(in);
    EXPECT_EQ(reader.expectText(r.expected), 0);
    EXPECT_EQ(reader.readNext(), r.next);
  }
  // The captured text gathers over the whole loop, so one check at the end proves that no row
  // wrote a message.
  EXPECT_EQ(messages_.str(), "");
}

TEST_F(ExpectText, MismatchMessage) {
  struct Row {
    const char* expected;
    const char* input;
    const char* message;
  };
  const Row rows[] = {
      {"end", "edn",
       "Error (line 1): \"end\" expected.\nLetter 'd' found instead.\n"},
      {" End", "\n\n eNX",
       "Error (line 3): \" End\" expected.\nLetter 'x' found instead.\n"},
      {"end", "en",
       "Error (line 1): \"end\" expected.\nLetter '' found instead.\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.input);
    messages_.str("");
    std::istringstream in(r.input);
    th::textReader reader(in);
    EXPECT_EQ(reader.expectText(r.expected), -1);
    EXPECT_EQ(messages_.str(), r.message);
  }
}

TEST(TextReader, WithoutStream) {
  th::textReader r;
  EXPECT_EQ(r.lineNumber(), 0);
  EXPECT_EQ(r.sourceKind(), 0);
  EXPECT_EQ(r.peekNext(), -1);
  EXPECT_EQ(r.readNext(), -1);
  // Without a stream the result is 0 and not the default 5, unlike a failed read from a real
  // stream.
  EXPECT_EQ(r.readInt(5), 0);
  char buf[4] = "abc";
  EXPECT_EQ(r.readWord(buf, 4), 0);
  EXPECT_EQ(r.expectText("x"), 0);
  r.skipLine();
  r.skipBlanksAndComments();
  r.close();
}

TEST(TextReader, OwnFileAndOutsideStream) {
  // The process id in the name keeps test processes that run at the same time from sharing the
  // file.
  const std::string name = (std::filesystem::path(::testing::TempDir()) /
                            ("veldra_reader_" + std::to_string(::getpid()) + ".txt"))
                               .string();
  { std::ofstream(name) << "; header\n7 8\n"; }

  th::textReader r;
  EXPECT_EQ(r.open((name + ".missing").c_str()), -1);
  EXPECT_EQ(r.sourceKind(), 0);
  // A folder is no file to read, as a missing one.
  EXPECT_EQ(r.open(::testing::TempDir().c_str()), -1);
  EXPECT_EQ(r.sourceKind(), 0);
  EXPECT_EQ(r.open(nullptr), -1);
  ASSERT_EQ(r.open(name.c_str()), 0);
  EXPECT_EQ(r.sourceKind(), 1);
  EXPECT_EQ(r.lineNumber(), 1);
  EXPECT_EQ(r.readInt(), 7);
  // The refused open must not rewind the file: the next number is 8, not 7 again.
  EXPECT_EQ(r.open(name.c_str()), 1);  // already reading: nothing changes
  EXPECT_EQ(r.readInt(), 8);
  EXPECT_EQ(r.lineNumber(), 2);
  r.close();
  EXPECT_EQ(r.sourceKind(), 0);

  std::istringstream outside("9 10");
  {
    // The inner block destroys the reader before the stream is used again. It has read just the 9,
    // so the 10 must still be there.
    th::textReader s(outside);
    EXPECT_EQ(s.sourceKind(), 13);
    EXPECT_EQ(s.open(name.c_str()), 1);
    EXPECT_EQ(s.readInt(), 9);
  }
  // The outside stream is still the caller's and still readable.
  int rest = 0;
  outside >> rest;
  EXPECT_EQ(rest, 10);
  std::remove(name.c_str());
}

TEST(FileNameWithExt, Cases) {
  struct Row {
    const char* name;
    const char* ext;
    std::string expected;
  };
  // These lengths meet the limit from both sides: 2039 + 1 + 7 = 2047 characters are still
  // returned, while 2040 + 1 + 7 = 2048 give an empty string.
  const std::string long2040(2040, 'n'), long2039(2039, 'n');
  const Row rows[] = {
      {"data.txt", "cub", "data.cub"},
      {"data", ".cub", "data.cub"},
      {"data.txt", ".cub", "data.cub"},
      {"dir.d/data", "cub", "dir.d/data.cub"},
      {"dir.d\\data", "cub", "dir.d\\data.cub"},
      {"c:data", "cub", "c:data.cub"},
      {"a.b.c", "x", "a.b.x"},
      {".profile", "cub", ".profile.cub"},
      {"dir/.hidden", "x", "dir/.x"},  // only a dot that begins the whole name is kept
      {"", "cub", ".cub"},
      {"data.txt", nullptr, "data.txt"},
      {"data.txt", "", "data.txt"},
      {nullptr, "cub", ""},
      {long2040.c_str(), "1234567", ""},
      {long2039.c_str(), "1234567", long2039 + ".1234567"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name ? std::string(r.name).substr(0, 20) : "(null)");
    EXPECT_EQ(th::fileNameWithExt(r.name, r.ext), r.expected);
  }
}

TEST(TextReader, WhiteSpaceCharacters) {
  // The range starts at -1, the value the reader returns at the end of the input, which must not
  // count as white space.
  for (int c = -1; c < 256; ++c)
    EXPECT_EQ(th::isWhiteSpaceChar(c), c == 9 || c == 10 || c == 13 || c == 32) << c;
}

}  // namespace
