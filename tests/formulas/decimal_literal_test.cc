/*
 * Tests the reading of decimal literals, their conversion to doubles and exact arithmetic on their
 * digits. A literal is first parsed into digits, on which comparison and subtraction work without
 * rounding. Conversion yields either the nearest double or the tightest pair of doubles around the
 * value. The reference is a separate reader based on GMP rationals, which the tests also use to
 * read back the produced text.
 */
#include "formulas/decimal_literal.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "numerics/intervals/rounding.h"

using rigo::map::DecimalLiteral;
using rigo::map::enclosingDoubles;
using rigo::map::nearestDouble;
using rigo::rounding::DoubleRounding;

namespace {

// The exact value of a decimal literal ([-]digits[.digits][e[+-]digits]),
// read independently of the code under test.
mpq_class exactValue(const std::string& text) {
  // Digits are gathered without the dot, and the exponent is corrected by the number of decimals.
  // For 2.5E+2 this gives 25, scale 1 and exponent 2, hence 25 * 10^1 = 250.
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  std::string digits;
  long scale = 0;
  bool dot = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      dot = true;
    } else {
      digits += text[i];
      if (dot) ++scale;
    }
  }
  long exponent = i < text.size() ? std::stol(text.substr(i + 1)) : 0;
  // The explicit base keeps leading zeros, as in the digits of 0.015625, from being read as an
  // octal prefix.
  mpz_class mantissa(digits, 10);
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent - scale)));
  mpq_class q = exponent - scale >= 0 ? mpq_class(mantissa * power) : mpq_class(mantissa, power);
  // GMP's rational comparisons need the fraction in lowest terms.
  q.canonicalize();
  // Negation yields an expression object in gmpxx, so it is converted to give both branches the
  // same type.
  return negative ? mpq_class(-q) : q;
}

TEST(DecimalLiteral, AcceptsOnlyWholeFiniteLiterals) {
  // Subnormal values such as 1e-310 are accepted, and 4.9e-324 rounds to the least positive
  // double.
  for (const char* text : {"0", "7", "0.1", ".5", "1.", "007", "0e5", "1e-3", "2.5E+2",
                           "123456789012345678901234567890", "1e308", "4.9e-324", "1e-310"}) {
    DecimalLiteral lit;
    EXPECT_TRUE(DecimalLiteral::parse(text, false, lit)) << text;
    double v;
    EXPECT_TRUE(nearestDouble(text, v)) << text;
  }
  // Besides malformed text this covers range: 1e400 exceeds the doubles, and 2e-324 would round to
  // zero although it isn't zero. A minus sign is refused because the flag is false.
  for (const char* text : {"", ".", "e5", "1e", "1e+", "2x", "x2", "inf", "nan", "infinity",
                           "1e400", "2e-324", "0x10", "+1", "-1", "1..2", "1.2.3", " 1", "1 ",
                           "1e-3.5", "1,5"}) {
    DecimalLiteral lit;
    EXPECT_FALSE(DecimalLiteral::parse(text, false, lit)) << text;
    double v, lo, hi;
    EXPECT_FALSE(nearestDouble(text, v)) << text;
    EXPECT_FALSE(enclosingDoubles(text, lo, hi)) << text;
  }
  DecimalLiteral lit;
  // The flag admits a single leading minus, while a plus sign is still refused.
  EXPECT_TRUE(DecimalLiteral::parse("-2", true, lit));
  EXPECT_FALSE(DecimalLiteral::parse("+2", true, lit));
  EXPECT_FALSE(DecimalLiteral::parse("--2", true, lit));
}

TEST(DecimalLiteral, EnclosuresHoldTheExactValueBetweenNeighbours) {
  // The last value is 2^53 + 1, which lies midway between two doubles. 0.5 and 0.015625 are powers
  // of two and must give lo equal to hi.
  for (const char* text : {"0", "0.1", "0.5", "1e-3", "2.5E+2", "0.015625", "3.14159265358979323846",
                           "123456789012345678901234567890", "1e308", "4.9e-324", "1e-310",
                           "0.30000000000000000000000000000000001", "9007199254740993"}) {
    double lo, hi, nearest;
    ASSERT_TRUE(enclosingDoubles(text, lo, hi)) << text;
    ASSERT_TRUE(nearestDouble(text, nearest)) << text;
    const mpq_class q = exactValue(text);
    EXPECT_LE(mpq_class(lo), q) << text;
    EXPECT_GE(mpq_class(hi), q) << text;
    // An exact value may not be widened, and an inexact one must lie between adjacent doubles.
    if (mpq_class(lo) == q) {
      EXPECT_EQ(lo, hi) << text;
    } else {
      EXPECT_EQ(std::nextafter(lo, INFINITY), hi) << text;
    }
    EXPECT_TRUE(nearest == lo || nearest == hi) << text;
  }
  // Beyond the largest double the upper end is infinite.
  double lo, hi;
  // This literal is slightly above the largest double but still rounds to it, so it is accepted.
  ASSERT_TRUE(enclosingDoubles("1.7976931348623158e308", lo, hi));
  EXPECT_EQ(lo, std::numeric_limits<double>::max());
  EXPECT_EQ(hi, INFINITY);
}

