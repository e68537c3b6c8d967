/*
 * Exercises the kernel's string family: the plain frstring, the flexstring that keeps short texts
 * inside the object, the colstring with two colours, and the const_string with a kind of its own.
 * Most tests are tables of inputs and hand-worked results, run through one loop, while others
 * follow which object owns which block through copies, assignments and edits. Two helpers look at
 * storage, one asking whether a text lies inside its object, the other whether a heap block is as
 * small as the allocator permits. Calls through atom or frstring references check that the virtual
 * functions pick the behaviour of the actual type. The last test shows what happens to an atom
 * that has no comparisons.
 */
#include "graphics/kernel/frstring.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "graphics/kernel/exit_status.h"

namespace rf = rigo::fenra;

namespace {

// Compares addresses as integers, because ordering pointers into unrelated objects with < has no
// specified result in C++.
bool inside_object(const void* object, std::size_t size, const char* p) {
  auto begin = reinterpret_cast<std::uintptr_t>(object);
  auto at = reinterpret_cast<std::uintptr_t>(p);
  return at >= begin && at < begin + size;
}

// No growth reserve: the block is the text's length + 1 bytes, up to the
// C allocator's own rounding (16-byte steps, at least 24 usable bytes;
// exact under the address sanitizer).
void expect_exact_block(const rf::frstring& s) {
  std::size_t usable = malloc_usable_size(const_cast<char*>(s.text()));
  // The extra byte is the terminating zero. A text of 20 characters needs 21 bytes, so its block
  // must offer at least 21 and fewer than 37; an empty text needs 1 and may get up to 24.
  std::size_t needed = std::string(s.text()).size() + 1;
  EXPECT_GE(usable, needed);
  EXPECT_LT(usable, std::max<std::size_t>(needed + 16, 25));
}

TEST(KernelString, DefaultsAndKinds) {
  rf::frstring plain;
  rf::flexstring flex;
  rf::colstring coloured;
  rf::const_string fixed;
  // The casts give the list a single element type, as pointers to different classes could not be
  // deduced together. Reading through the base pointer shows that the four kinds start as an empty
  // text and not as a null one.
  for (const rf::frstring* s : {&plain, static_cast<rf::frstring*>(&flex),
                                static_cast<rf::frstring*>(&coloured), static_cast<rf::frstring*>(&fixed)}) {
    EXPECT_STREQ(s->text(), "");
    EXPECT_EQ(s->length(), 0);
  }
  EXPECT_EQ(coloured.foreground, 1);
  EXPECT_EQ(coloured.background, 0);
  EXPECT_EQ(plain.kind(), 1);
  EXPECT_EQ(flex.kind(), 1);
  EXPECT_EQ(coloured.kind(), 1);
  EXPECT_EQ(fixed.kind(), 9);
  // An empty flexstring has no block, since its text fits inside the object.
  EXPECT_EQ(flex.heap_block(), nullptr);

  rf::colstring c(4, 7, "ab");  // background first
  EXPECT_EQ(c.background, 4);
  EXPECT_EQ(c.foreground, 7);
  EXPECT_STREQ(c.text(), "ab");
  rf::colstring d(2, 3, rf::frstring("cd"));
  EXPECT_EQ(d.background, 2);
  EXPECT_EQ(d.foreground, 3);
  EXPECT_STREQ(d.text(), "cd");
}

// Expected results worked out by hand from the signed 8-bit order.
TEST(KernelString, ComparisonsOfSignedCharacters) {
  // Characters are compared as signed values and the terminating zero takes part as 0. At the end
  // of \"ab\" that zero is less than 1 but greater than -56, the value of code 200, so a prefix
  // can sort on either side of the longer text.
  const struct {
    const char* a;
    const char* b;
    int eq, le, ge, lt, gt;
  } rows[] = {
      {"abc", "abc", 1, 1, 1, 0, 0},
      {"ab", "abc", 0, 1, 0, 1, 0},
      {"abc", "ab", 0, 0, 1, 0, 1},
      {"abd", "abc", 0, 0, 1, 0, 1},
      {"\xC8", "A", 0, 1, 0, 1, 0},       // code 200 is negative
      {"ab", "ab\xC8", 0, 0, 1, 0, 1},    // a prefix above a negative next character
      {"ab", "ab\x01", 0, 1, 0, 1, 0},
      {"\xFF", "\x80", 0, 0, 1, 0, 1},    // -1 above -128
      {"", "", 1, 1, 1, 0, 0},
      {"", "a", 0, 1, 0, 1, 0},
  };
  for (const auto& row : rows) {
    rf::frstring a(row.a), b(row.b);
    SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
    EXPECT_EQ(a == b, row.eq);
    EXPECT_EQ(a <= b, row.le);
    EXPECT_EQ(a >= b, row.ge);
    EXPECT_EQ(a < b, row.lt);
    EXPECT_EQ(a > b, row.gt);
  }
  // The virtual slots compare any two strings of the family.
  rf::flexstring f("abc");
  rf::colstring c(0, 1, "abd");
  const rf::atom& fa = f;
  const rf::atom& ca = c;
  EXPECT_EQ(fa <= ca, 1);
  EXPECT_EQ(fa >= ca, 0);
  // Equality looks at the text and not at the kind: the const_string has kind 9, the flexstring
  // kind 1, and they still compare equal.
  EXPECT_EQ(fa == rf::const_string(f), 1);
}

TEST(KernelString, FlexstringKeepsUpTo19CharactersInline) {
  // The two lengths on either side of the limit: 19 characters are kept inside the object, 20 go
  // to a heap block.
  const std::string nineteen(19, 'x'), twenty(20, 'y');
  rf::flexstring small(nineteen.c_str());
  EXPECT_EQ(small.heap_block(), nullptr);
  EXPECT_TRUE(inside_object(&small, sizeof small, small.text()));
  // One side is a std::string, so the characters are compared. Where both sides are pointers, as
  // with heap_block below, the addresses are.
  EXPECT_EQ(small.text(), nineteen);

  rf::flexstring large(twenty.c_str());
  ASSERT_NE(large.heap_block(), nullptr);
  EXPECT_EQ(large.text(), large.heap_block());
  EXPECT_EQ(large.text(), twenty);
  expect_exact_block(large);

  // Assignment through a base reference takes the flexstring's rule.
  rf::frstring& base = small;
  base = rf::frstring(twenty.c_str());
  EXPECT_NE(small.heap_block(), nullptr);
  EXPECT_EQ(small.text(), twenty);
  base = rf::frstring(nineteen.c_str());
  EXPECT_EQ(small.heap_block(), nullptr);
  EXPECT_EQ(small.text(), nineteen);

  rf::flexstring copy(large);
  // A copied flexstring gets a block of its own; sharing one would let either object change or
  // release the other's text.
  EXPECT_NE(copy.heap_block(), large.heap_block());
  EXPECT_EQ(copy.text(), twenty);
  rf::flexstring fromPlain(rf::frstring("short"));
  EXPECT_EQ(fromPlain.heap_block(), nullptr);
  EXPECT_STREQ(fromPlain.text(), "short");
}

TEST(KernelString, CopiesNeverShareBlocksAndBlocksAreExact) {
  rf::frstring a("hello world, a text beyond the smallest block");
  rf::frstring b(a);
  rf::frstring c;
  c = a;
  EXPECT_NE(a.text(), b.text());
  EXPECT_NE(a.text(), c.text());
  // Changes one string after copying, so that a block shared by construction or by assignment
  // would show up as a changed text in b or c.
  a.delete_char(0);
  EXPECT_STREQ(b.text(), "hello world, a text beyond the smallest block");
  EXPECT_STREQ(c.text(), "hello world, a text beyond the smallest block");
  for (const rf::frstring* s : {&a, &b, &c}) expect_exact_block(*s);
  rf::frstring empty;
  // An empty frstring still owns a block with room for the terminating zero, unlike an empty
  // flexstring: a usable size of 0 would fail the lower bound of 1.
  expect_exact_block(empty);
  rf::colstring col(3, 5, "paint");
  rf::colstring colCopy(col);
  EXPECT_NE(col.text(), colCopy.text());
  EXPECT_EQ(colCopy.background, 3);
  EXPECT_EQ(colCopy.foreground, 5);
}

// Assigning a string to itself once released the block before copying
// from it.
TEST(KernelString, SelfAssignmentChangesNothing) {
  rf::frstring plain("plain text");
  rf::flexstring inlineFlex("short");
  rf::flexstring heapFlex("a text of more than nineteen characters");
  rf::colstring coloured(6, 9, "colours");
  // The references name the objects themselves, so the assignments below have the same string on
  // both sides. The flexstring is covered in both of its storage states, inside the object and on
  // the heap.
  rf::frstring& p = plain;
  plain = p;
  rf::flexstring& fi = inlineFlex;
  inlineFlex = fi;
  rf::flexstring& fh = heapFlex;
  heapFlex = fh;
  rf::colstring& c = coloured;
  // Builds a new colstring from what the assignment yields, so the value of the expression is
  // checked along with the object assigned to.
  rf::colstring result = (coloured = c);
  EXPECT_STREQ(plain.text(), "plain text");
  EXPECT_STREQ(inlineFlex.text(), "short");
  EXPECT_EQ(inlineFlex.heap_block(), nullptr);
  EXPECT_STREQ(heapFlex.text(), "a text of more than nineteen characters");
  EXPECT_EQ(heapFlex.text(), heapFlex.heap_block());
  EXPECT_STREQ(coloured.text(), "colours");
  EXPECT_EQ(coloured.background, 6);
  EXPECT_EQ(coloured.foreground, 9);
  EXPECT_STREQ(result.text(), "colours");
  EXPECT_EQ(result.background, 6);
}

TEST(KernelString, ColstringAssignmentCopiesTextAndColours) {
  rf::colstring target(1, 2, "old");
  rf::colstring source(7, 8, "new text");
  rf::colstring returned = (target = source);
  EXPECT_STREQ(target.text(), "new text");
  EXPECT_EQ(target.background, 7);
  EXPECT_EQ(target.foreground, 8);
  EXPECT_STREQ(returned.text(), "new text");
  EXPECT_EQ(returned.background, 7);
  EXPECT_EQ(returned.foreground, 8);
  // The colstring initialised from the assignment holds its own copy of the text, not the target's
  // block.
  EXPECT_NE(returned.text(), target.text());
}

TEST(KernelString, DuplicateDescribeAndQuote) {
  rf::colstring coloured(3, 4, "c");
  rf::const_string fixed(rf::frstring("k"));
  rf::flexstring flex("f");
  // The caller owns what duplicate returns, so unique_ptr takes it at once. The call goes through
  // an atom reference to reach the virtual function of the real class.
  std::unique_ptr<rf::atom> fromColoured(static_cast<const rf::atom&>(coloured).duplicate());
  std::unique_ptr<rf::atom> fromFixed(static_cast<const rf::atom&>(fixed).duplicate());
  std::unique_ptr<rf::atom> fromFlex(static_cast<const rf::atom&>(flex).duplicate());
  EXPECT_EQ(fromColoured->kind(), 1);
  // The duplicate of a colstring is a plain frstring without the colours, and a flexstring
  // likewise becomes a plain one. A const_string stays a const_string, which keeps its kind 9.
  EXPECT_EQ(dynamic_cast<rf::colstring*>(fromColoured.get()), nullptr);
  EXPECT_STREQ(dynamic_cast<rf::frstring&>(*fromColoured).text(), "c");
  EXPECT_EQ(fromFixed->kind(), 9);
  ASSERT_NE(dynamic_cast<rf::const_string*>(fromFixed.get()), nullptr);
  EXPECT_STREQ(dynamic_cast<rf::frstring&>(*fromFixed).text(), "k");
  EXPECT_EQ(dynamic_cast<rf::flexstring*>(fromFlex.get()), nullptr);
  EXPECT_STREQ(dynamic_cast<rf::frstring&>(*fromFlex).text(), "f");

  EXPECT_STREQ(rf::frstring("x").describe().text(), "String: x\n");
  EXPECT_STREQ(static_cast<const rf::atom&>(coloured).describe().text(), "String: c\n");

  std::ostringstream quoted;
  rf::frstring("a\"b").write_quoted(quoted);
  EXPECT_EQ(quoted.str(), "\"a\\\"b\"");
  // The six characters are the opening quote, a, a backslash, the inner quote, b and the closing
  // quote. A backslash in the text itself is written unchanged, as the next case shows.
  EXPECT_EQ(quoted.str().size(), 6u);
  std::ostringstream backslash;
  rf::frstring("a\\b").write_quoted(backslash);
  EXPECT_EQ(backslash.str(), "\"a\\b\"");
}

TEST(KernelString, SubstringHeadTail) {
  const rf::frstring hello("hello");
  // Both bounds are inclusive, so 1 to 3 gives three characters. An end of -1 means the end of the
  // text, a start below 0 counts as 0, and an end beyond the text is cut back. An end before the
  // start, as in 3 to 2 or 4 to 0, gives an empty text.
  const struct {
    int from, to;
    const char* text;
  } substrings[] = {
      {1, 3, "ell"}, {2, -1, "llo"}, {5, 9, ""},  {0, 4, "hello"}, {0, 99, "hello"},
      {4, 4, "o"},   {3, 2, ""},     {3, 1, ""},  {4, 0, ""},      {-2, 1, "he"},
  };
  for (const auto& row : substrings) {
    EXPECT_STREQ(hello.substring(row.from, row.to).text(), row.text) << row.from << ".." << row.to;
  }
  // head(n) runs from index 0 to n inclusive, tail(n) from index n to the end, so both contain the
  // character at n: for n = 1 they are \"he\" and \"ello\". A negative n gives an empty head,
  // although substring(0, -1) would be the full text.
  const struct {
    int n;
    const char* head;
    const char* tail;
  } ends[] = {
      {-5, "", "hello"}, {-1, "", "hello"}, {0, "h", "hello"}, {1, "he", "ello"},
      {3, "hell", "lo"}, {5, "hello", ""},  {9, "hello", ""},
  };
  for (const auto& row : ends) {
    EXPECT_STREQ(hello.head(row.n).text(), row.head) << row.n;
    EXPECT_STREQ(hello.tail(row.n).text(), row.tail) << row.n;
  }
  EXPECT_STREQ(rf::frstring().substring(0, -1).text(), "");
  EXPECT_STREQ(rf::frstring().head(0).text(), "");
}

TEST(KernelString, InsertAndDelete) {
  // Positions outside the text are moved to the nearest end: 7 appends to \"ab\" and -3 puts the
  // character in front. Inserting a zero character leaves the text as it was, since it would
  // otherwise end the text early.
  const struct {
    const char* text;
    int pos;
    char c;
    const char* result;
  } inserts[] = {
      {"ac", 1, 'b', "abc"}, {"ab", 2, 'c', "abc"}, {"bc", 0, 'a', "abc"}, {"", 0, 'x', "x"},
      {"ab", 7, 'c', "abc"}, {"bc", -3, 'a', "abc"}, {"ab", 1, '\0', "ab"},
  };
  for (const auto& row : inserts) {
    rf::frstring s(row.text);
    s.insert_char(row.pos, row.c);
    EXPECT_STREQ(s.text(), row.result) << row.text << " at " << row.pos;
    expect_exact_block(s);
  }
  // Deleting, unlike inserting, does not adjust the position: -1 and 3 in \"abc\" change nothing.
  // Position 3 is where the terminating zero stands, which must stay.
  const struct {
    const char* text;
    int pos;
    const char* result;
  } deletes[] = {
      {"abc", 1, "ac"}, {"abc", 0, "bc"}, {"abc", 2, "ab"}, {"abc", 3, "abc"},
      {"abc", -1, "abc"}, {"", 0, ""},    {"x", 0, ""},
  };
  for (const auto& row : deletes) {
    rf::frstring s(row.text);
    s.delete_char(row.pos);
    EXPECT_STREQ(s.text(), row.result) << row.text << " at " << row.pos;
  }
  // Edits keep a flexstring's storage rule.
  rf::flexstring flex(std::string(19, 'a').c_str());
  // Grows the text from 19 to 20 characters, which takes it out of the object; the deletion that
  // follows removes the same character and brings it back inside.
  flex.insert_char(0, 'b');
  EXPECT_NE(flex.heap_block(), nullptr);
  flex.delete_char(0);
  EXPECT_EQ(flex.heap_block(), nullptr);
  EXPECT_EQ(flex.text(), std::string(19, 'a'));
}

// The wrapping loop as it is stated: insert a line feed at p whenever p is
// a multiple of n, on the growing text.
std::string wrapped_by_insertion(std::string text, int n) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // The test p - 1 < size guarantees p <= size, so the insertion is within range and may fall at
  // the very end. That is how \"abc\" with width 3 gets a trailing line feed. The width must be at
  // least 1, as the remainder by 0 is undefined.
  for (std::size_t p = 1; p - 1 < text.size();) {
    if (p % static_cast<std::size_t>(n) == 0) {
      text.insert(p, 1, '\n');
      // Steps over the line feed just inserted. With width 1, a step of one would insert another
      // at the next position every time, and the growing text would never be finished.
      p += 2;
    } else {
      p += 1;
    }
  }
  return text;
}

