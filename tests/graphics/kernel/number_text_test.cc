#include "graphics/kernel/number_text.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numerics/intervals/rounding.h"

namespace rf = rigo::fenra;

namespace {

// C's %g text of x with the given precision, from MPFR's own formatter.
std::string mpfr_g_text(double x, int precision) {
  mpfr_t m;
  mpfr_init2(m, 53);
  mpfr_set_d(m, x, MPFR_RNDN);
  char buffer[128];
  mpfr_snprintf(buffer, sizeof buffer, "%.*Rg", precision, m);
  mpfr_clear(m);
  return buffer;
}

// The exponent of a %g text padded to three digits.
std::string three_digit_exponent(std::string text) {
  std::size_t e = text.find('e');
  if (e != std::string::npos) {
    while (text.size() - (e + 2) < 3) text.insert(e + 2, "0");
  }
  return text;
}

TEST(NumberText, DefaultFormatTable) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    const char* text;
  } rows[] = {
      {1234567.0, "1.23457e+006"}, {0.00001, "1e-005"},  {3.0, "3"},
      {-2.5, "-2.5"},              {0.1, "0.1"},         {1e6, "1e+006"},
      {100000.0, "100000"},        {999999.0, "999999"}, {999999.5, "1e+006"},
      {0.0001, "0.0001"},          {1e100, "1e+100"},    {-1e-300, "-1e-300"},
      {0.0, "0"},                  {-0.0, "-0"},         {5e-324, "4.94066e-324"},
      {1.0 / 3.0, "0.333333"},     {inf, "inf"},         {-inf, "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& row : rows) EXPECT_EQ(rf::number_text(row.x), row.text) << row.x;
}

TEST(NumberText, PrecisionFollowsC) {
  EXPECT_EQ(rf::number_text(1.0 / 3.0, 3), "0.333");
  EXPECT_EQ(rf::number_text(1234567.0, 10), "1234567");
  EXPECT_EQ(rf::number_text(2.5, 0), "2");  // 0 counts as 1
  EXPECT_EQ(rf::number_text(1234567.0, -4), "1.23457e+006");
  EXPECT_EQ(rf::number_text(0.1, 17), "0.10000000000000001");
}

// Random doubles over the whole range against MPFR's %g, every precision
// up to 17.
TEST(NumberText, AgreesWithMpfr) {
  std::mt19937_64 random(20240622);
  for (int i = 0; i < 20000; ++i) {
    double x;
    do {
      std::uint64_t bits = random();
      std::memcpy(&x, &bits, sizeof x);
    } while (!std::isfinite(x));
    if (i % 2) x = std::ldexp(std::fmod(x, 1.0), static_cast<int>(random() % 80) - 40);
    int precision = 1 + static_cast<int>(random() % 17);
    ASSERT_EQ(rf::number_text(x, precision), three_digit_exponent(mpfr_g_text(x, precision)))
        << std::hexfloat << x << " precision " << precision;
  }
}

// Digits are rounded to nearest, not in the direction the interval code
// left in force; the direction comes back afterwards.
TEST(NumberText, RoundsToNearestUnderDirectedRounding) {
  using rigo::rounding::DoubleRounding;
  std::fesetround(FE_UPWARD);
  DoubleRounding::setUpward();
  std::string up = rf::number_text(2.0000001);
  int afterUp = DoubleRounding::current();
  std::fesetround(FE_DOWNWARD);
  DoubleRounding::setDownward();
  std::string down = rf::number_text(1.9999999);
  int afterDown = DoubleRounding::current();
  std::fesetround(FE_TONEAREST);
  DoubleRounding::setNearest();
  EXPECT_EQ(up, "2");
  EXPECT_EQ(down, "2");
  EXPECT_EQ(afterUp, FE_UPWARD);
  EXPECT_EQ(afterDown, FE_DOWNWARD);
}

}  // namespace
