/*
 * These tests pin down string building, number formatting and number parsing by comparing results
 * with literal texts and values. Tables of input and expected output cover the ordinary and limit
 * cases. Two randomized tests then check against a second authority: hexadecimal texts are decoded
 * back to bits and compared with the C library's output, and parsed decimals are compared with
 * MPFR. The generators have fixed seeds, so a failing pattern comes back on the next run.
 */
#include "graphics/kernel/string_ops.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace rf = rigo::fenra;

namespace {

// Builds a double from its exact bit pattern, which reaches subnormals and NaNs that are awkward
// to write as literals. The bytes are copied because reading the integer through a double pointer
// would break the aliasing rules.
double from_bits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

TEST(StringOps, ConcatenateAndAppend) {
  rf::frstring ab("ab"), cd("cd");
  EXPECT_STREQ((ab + cd).text(), "abcd");
  EXPECT_STREQ(("x" + cd).text(), "xcd");
  EXPECT_STREQ((ab + "y").text(), "aby");
  EXPECT_STREQ((rf::frstring() + rf::frstring()).text(), "");

  rf::frstring s;
  s += 'x';
  EXPECT_STREQ(s.text(), "x");
  // Appending a NUL character adds nothing, so the next append continues right behind the x.
  s += '\0';
  EXPECT_STREQ(s.text(), "x");
  s += cd;
  EXPECT_STREQ(s.text(), "xcd");
  s += s;  // appending a string to itself
  EXPECT_STREQ(s.text(), "xcdxcd");

  // Appending keeps a flexstring's storage rule.
  rf::flexstring flex(std::string(18, 'a').c_str());
  // The block appears between 19 and 20 characters: 18 plus b still needs none, and adding c makes
  // 20 and moves the text to the heap.
  flex += 'b';
  EXPECT_EQ(flex.heap_block(), nullptr);
  flex += 'c';
  EXPECT_NE(flex.heap_block(), nullptr);
  EXPECT_EQ(flex.text(), std::string(18, 'a') + "bc");
}

TEST(StringOps, AppendNumbersInTheDefaultFormat) {
  // Six significant digits are kept and trailing zeros dropped, as with %g, but the exponent has
  // at least three digits: 1e6 gives "1e+006", not "1e+06".
  const struct {
    double x;
    const char* text;
  } doubles[] = {{0.1, "0.1"}, {1e6, "1e+006"}, {-2.5, "-2.5"}, {1.0 / 3.0, "0.333333"}, {0.00001, "1e-005"}};
  for (const auto& row : doubles) {
    rf::frstring s("v=");
    s += row.x;
    EXPECT_EQ(std::string(s.text()), std::string("v=") + row.text);
  }
  // Integers go through the same six-digit format, so large ones lose digits: 100000 has six and
  // stays plain, while 1234567 has seven and becomes 1.23457e+006.
  const struct {
    int n;
    const char* text;
  } ints[] = {{42, "42"}, {100000, "100000"}, {1000000, "1e+006"}, {1234567, "1.23457e+006"}, {-7, "-7"}, {0, "0"}};
  for (const auto& row : ints) {
    rf::frstring s("n=");
    s += row.n;
    EXPECT_EQ(std::string(s.text()), std::string("n=") + row.text);
  }
  // Unlike the appends above, format_double replaces what the string held.
  rf::frstring s("old");
  EXPECT_STREQ(rf::format_double(s, 1234567.0).text(), "1.23457e+006");
  EXPECT_STREQ(rf::double_text(3.0).text(), "3");
  rf::flexstring flex;
  // Assigning a number uses the same format. The result has 13 characters, below the 20 that need
  // a heap block.
  flex = -1.234567e-300;
  EXPECT_STREQ(flex.text(), "-1.23457e-300");
  EXPECT_EQ(flex.heap_block(), nullptr);
}

// A number taken off the front of a text, and what the text keeps.
template <typename T>
struct taken {
  const char* text;
  T value;
  const char* rest;
};

// Runs each row through the extraction operator and checks both the value and the remaining text.
// The value starts at -7, which no row expects, so a row expecting 0 proves that a failed
// extraction stores 0 rather than leaving the variable alone.
template <typename T, std::size_t N>
void expect_taken(const taken<T> (&rows)[N]) {
  for (const auto& row : rows) {
    rf::frstring t(row.text);
    T value = -7;
    t >> value;
    EXPECT_EQ(value, row.value) << row.text;
    EXPECT_STREQ(t.text(), row.rest) << row.text;
  }
}

TEST(StringOps, TakeCharactersAndNumbersFromTheFront) {
  rf::frstring s("ab");
  char c = '?';
  s >> c;
  EXPECT_EQ(c, 'a');
  EXPECT_STREQ(s.text(), "b");
  // The first extraction takes the b; the second finds an empty text and stores NUL instead of
  // keeping the old character.
  s >> c >> c;
  EXPECT_EQ(c, '\0');
  EXPECT_STREQ(s.text(), "");

  // Blanks before a number are consumed with it and blanks behind it stay, as in "  -1e3 x"
  // leaving " x". Without a number even the leading blanks stay.
  const taken<double> doubles[] = {
      {"3.5abc", 3.5, "abc"},
      {"42", 42, ""},
      {"  -1e3 x", -1000, " x"},
      {"abc", 0, "abc"},        // no number: the text stays
      {" -x", 0, " -x"},
      {"1e999x", DBL_MAX, "x"},  // out of range: the limit, consumed
  };
  expect_taken(doubles);
  const taken<int> ints[] = {
      {" 7 rest", 7, " rest"}, {"+5", 5, ""},   {"-12abc", -12, "abc"},
      {"x1", 0, "x1"},         {"", 0, ""},     {"99999999999x", INT_MAX, "x"},
      {"-99999999999", INT_MIN, ""},
  };
  expect_taken(ints);
  // The first extraction leaves " 2.5", and the second skips that blank, so extractions can be
  // chained.
  rf::frstring pair("1.5 2.5");
  double a = 0, b = 0;
  pair >> a >> b;
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.5);
  EXPECT_STREQ(pair.text(), "");
}