TEST(KernelString, Wrap) {
  // Line feeds already inserted count in the position, so lines after the first are shorter. For
  // \"abcdefg\" and width 3 they go in at 3, 6 and 9, which leaves \"abc\", \"de\" and \"fg\".
  const struct {
    const char* text;
    int n;
    const char* result;
  } rows[] = {
      {"abcdefg", 3, "abc\nde\nfg\n"},
      {"abc", 1, "a\nb\nc\n"},
      {"ab", 3, "ab"},
      {"abc", 3, "abc\n"},
      {"", 2, ""},
      {"a\nb\rc", 9, "a b c"},
      {"a\nb", 0, "a b"},  // no width: only the line breaks go
      {"a\nb", -4, "a b"},
  };
  for (const auto& row : rows) {
    rf::frstring s(row.text);
    s.wrap(row.n);
    EXPECT_STREQ(s.text(), row.result) << row.text << " width " << row.n;
  }
  // The fixed seed makes the 500 cases the same on every run. Texts have 0 to 39 characters and
  // widths run from 1 to 7, so empty texts and texts shorter than the width can occur; widths of 0
  // or less would not suit the helper and are covered by the table.
  std::mt19937 random(22);
  for (int i = 0; i < 500; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = "ab \n\r"[random() % 5];
    int n = 1 + static_cast<int>(random() % 7);
    rf::frstring s(text.c_str());
    s.wrap(n);
    ASSERT_EQ(s.text(), wrapped_by_insertion(text, n)) << text << " width " << n;
  }
}

