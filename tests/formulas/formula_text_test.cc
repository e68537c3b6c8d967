/*
 * Tests the functions that take formula text apart: cutting a section into entries, pairing
 * brackets, finding operators and recognising function calls. The tests mostly loop over tables of
 * input and expected result, and messageOf turns exceptions into strings for the error cases.
 * Results are mainly indices into the text, and 0 often means "not found", even where a bracket or
 * sign at index 0 gives the same value.
 */
#include "formulas/formula_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace rigo::map;

namespace {

// As a start position it means the end of the text, from where the bracket search runs to the
// left.
constexpr std::size_t npos = std::string::npos;

// E comes first because it cannot be deduced and must be named by the caller, while F follows from
// the callable.
template <typename E, typename F>
std::string messageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (...) {
    return "<other exception>";
  }
  return "<no exception>";
}

// splitSection reports the number of entries through count and returns an array that this helper
// takes over; the string[] form of unique_ptr releases it with delete[].
std::vector<std::string> split(const std::string& key, const std::string& text) {
  int count = -1;
  std::unique_ptr<std::string[]> entries(splitSection(key, text, count));
  return std::vector<std::string>(entries.get(), entries.get() + count);
}

using Entries = std::vector<std::string>;

TEST(SplitSection, CutsTheSectionOfTheKey) {
  struct Case {
    const char* key;
    const char* text;
    Entries entries;
  };
  // A section has one entry more than it has commas, so x,,y yields three and a section without
  // text yields one, not none. Blanks inside an entry stay, as in "x + y".
  const Case cases[] = {
      {"var:", "var:x,y,z;fun:y,-x,0;", {"x", "y", "z"}},
      {"fun:", "var:x,y,z;fun:y,-x,0;", {"y", "-x", "0"}},
      {"var:", "var:x,y", {"x", "y"}},  // no ';': up to the end
      {"var:", "var:;", {""}},
      {"var:", "var:x,,y;", {"x", "", "y"}},
      {"fun:", "var:x;fun:y-(x*((x*x)-1)),-x,0.015625-8*(z-0.015625);",
       {"y-(x*((x*x)-1))", "-x", "0.015625-8*(z-0.015625)"}},
      // Only ',' separates; blanks around an entry are dropped.
      {"var:", "var:x, y, z;", {"x", "y", "z"}},
      {"var:", "var: x ,\ty\n;", {"x", "y"}},
      {"fun:", "fun:x + y, -x;", {"x + y", "-x"}},
      // Only the first occurrence of the key counts.
      {"var:", "var:a;var:b,c;", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.key, c.text), c.entries) << c.text;
}

TEST(SplitSection, MissingKeyIsReported) {
  EXPECT_EQ(messageOf<std::runtime_error>([] { split("fun:", "var:x;"); }),
            "Connot find 'fun:' in var:x;");
}

TEST(FindMatchingBracket, FindsThePartnerOfTheLastClosingBracket) {
  struct Case {
    const char* text;
    std::size_t pos;
    std::size_t expected;
  };
  // The start position is itself searched: in f(x)+y index 3 is the closing bracket, and its
  // partner is at 1. In x*(y+(z)) the last bracket, at 8, first has to skip the inner pair 5 to 7
  // before it reaches 2.
  const Case cases[] = {
      {"sin(x)", npos, 3}, {"(a)*(b)", npos, 4}, {"(a)*(b)", 3, 0},
      {"x*(y+(z))", npos, 2}, {"x+y", npos, 0}, {"((x))", npos, 0},
      {"f(x)+y", 3, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findMatchingBracket(c.text, c.pos), c.expected) << c.text << " " << c.pos;
  }
}

TEST(FindMatchingBracket, UnmatchedClosingBracketIsAParseError) {
  // In (x)) the first closing bracket has a partner, but the search begins at the last one, which
  // has none.
  for (const char* text : {"x)", ")", "(x))"}) {
    EXPECT_EQ(messageOf<std::runtime_error>([&] { findMatchingBracket(text); }),
              std::string("Parse error in the formula ") + text);
  }
}

// The result is the index of the opening bracket, not the length of the name: sqr in sqrt(x) gives
// 4. Text after the call is ignored, unlike in findFunctionCall.
TEST(FindFunctionArgument, MatchesByPrefix) {
  EXPECT_EQ(findFunctionArgument("sin", "sin(x)"), 3u);
  EXPECT_EQ(findFunctionArgument("sin", "sin(x)*2"), 3u);
  EXPECT_EQ(findFunctionArgument("sqr", "sqrt(x)"), 4u);
  EXPECT_EQ(findFunctionArgument("sin", "sinh(x)"), 4u);
  EXPECT_EQ(findFunctionArgument("sin", "cos(x)"), 0u);
  EXPECT_EQ(findFunctionArgument("sin", "xsin(x)"), 0u);
  EXPECT_EQ(findFunctionArgument("sin", "sinx"), 0u);  // no ')': no match
}