TEST(StringOps, HexDigitsAndBytes) {
  const char digits[] = "0123456789ABCDEF";
  for (int v = 0; v < 16; ++v) EXPECT_EQ(rf::hex_digit(v).text()[0], digits[v]) << v;
  const struct {
    int b;
    const char* text;
  } bytes[] = {{0x00, "00"}, {0x7F, "7F"}, {0xA5, "A5"}, {0xFF, "FF"}, {0x0C, "0C"}};
  for (const auto& row : bytes) EXPECT_STREQ(rf::hex_byte(row.b).text(), row.text);
}

// The text has a fixed layout of 21 characters: a minus or blank, the leading digit, a point, 13
// fraction digits, a letter pair or e with sign, and three hexadecimal exponent digits. For -2.5 =
// -1.25 * 2^1 the fraction .25 is hexadecimal .4 and the exponent +001. Zeros and subnormals have
// leading digit 0 and "e 000"; infinities and NaNs have "nn7FF".
TEST(StringOps, HexTextTable) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    const char* text;
  } rows[] = {
      {1.0, " 1.0000000000000e+000"},
      {-2.5, "-1.4000000000000e+001"},
      {3.0, " 1.8000000000000e+001"},
      {1024.0, " 1.0000000000000e+00A"},
      {0.5, " 1.0000000000000e-001"},
      {0.0, " 0.0000000000000e 000"},
      {-0.0, "-0.0000000000000e 000"},
      {from_bits(1), " 0.0000000000001e 000"},           // smallest subnormal
      {from_bits(0x000FFFFFFFFFFFFF), " 0.FFFFFFFFFFFFFe 000"},  // largest subnormal
      {DBL_MIN, " 1.0000000000000e-3FE"},
      {DBL_MAX, " 1.FFFFFFFFFFFFFe+3FF"},
      {inf, " 1.0000000000000nn7FF"},
      {-inf, "-1.0000000000000nn7FF"},
      {from_bits(0x7FF8000000000000), " 1.8000000000000nn7FF"},  // quiet NaN
      {from_bits(0x0123456789ABCDEF), " 1.3456789ABCDEFe-3ED"},
  };
  for (const auto& row : rows) {
    rf::frstring text = rf::hex_text(row.x);
    EXPECT_STREQ(text.text(), row.text) << std::hexfloat << row.x;
    EXPECT_EQ(text.length(), 21);
  }
}