TEST(DecimalLiteral, ConversionIgnoresTheRoundingDirectionInForce) {
  for (int direction : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(direction);  // both units, as interval code may leave them
    double v, lo, hi;
    ASSERT_TRUE(nearestDouble("0.1", v));
    ASSERT_TRUE(enclosingDoubles("0.1", lo, hi));
    // The conversion must hand back the caller's direction, both in the standard environment and
    // as DoubleRounding sees it.
    EXPECT_EQ(std::fegetround(), direction);
    EXPECT_EQ(DoubleRounding::current(), direction);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(v, 0.1);
    // The double nearest to 0.1 is the upper neighbour, so v equals hi even when the direction in
    // force is downward.
    EXPECT_EQ(lo, 0x1.9999999999999p-4);
    EXPECT_EQ(hi, 0x1.999999999999ap-4);
  }
}

TEST(DecimalLiteral, ComparesWithIntegersExactly) {
  struct Case {
    const char* text;
    int value;
    bool equal;
  };
  const Case cases[] = {
      {"2", 2, true},         {"2.0", 2, true},        {"20e-1", 2, true},
      {"0.2e1", 2, true},     {"-2", -2, true},        {"1", 1, true},
      {"0", 0, true},         {"-0", 0, true},         {"0.000", 0, true},
      {"2.0000000000000000001", 2, false},             {"1.9999999999999999999", 2, false},
      {"0.1e-400", 0, false},  // tiny but not zero (rejected: outside the doubles)
  };
  for (const Case& c : cases) {
    DecimalLiteral lit;
    // 0.1e-400 is refused by the parser, so its row must expect no equality.
    if (!DecimalLiteral::parse(c.text, true, lit)) {
      EXPECT_FALSE(c.equal) << c.text;
      continue;
    }
    // 2.0000000000000000001 becomes 2 as a double, so only a comparison of the digits can tell the
    // two apart.
    EXPECT_EQ(lit.equals(c.value), c.equal) << c.text;
  }
}

TEST(DecimalLiteral, SubtractsOneExactlyInPlainNotation) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"3", "2"},          {"0.5", "-0.5"},       {"1", "0"},
      {"0", "-1"},         {"-2", "-3"},          {"1e6", "999999"},
      {"1e-3", "-0.999"},  {"2.5E+2", "249"},     {"10", "9"},
      {"-0.5", "-1.5"},    {"1.5", "0.5"},        {"0.1", "-0.9"},
      {"2.0000000000000000001", "1.0000000000000000001"},
  };
  for (const Case& c : cases) {
    DecimalLiteral lit;
    ASSERT_TRUE(DecimalLiteral::parse(c.text, true, lit)) << c.text;
    // The result is written without an exponent: 1e-3 gives -0.999 and 2.5E+2 gives 249.
    EXPECT_EQ(lit.minusOne().toPlainText(), c.expected) << c.text;
  }
  // Extreme magnitudes: the text is exact and reads back as a literal.
  for (const char* text : {"1e300", "1e-300", "4.9e-324", "-1.7976931348623157e308",
                           "123456789.987654321e-20"}) {
    DecimalLiteral lit;
    ASSERT_TRUE(DecimalLiteral::parse(text, true, lit)) << text;
    const std::string minus = lit.minusOne().toPlainText();
    EXPECT_EQ(minus.find_first_of("eE+"), std::string::npos) << minus;
    // Both sides are rationals, so a single wrong digit among hundreds would be noticed.
    EXPECT_EQ(exactValue(minus), exactValue(text) - 1) << text;
    DecimalLiteral back;
    // The minus sign must be allowed here, since 1e-300 minus one is negative.
    EXPECT_TRUE(DecimalLiteral::parse(minus, true, back)) << minus;
  }
  // A literal that rounds to 1 whose difference from 1 lies far below the
  // least double: the difference stays exact in its digits.
  const std::string zeros(600, '0');
  DecimalLiteral nearOne;
  ASSERT_TRUE(DecimalLiteral::parse("1." + zeros + "7", true, nearOne));
  // The difference is 7e-601. It is compared as text and not parsed again, because as a double it
  // would round to zero.
  EXPECT_EQ(nearOne.minusOne().toPlainText(), "0." + zeros + "7");
}

}  // namespace
