/*
 * These tests check the splitting of input into tokens, lines and brace-enclosed items, first from
 * streams and then from strings. A reader fills the string it is given and reports the end of
 * input, or a block left open, through special sign texts instead of a return value. Most cases
 * are tables that list the results of repeated calls or the text left behind. A randomized test
 * then requires the different ways of finding a first item to agree.
 */
#include "graphics/kernel/token_reading.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rf = rigo::fenra;

namespace {

// Held as std::string so that comparisons with a reader's character pointer compare contents, not
// addresses.
const std::string endSign = rf::endSign;
const std::string unclosed = rf::unclosedBlockSign;

// What a reader returns call after call, up to and including the end sign.
template <typename Reader>
std::vector<std::string> all_results(const std::string& input, Reader reader, int limit = 50) {
  std::istringstream in(input);
  std::vector<std::string> results;
  rf::frstring s;
  // The sign itself is kept as the last result, so the tables also check how the input ended. The
  // limit stops a reader that never returns a sign after 50 results.
  do {
    reader(in, s);
    results.emplace_back(s.text());
  } while (results.back() != endSign && results.back() != unclosed && --limit > 0);
  return results;
}

using Results = std::vector<std::string>;

TEST(TokenReading, Tokens) {
  // Letters, digits and underscores join into a word; other characters stand alone. Blanks,
  // returns and line feeds only separate, but a tab is a token of its own. NUL and code 22 end the
  // sequence like the end of input, so "cd" behind them is not listed.
  const struct {
    std::string input;
    Results tokens;
  } rows[] = {
      {"abc_1+  x", {"abc_1", "+", "x", endSign}},
      {"a\tb", {"a", "\t", "b", endSign}},
      {" \r\n word", {"word", endSign}},
      {"end", {"end", endSign}},
      {"", {endSign}},
      {"{x}", {"{", "x", "}", endSign}},
      {"_a9 9_", {"_a9", "9_", endSign}},
      {"a\xE9z", {"a", "\xE9", "z", endSign}},  // codes above 127 stand alone
      {std::string("ab\0cd", 5), {"ab", endSign}},
      {"ab\x16" "cd", {"ab", endSign}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(all_results(row.input, rf::read_token), row.tokens) << row.input;
  }
  // A character of code 22 is taken; reading goes on behind it.
  std::istringstream in("a\x16 b");
  rf::frstring s;
  // This read stops in front of code 22 and returns "a". The next one takes that character and
  // reports the end sign, although b still follows.
  rf::read_token(in, s);
  rf::read_token(in, s);
  EXPECT_EQ(s.text(), endSign);
  rf::read_token(in, s);
  EXPECT_STREQ(s.text(), "b");
}

TEST(TokenReading, WordAtTheEndLeavesTheStreamUsable) {
  std::istringstream in("last");
  rf::frstring s;
  rf::read_token(in, s);
  EXPECT_STREQ(s.text(), "last");
  // The word ran up to the end of input, yet the stream is not left in the end state; only the
  // next read, which finds nothing, sets it.
  EXPECT_TRUE(in.good());
  rf::read_token(in, s);
  EXPECT_EQ(s.text(), endSign);
  EXPECT_TRUE(in.eof());
}

TEST(TokenReading, Chars) {
  std::istringstream in("abcdef");
  rf::frstring s("old");
  // A count of zero or less gives an empty text, and a count beyond the input gives what is left.
  // At the end the result is also empty, not the end sign, so a caller cannot tell the two apart
  // by the text.
  rf::read_chars(in, s, 3);
  EXPECT_STREQ(s.text(), "abc");
  rf::read_chars(in, s, 0);
  EXPECT_STREQ(s.text(), "");
  rf::read_chars(in, s, -2);
  EXPECT_STREQ(s.text(), "");
  rf::read_chars(in, s, 99);
  EXPECT_STREQ(s.text(), "def");
  rf::read_chars(in, s, 1);
  EXPECT_STREQ(s.text(), "");

  // The string's own storage rule holds the characters.
  std::istringstream text(std::string(25, 'z'));
  rf::flexstring flex;
  // Takes 5 of the 25 characters, which need no heap block; the 20 left for the next call do.
  rf::read_chars(text, flex, 5);
  EXPECT_EQ(flex.heap_block(), nullptr);
  rf::read_chars(text, flex, 20);
  EXPECT_NE(flex.heap_block(), nullptr);
  EXPECT_EQ(flex.text(), std::string(20, 'z'));
}

TEST(TokenReading, Lines) {
  // A line keeps its line feed, and a return before it. This tells an empty line, "\n", from the
  // end of input, and a last line without a line feed comes back as it is.
  EXPECT_EQ(all_results("one\ntwo", rf::read_line), (Results{"one\n", "two", endSign}));
  EXPECT_EQ(all_results("a\r\n\nb\n", rf::read_line), (Results{"a\r\n", "\n", "b\n", endSign}));
  EXPECT_EQ(all_results("", rf::read_line), (Results{endSign}));

  std::istringstream in("\nabc");
  rf::frstring s;
  rf::read_until_eol(in, s);
  EXPECT_STREQ(s.text(), "");
  EXPECT_EQ(in.peek(), '\n');
  // The reader stops before the line end and leaves it in the stream, so the caller must take it;
  // otherwise the next call would return an empty text again.
  in.get();
  rf::read_until_eol(in, s);
  EXPECT_STREQ(s.text(), "abc");
  rf::read_until_eol(in, s);
  EXPECT_EQ(s.text(), endSign);

  std::istringstream crlf("ab\r\ncd");
  // A return counts as the line end here, so it is the character that waits in the stream.
  rf::read_until_eol(crlf, s);
  EXPECT_STREQ(s.text(), "ab");
  EXPECT_EQ(crlf.peek(), '\r');
}

TEST(TokenReading, Items) {
  // A block runs to the brace that brings the nesting back to zero and keeps its inner blanks and
  // line feeds: "{a {b} c}" goes through depths 1, 2, 1 and 0. A closing brace outside a block is
  // an ordinary item.
  const struct {
    std::string input;
    Results items;
  } rows[] = {
      {"{a {b} c} d", {"{a {b} c}", "d", endSign}},
      {"{a b", {unclosed}},
      {"  {\n  x = 1;\n  {y}\n}\tz", {"{\n  x = 1;\n  {y}\n}", "\t", "z", endSign}},
      {"} x", {"}", "x", endSign}},
      {"{}{}", {"{}", "{}", endSign}},
      {"{\x16}", {"{\x16}", endSign}},  // inside a block code 22 is a character
      {"{{{", {unclosed}},
  };
  for (const auto& row : rows) EXPECT_EQ(all_results(row.input, rf::read_item), row.items) << row.input;
}

TEST(TokenReading, SkipTo) {
  std::istringstream in("a {b c} c d");
  // The c inside "{b c}" does not match, because the block is compared as one item. The search
  // stops behind the c that stands alone, so the next item is d.
  rf::skip_to(in, rf::frstring("c"));
  rf::frstring s;
  rf::read_item(in, s);
  EXPECT_STREQ(s.text(), "d");

  std::istringstream blocks("x {b c} y");
  rf::skip_to(blocks, rf::frstring("{b c}"));
  rf::read_item(blocks, s);
  EXPECT_STREQ(s.text(), "y");

  // A target that never comes: the search ends with the input.
  for (const char* input : {"a b c", "", "a {open"}) {
    // An open block uses up the input as well, so all three searches leave only the end sign to
    // read.
    std::istringstream missing(input);
    rf::skip_to(missing, rf::frstring("zz"));
    rf::read_item(missing, s);
    EXPECT_EQ(s.text(), endSign) << input;
  }
}

TEST(TokenReading, FirstItemOfAText) {
  const struct {
    const char* text;
    std::string first;
    std::string after;
  } rows[] = {
      {"foo   bar", "foo", "bar"},
      {"{a}", "{a}", ""},
      {"{a", unclosed, unclosed},
      {"", endSign, ""},
      {"   ", endSign, ""},
      {"{a {b}} \n rest of it", "{a {b}}", "rest of it"},
      {"+x", "+", "x"},
      {"} x", "}", "x"},  // a brace that closes nothing is an item of its own
  };
  // The stream-like and the returning reader must give the same item, and after_first_item gives
  // the remainder without its leading blanks. For an unclosed block both sides report the unclosed
  // sign. The source text must stay unchanged.
  for (const auto& row : rows) {
    const rf::frstring text(row.text);
    rf::frstring s;
    rf::read_first_item(text, s);
    EXPECT_EQ(s.text(), row.first) << row.text;
    EXPECT_EQ(rf::first_item(text).text(), row.first) << row.text;
    EXPECT_EQ(rf::after_first_item(text).text(), row.after) << row.text;
    EXPECT_STREQ(text.text(), row.text);
  }
}

TEST(TokenReading, TakeFirstItem) {
  // Removing the item also removes the blanks before it but keeps those behind it: "   foo bar"
  // leaves " bar". An unclosed block gives the end sign here, not the unclosed sign, and the text
  // stays whole.
  const struct {
    const char* text;
    std::string item;
    const char* rest;
  } rows[] = {
      {"   foo bar", "foo", " bar"},
      {"{x} y", "{x}", " y"},
      {"", endSign, ""},
      {"{a", endSign, "{a"},
      {"{a\n b}\tz", "{a\n b}", "\tz"},
      {"} x", "}", " x"},
      {"last", "last", ""},
  };
  for (const auto& row : rows) {
    rf::frstring s(row.text);
    rf::frstring item = rf::take_first_item(s);
    EXPECT_EQ(item.text(), row.item) << row.text;
    EXPECT_STREQ(s.text(), row.rest) << row.text;
  }
}

// Strips just the characters the readers skip between tokens. Tabs are left out because a tab is
// an item itself. A text of blanks alone gives an empty string.
std::string without_leading_blanks(const std::string& s) {
  std::size_t i = s.find_first_not_of(" \r\n");
  return i == std::string::npos ? "" : s.substr(i);
}

// The three ways of finding the first item agree: braces counted character
// by character (first_item) and token by token (after_first_item,
// take_first_item), and what take_first_item removes is exactly the front
// of the text.
TEST(TokenReading, FirstItemReadersAgree) {
  std::mt19937 random(142);
  for (int i = 0; i < 5000; ++i) {
    // Up to 11 characters are drawn from eight, two of them braces, so nested, unclosed and stray
    // braces all come up often in short texts.
    std::string text(random() % 12, ' ');
    for (char& c : text) c = "ab {}\n\t+"[random() % 8];
    const rf::frstring original(text.c_str());
    const std::string first = rf::first_item(original).text();
    const std::string after = rf::after_first_item(original).text();
    rf::frstring s = original;
    const std::string taken = rf::take_first_item(s).text();
    SCOPED_TRACE(text);
    // With no complete item, take_first_item must return the end sign and leave the text alone,
    // while after_first_item tells a blank text from an open block.
    if (first == endSign || first == unclosed) {
      ASSERT_EQ(taken, endSign);
      ASSERT_STREQ(s.text(), text.c_str());
      ASSERT_EQ(after, first == unclosed ? unclosed : "");
    } else {
      ASSERT_EQ(taken, first);
      const std::string rest = s.text();
      // The remainders differ only in leading blanks, since take_first_item keeps them. For " a b"
      // the rest is " b", the other reader's text is "b", and the removed front " a" is the item
      // with its leading blank.
      ASSERT_EQ(without_leading_blanks(rest), after);
      const std::string front = text.substr(0, text.size() - rest.size());
      ASSERT_EQ(without_leading_blanks(front), first);
      ASSERT_EQ(text.substr(text.size() - rest.size()), rest);
    }
  }
}

TEST(TokenReading, SpacedTokensAndQuestions) {
  // The tokens are joined by single blanks with none at either end. The tab survives as a token
  // between two blanks, while line feeds disappear.
  EXPECT_STREQ(rf::spaced_tokens(rf::frstring("  a  b\tc\n d ")).text(), "a b \t c d");
  EXPECT_STREQ(rf::spaced_tokens(rf::frstring("{x}")).text(), "{ x }");
  EXPECT_STREQ(rf::spaced_tokens(rf::frstring("")).text(), "");
  EXPECT_STREQ(rf::spaced_tokens(rf::frstring(" \n ")).text(), "");
  EXPECT_STREQ(rf::remove_questions(rf::frstring("a?b??")).text(), "ab");
  EXPECT_STREQ(rf::remove_questions(rf::frstring("???")).text(), "");
}

}  // namespace
