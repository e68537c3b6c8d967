// The element helpers of the vector library. The square of an interval is
// computed inline; it must be bit for bit the integer power pow(x, 2) that
// it replaces (zeros with their signs, infinities, overflow, subnormals and
// NaN ends included), leave upward rounding in force as pow does, and
// contain the exact square.
#include "numerics/linalg/scalar.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "exact_oracle.h"
#include "numerics/intervals/interval_exp.h"

namespace {

using rigo::Interval;
using rigo::rounding::DoubleRounding;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ScalarHelpers, IntervalSquareIsThePowerTwoBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> ends = {0.0,     -0.0,     4.9e-324, -4.9e-324, DBL_MIN, -DBL_MIN,   1.0,      -1.0,
                              3.0,     -3.0,     0.1,      -0.1,      1e200,   -1e200,     DBL_MAX,  -DBL_MAX,
                              INFINITY, -INFINITY, nan,     -nan,      1.5e-162, -1.5e-162};
  oracle::Inputs in(7);
  for (int i = 0; i < 40; ++i) ends.push_back(in.number());
  const int directions[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  int n = 0;
  for (double a : ends) {
    for (double b : ends) {
      const Interval x(a, b);
      std::fesetround(directions[n++ % 4]);
      const Interval want = rigo::intervals::pow(x, 2);
      std::fesetround(directions[n % 4]);
      const Interval got = linalg_detail::square(x);
      ASSERT_EQ(DoubleRounding::current(), FE_UPWARD);
      ASSERT_TRUE(sameBits(got.left(), want.left()) && sameBits(got.right(), want.right()))
          << std::hexfloat << "[" << a << ", " << b << "]: [" << got.left() << ", " << got.right() << "] for ["
          << want.left() << ", " << want.right() << "]";
    }
  }
  DoubleRounding::setNearest();
}

TEST(ScalarHelpers, IntervalSquareContainsTheExactSquares) {
  oracle::Inputs in(11);
  for (int trial = 0; trial < 2000; ++trial) {
    double a = in.number(), b = in.number();
    if (a > b) std::swap(a, b);
    const Interval s = linalg_detail::square(Interval(a, b));
    const mpq_class qa = oracle::q(a), qb = oracle::q(b);
    const mpq_class hi = std::max(qa * qa, qb * qb);
    const mpq_class lo = a <= 0 && b >= 0 ? mpq_class(0) : std::min(qa * qa, qb * qb);
    EXPECT_TRUE(oracle::q(s.left()) <= lo && hi <= oracle::q(s.right())) << a << " " << b;
  }
  DoubleRounding::setNearest();
}

}  // namespace
