#include "dynsys/growth_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flow_oracle.h"
#include "numerics/intervals/interval.h"

using flowtest::Real;
using rigo::Interval;
using rigo::dynsys::growthBound;

// G(c, l) = [-b, b] with b >= c (e^(hl) - 1) / l (c h for l = 0), the
// exact value from 256-bit reals at the right end of h, and not much more.
TEST(GrowthBound, ContainsTheExactBoundOfTheInhomogeneousLinearEquation) {
  struct Case {
    double c, l;
    Interval h;
    double slack = 1e-12;  // relative width allowed above the exact bound
  };
  const Case cases[] = {
      {1.0, 0.0, Interval(0.125)},      {3.0, 0.0, Interval(-0.5, 0.25)}, {3.0, 2.0, Interval(0.1)},
      {0.5, -4.0, Interval(1.0 / 64)},  {7.25, 0.75, Interval(0.0, 0.25)}, {1e-3, -1e3, Interval(0.01)},
      {2.0, 1e-8, Interval(0.125), 1e-6},  // e^(hl) - 1 loses digits
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "c=" << k.c << " l=" << k.l << " h=[" << k.h.left() << "," << k.h.right() << "]");
    const Interval g = growthBound(k.c, k.l, k.h);
    EXPECT_EQ(g.left(), -g.right());
    Real b;
    if (k.l == 0) {
      b = Real(k.c) * Real(std::max(std::fabs(k.h.left()), std::fabs(k.h.right())));
    } else {
      b = Real(k.c) * (exp(Real(k.h.right()) * Real(k.l)) - Real(1)) / Real(k.l);
    }
    EXPECT_TRUE(flowtest::contains(g, b)) << g.right() << " below " << b.text();
    EXPECT_LE(g.right(), mpfr_get_d(b.get(), MPFR_RNDU) * (1 + k.slack)) << "for " << b.text();
  }
  const Interval zero = growthBound(0.0, 1.5, Interval(0.25));
  EXPECT_EQ(zero.left(), 0.0);
  EXPECT_EQ(zero.right(), 0.0);
}

// Steps of either sign: times before 0 take the backward bound lBackward
// over |t|, times after it l; each bound is that of the longest time on its
// side, and forward steps give the one-sided forms exactly.
TEST(GrowthBound, TwoSidedFormsTakeEachSideOfTheStepWithItsOwnBound) {
  using rigo::dynsys::exponentialBound;
  struct Case {
    double c, l, lBackward;
    Interval h;
  };
  const Case cases[] = {
      {1.0, -2.0, 2.5, Interval(-0.25)},          {2.0, 1.0, 3.0, Interval(-0.125, 0.25)},
      {2.0, 3.0, 1.0, Interval(-0.25, 0.125)},    {0.5, 0.0, 0.0, Interval(-0.5, 0.0)},
      {1.5, 0.75, -1.0, Interval(-1.0, -0.5)},
  };
  // The exact b and exponential bound of one side: time t >= 0, bound m.
  const auto side = [](double c, double m, double t, Real& b, Real& e) {
    b = m == 0 ? Real(c) * Real(t) : Real(c) * (exp(Real(t) * Real(m)) - Real(1)) / Real(m);
    e = exp(Real(t) * Real(m));
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "h=[" << k.h.left() << "," << k.h.right() << "]");
    const Interval g = growthBound(k.c, k.l, k.lBackward, k.h);
    const Interval E = exponentialBound(k.l, k.lBackward, k.h);
    EXPECT_EQ(g.left(), -g.right());
    Real b, e;
    side(k.c, k.lBackward, -k.h.left(), b, e);
    EXPECT_TRUE(flowtest::contains(g, b)) << b.text();
    EXPECT_LE(mpfr_cmp_d(e.get(), E.right()), 0) << e.text();
    EXPECT_GE(E.right(), 1.0);  // time 0
    if (k.h.right() > 0) {
      side(k.c, k.l, k.h.right(), b, e);
      EXPECT_TRUE(flowtest::contains(g, b)) << b.text();
      EXPECT_LE(mpfr_cmp_d(e.get(), E.right()), 0) << e.text();
    }
  }
  for (const Interval& h : {Interval(0.125), Interval(0.0, 0.25)}) {
    const Interval one = growthBound(3.0, 2.0, h), two = growthBound(3.0, 2.0, -5.0, h);
    EXPECT_EQ(one.left(), two.left());
    EXPECT_EQ(one.right(), two.right());
    const Interval e1 = exp(Interval(0.0, 1.0) * h * 2.0), e2 = exponentialBound(2.0, -5.0, h);
    EXPECT_EQ(e1.left(), e2.left());
    EXPECT_EQ(e1.right(), e2.right());
  }
}
