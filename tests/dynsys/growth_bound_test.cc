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