TEST(FindTopLevelOperator, FindsTheLastOccurrenceOutsideBrackets) {
  struct Case {
    const char* text;
    char op;
    std::size_t expected;
  };
  // Taking the last operator makes subtraction group to the left: a-b-c splits at 3 into a-b and
  // c. A result of 0 covers both a leading sign and no operator, so a caller has to look at the
  // character to tell them apart.
  const Case cases[] = {
      {"a*(b+c)", '+', 0},    {"(a+b)*c+d", '+', 7}, {"a-b-c", '-', 3},
      {"-x", '-', 0},         {"(a+b)", '+', 0},     {"a+(b+c)+(d)", '+', 7},
      {"(a)+(b)", '+', 3},    {"x", '+', 0},
      // The sign of a decimal exponent is part of its number.
      {"1e-3", '-', 0},       {"2.5E+4", '+', 0},    {"x-1e-3", '-', 1},
      {"1e-3-x", '-', 4},     {"(1e-3)-x", '-', 6},  {"x*1.e-2", '-', 0},
      {"y+.5e+1", '+', 1},
      // ... but not the 'e' of a name, nor a sign without digits after it.
      {"x1e-3", '-', 3},      {"e-3", '-', 1},       {"1e-x", '-', 2},
      {"1.2.3e-4", '-', 6},   {"(2)e-3", '-', 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findTopLevelOperator(c.text, c.op), c.expected) << c.text << " " << c.op;
  }
  // Starting at index 2 leaves the minus at 3 out of the search, so the one at 1 is found.
  EXPECT_EQ(findTopLevelOperator("a-b-c", '-', 2), 1u);
}

TEST(FindTopLevelOperator, UnmatchedBracketIsAParseError) {
  EXPECT_EQ(messageOf<std::runtime_error>([] { findTopLevelOperator("a+b)", '+'); }),
            "Parse error in the formula a+b)");
}

TEST(StripOuterBrackets, RemovesOnlyEnclosingPairs) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // (a)*(b) begins and ends with brackets that are not partners; removing them would leave a)*(b.
  const Case cases[] = {
      {"x", "x"},         {"((x))", "x"},       {"((x+1))", "x+1"},
      {"(a)*(b)", "(a)*(b)"}, {"(a)+b", "(a)+b"}, {"((a)*(b))", "(a)*(b)"},
      {"(x", "(x"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    // The function edits its argument and also returns the result, so both are checked.
    EXPECT_EQ(stripOuterBrackets(s), c.expected);
    EXPECT_EQ(s, c.expected);
  }
}

TEST(StripOuterBrackets, EmptyResultIsOutOfRange) {
  for (const char* text : {"", "()", "(())"}) {
    std::string s = text;
    EXPECT_EQ(messageOf<std::out_of_range>([&] { stripOuterBrackets(s); }), "basic_string::at")
        << text;
    // The argument has already been stripped when the exception leaves, so a caller that catches
    // it no longer holds the original text.
    EXPECT_EQ(s, "");
  }
  std::string s = "(x))";
  EXPECT_EQ(messageOf<std::runtime_error>([&] { stripOuterBrackets(s); }),
            "Parse error in the formula (x))");
}

TEST(FindFunctionCall, AcceptsExactNamesFollowedByOneBracketPair) {
  struct Case {
    const char* text;
    FunctionCall call;
    std::size_t argument;
  };
  // The name must match exactly and its bracket pair must close at the last character, which rules
  // out sin(x)*2 and sin(x)(y). Both sqr and sqrt map to Sqrt and differ only in where the
  // argument's bracket stands.
  const Case cases[] = {
      {"sqrt(x)", FunctionCall::Sqrt, 4}, {"sqr(x)", FunctionCall::Sqrt, 3},
      {"sin(x+1)", FunctionCall::Sin, 3}, {"cos((x))", FunctionCall::Cos, 3},
      {"exp(-x)", FunctionCall::Exp, 3},  {"log(sin(x))", FunctionCall::Log, 3},
      {"sinh(x)", FunctionCall::None, 0}, {"logistic(x)", FunctionCall::None, 0},
      {"sin(x)*2", FunctionCall::None, 0}, {"sin(x)(y)", FunctionCall::None, 0},
      {"sin(x)+cos(x)", FunctionCall::None, 0}, {"sin", FunctionCall::None, 0},
      {"xsin(x)", FunctionCall::None, 0}, {"sin(x", FunctionCall::None, 0},
  };
  for (const Case& c : cases) {
    std::size_t argument = 0;
    EXPECT_EQ(findFunctionCall(c.text, argument), c.call) << c.text;
    // For None the position carries no meaning and is not compared.
    if (c.call != FunctionCall::None) {
      EXPECT_EQ(argument, c.argument) << c.text;
    }
  }
  std::size_t argument;
  EXPECT_EQ(messageOf<std::runtime_error>([&] { findFunctionCall("sin(x))", argument); }),
            "Parse error in the formula sin(x))");
}

}  // namespace