// An item of the kernel that can be printed but not compared.
class plain_atom : public rf::atom {
 public:
  // Beside kind, duplicate and describe nothing is overridden, so comparing and quoting such an
  // object runs the versions of atom itself.
  int kind() const override { return 2; }
  atom* duplicate() const override { return new plain_atom; }
  rf::frstring describe() const override { return rf::frstring("plain"); }
};

TEST(KernelStringDeathTest, AtomComparisonsEndTheProgram) {
  // In this style the child process starts the test program anew and runs this test up to the
  // statement in question, instead of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  plain_atom a, b;
  const rf::atom& ra = a;
  const rf::atom& rb = b;
  const std::string message = "Do not call functions from class atom";
  EXPECT_EXIT((void)(ra <= rb), ::testing::ExitedWithCode(rf::fatalExitStatus), message);
  EXPECT_EXIT((void)(ra >= rb), ::testing::ExitedWithCode(rf::fatalExitStatus), message);
  EXPECT_EXIT((void)(ra == rb), ::testing::ExitedWithCode(rf::fatalExitStatus), message);
  // A string compared with such an item reaches the same end.
  rf::frstring s("x");
  // Here the left side is a real string, so its own comparison is entered first; the program must
  // still end with the message of atom and not return a result.
  EXPECT_EXIT((void)(s == ra), ::testing::ExitedWithCode(rf::fatalExitStatus), message);
  std::ostringstream nothing;
  // Quoting is not fatal for a bare atom, unlike comparing: it returns normally and writes
  // nothing.
  ra.write_quoted(nothing);
  EXPECT_EQ(nothing.str(), "");
}

}  // namespace