// Valid for 0 to 9 and upper-case A to F only; other characters give a meaningless number.
int hex_value(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The bits back from a hexadecimal text, read independently of the writer.
std::uint64_t bits_of_hex_text(const std::string& t) {
  std::uint64_t bits = t[0] == '-' ? std::uint64_t{1} << 63 : 0;
  std::uint64_t fraction = 0;
  // Positions 3 to 15 hold 13 digits of 4 bits each, which fill exactly the 52 fraction bits and
  // cannot run into the exponent.
  for (int i = 3; i < 16; ++i) fraction = fraction * 16 + static_cast<std::uint64_t>(hex_value(t[i]));
  std::uint64_t biased = 0;
  const std::string exponent = t.substr(16);
  // Position 16 starts the five exponent characters. "e 000" leaves the biased exponent at 0, for
  // zeros and subnormals, and differs from "e+000", the exponent of 1.0, which becomes 1023.
  if (exponent == "nn7FF") {
    biased = 2047;
  } else if (exponent != "e 000") {
    int e = hex_value(t[18]) * 256 + hex_value(t[19]) * 16 + hex_value(t[20]);
    biased = static_cast<std::uint64_t>((t[17] == '-' ? -e : e) + 1023);
  }
  return bits | (biased << 52) | fraction;
}

// Random bit patterns survive the hexadecimal text, whose digits agree
// with the C library's %a.
TEST(StringOps, HexTextRoundTrip) {
  std::mt19937_64 random(622);
  // Purely random bits would hardly ever have an exponent field of all zeros or all ones, so a
  // quarter of the patterns is forced into each of these groups and the other half stays as drawn.
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    if (i % 4 == 1) bits &= 0x800FFFFFFFFFFFFF;  // zeros and subnormals
    if (i % 4 == 2) bits |= 0x7FF0000000000000;  // infinities and NaNs
    const double x = from_bits(bits);
    const std::string text = rf::hex_text(x).text();
    // The length is asserted before decoding because the decoder indexes fixed positions up to 20.
    ASSERT_EQ(text.size(), 21u);
    ASSERT_EQ(bits_of_hex_text(text), bits) << text;
    if (std::isfinite(x)) {
      char printed[64];
      // Taking the absolute value removes the sign, so the digits start right behind the two
      // characters "0X". The 15 compared characters are the leading digit, the point and the 13
      // fraction digits.
      std::snprintf(printed, sizeof printed, "%.13A", std::fabs(x));  // 0X1.<13 digits>P...
      ASSERT_EQ(text.substr(1, 15), std::string(printed + 2, 15)) << printed;
      if (x != 0 && std::fpclassify(x) == FP_NORMAL) {
        // Joins the sign and the exponent digits into a text such as "+0x00A", which std::stoi
        // reads in base 16 as 10, the binary exponent of 1024. Subnormals are left out because
        // their text carries no exponent.
        ASSERT_EQ(std::ilogb(x), std::stoi(text.substr(17, 1) + "0x" + text.substr(18), nullptr, 16))
            << text;
      }
    }
  }
}

