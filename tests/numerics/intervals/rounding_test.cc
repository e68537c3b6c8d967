/*
 * Checks that a chosen rounding direction governs division and persists, and that a scoped guard
 * switches to nearest and then restores it.
 */
#include "numerics/intervals/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using rigo::rounding::DoubleRounding;
using rigo::rounding::NearestGuard;

namespace {

double divide(double a, double b) {
  // Without the barriers the compiler could fold 1.0 / 3.0 or move the division across a direction
  // change.
  rigo::rounding::barrier(a, b);
  double q = a / b;
  rigo::rounding::barrier(q);
  return q;
}

TEST(Rounding, DirectionsChangeQuotientsAndStay) {
  DoubleRounding::setDownward();
  double down = divide(1.0, 3.0);
  EXPECT_EQ(DoubleRounding::current(), FE_DOWNWARD);
  DoubleRounding::setUpward();
  double up = divide(1.0, 3.0);
  EXPECT_EQ(DoubleRounding::current(), FE_UPWARD);
  EXPECT_LT(down, up);
  // 1/3 is no double, so its two directed roundings are neighbours.
  EXPECT_EQ(std::nextafter(down, 1.0), up);
  DoubleRounding::setNearest();
}

TEST(Rounding, NearestGuardConvertsDecimalsAndRestores) {
  std::fesetround(FE_DOWNWARD);  // glibc's conversions follow the x87 unit
  DoubleRounding::setDownward();
  {
    NearestGuard guard;
    EXPECT_EQ(DoubleRounding::current(), FE_TONEAREST);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    char text[32];
    // -0.25 is an exact tie: nearest-even prints -0.2, downward would print -0.3.
    std::snprintf(text, sizeof text, "%.1f", -0.25);
    EXPECT_STREQ(text, "-0.2");
    EXPECT_EQ(std::strtod("0.1", nullptr), 0.1);
  }
  EXPECT_EQ(DoubleRounding::current(), FE_DOWNWARD);
  EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
  std::fesetround(FE_TONEAREST);
}

}  // namespace