// Here a leading blank already makes the value 0, unlike the extraction operator, which skips
// blanks. One sign is accepted, reading stops at the first non-digit, and values outside the int
// range end at its nearer limit.
TEST(StringOps, IntValue) {
  const struct {
    const char* text;
    int value;
  } rows[] = {
      {"+5", 5},
      {"-12abc", -12},
      {"abc", 0},
      {" 5", 0},
      {"-", 0},
      {"", 0},
      {"+-5", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999", INT_MAX},
  };
  for (const auto& row : rows) EXPECT_EQ(rf::int_value(rf::frstring(row.text)), row.value) << row.text;

  // Sums are limited in the same way as single values: INT_MAX + 1 stays INT_MAX, and INT_MIN
  // twice stays INT_MIN, in either order of arguments.
  rf::frstring four("4"), minusTen("-10"), huge("2147483647"), least("-2147483648");
  EXPECT_EQ(rf::value_sum(3, four), 7);
  EXPECT_EQ(rf::value_sum(four, 3), 7);
  EXPECT_EQ(rf::value_sum(four, minusTen), -6);
  EXPECT_EQ(rf::value_sum(huge, 1), INT_MAX);
  EXPECT_EQ(rf::value_sum(1, huge), INT_MAX);
  EXPECT_EQ(rf::value_sum(least, least), INT_MIN);
}

// The scan starts at pos, passes over anything before the first number, and leaves pos one beyond
// the character that ended it. In "x=-12.5;y" the semicolon at index 7 ends the number, so pos
// becomes 8. At the end of the text pos is the length. Whole numbers beyond the int range give the
// nearer limit.
TEST(StringOps, NumberAtTable) {
  const struct {
    const char* text;
    int pos;
    long double value;
    int end;
  } rows[] = {
      {"x=-12.5;y", 0, -12.5L, 8},
      {".5", 0, 0.5L, 2},
      {"abc", 0, 0, 3},
      {"12", 0, 12, 2},           // the end of the text ends the digits
      {"a 1 b", 0, 1, 4},
      {"a 1 b 2.25 c", 4, 2.25L, 11},
      {"7", -5, 7, 1},            // a negative position counts as 0
      {"7", 99, 0, 1},            // beyond the text: at the length
      {"-.75x", 0, -0.75L, 5},
      {"99999999999", 0, INT_MAX, 11},
      {"-99999999999", 0, -2147483648.0L, 12},
      {"3.", 0, 3, 2},
  };
  for (const auto& row : rows) {
    int pos = row.pos;
    long double value = rf::number_at(rf::frstring(row.text), pos);
    EXPECT_EQ(value, row.value) << row.text;
    EXPECT_EQ(pos, row.end) << row.text;
  }
}

// Decimal texts against MPFR's reading of the same digits: the scanner's
// two roundings stay within two units of the extended format.
TEST(StringOps, NumberAtAgreesWithMpfr) {
  std::mt19937 random(140);
  mpfr_t exact, got, diff;
  // With 256 bits of precision MPFR's own rounding is negligible beside the tolerance. The
  // argument list is variadic and ends at a null pointer, which needs the cast to be passed with
  // pointer type.
  mpfr_inits2(256, exact, got, diff, static_cast<mpfr_ptr>(nullptr));
  for (int i = 0; i < 5000; ++i) {
    std::string digits = random() % 2 ? "-" : "";
    // At most nine whole digits stay below INT_MAX, so the limiting of large whole parts does not
    // enter this comparison.
    int whole = static_cast<int>(random() % 10), fraction = static_cast<int>(random() % 25);
    for (int k = 0; k < whole; ++k) digits += static_cast<char>('0' + random() % 10);
    digits += '.';
    for (int k = 0; k < fraction; ++k) digits += static_cast<char>('0' + random() % 10);
    // A lone point, with or without a minus, would be no number, so it gets one digit.
    if (whole == 0 && fraction == 0) digits += '0';
    // The semicolon ends the number and is passed over as well, so pos must equal the full text
    // size.
    const std::string text = "v=" + digits + ";";
    int pos = 0;
    long double value = rf::number_at(rf::frstring(text.c_str()), pos);
    ASSERT_EQ(pos, static_cast<int>(text.size())) << text;
    // The scanner passes over fraction digits beyond the eighteenth.
    std::string kept = digits.substr(0, digits.find('.') + 1 + std::min(fraction, 18));
    if (kept.back() == '.' || kept == "-.") kept += '0';
    mpfr_set_str(exact, kept.c_str(), 10, MPFR_RNDN);
    mpfr_set_ld(got, value, MPFR_RNDN);
    mpfr_sub(diff, got, exact, MPFR_RNDN);
    mpfr_abs(diff, diff, MPFR_RNDN);
    // Two units in the last place of a 64-bit significand, at least one
    // unit of the smallest fraction step.
    mpfr_t bound;
    mpfr_init2(bound, 256);
    mpfr_abs(bound, exact, MPFR_RNDN);
    // The scaling by 2^-62 equals two units for a power of two and is wider for values between
    // powers. For 8 it gives 2^-59, and one unit there is 2^-60.
    mpfr_mul_2si(bound, bound, -62, MPFR_RNDN);
    mpfr_t floor;
    mpfr_init2(floor, 256);
    // When the exact value is 0 the relative bound is 0 too, so this absolute minimum takes over.
    mpfr_set_d(floor, 0x1p-120, MPFR_RNDN);
    mpfr_max(bound, bound, floor, MPFR_RNDN);
    ASSERT_LE(mpfr_cmp(diff, bound), 0) << text;
    mpfr_clears(bound, floor, static_cast<mpfr_ptr>(nullptr));
  }
  mpfr_clears(exact, got, diff, static_cast<mpfr_ptr>(nullptr));
}

TEST(StringOps, WritesTheTextUnchanged) {
  std::ostringstream out;
  // Writing a colstring puts out its characters only; the two numbers given with it do not reach
  // the stream.
  out << rf::frstring("a \"b\"\n") << rf::colstring(1, 2, "c");
  EXPECT_EQ(out.str(), "a \"b\"\nc");
}

}  // namespace
