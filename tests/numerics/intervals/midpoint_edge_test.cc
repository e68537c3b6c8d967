// Midpoints of intervals whose ends are so large that their sum leaves the
// doubles, under every rounding direction left in force before the call: a
// directed rounding turns that overflow into the largest double instead of
// infinity, and the halved sum must still be a point of the interval.
#include "numerics/intervals/interval.h"

#include <gtest/gtest.h>
#include <gmpxx.h>

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "tests/numerics/intervals/oracle.h"

namespace {

using rigo::Interval;
using rigo::rounding::DoubleRounding;

struct Direction {
  const char* name;
  void (*set)();
};

void setTowardZero() { std::fesetround(FE_TOWARDZERO); }

const Direction directions[] = {
    {"nearest", DoubleRounding::setNearest},
    {"downward", DoubleRounding::setDownward},
    {"upward", DoubleRounding::setUpward},
    {"toward zero", setTowardZero},
};

const Interval cases[] = {
    Interval(DBL_MAX, DBL_MAX),
    Interval(-DBL_MAX, -DBL_MAX),
    Interval(1.5e308, 1.6e308),
    Interval(-1.6e308, -1.5e308),
    Interval(DBL_MAX / 2, std::nextafter(DBL_MAX / 2, DBL_MAX)),
    Interval(-std::nextafter(DBL_MAX / 2, DBL_MAX), -DBL_MAX / 2),
    Interval(1e-300, DBL_MAX),
    Interval(-DBL_MAX, DBL_MAX),
    Interval(0x1p-1074, 0x1p-1073),
    Interval(1, 2),
};

bool holds(const Interval& x, double c) { return x.left() <= c && c <= x.right(); }

TEST(MidpointEdge, MidIsAPointOfTheInterval) {
  for (const Direction& d : directions) {
    for (const Interval& x : cases) {
      d.set();
      const Interval m = x.mid();
      DoubleRounding::setNearest();
      EXPECT_EQ(m.left(), m.right()) << d.name << " " << oracle::show(x);
      EXPECT_TRUE(holds(x, m.left())) << d.name << " " << oracle::show(x) << " mid " << m.left();
    }
  }
}

TEST(MidpointEdge, SplitCentreLiesInsideAndRemainderCoversTheInterval) {
  for (const Direction& d : directions) {
    for (const Interval& x : cases) {
      d.set();
      Interval c, rem;
      x.split(c, rem);
      Interval c2;
      double radius;
      split(x, c2, radius);
      DoubleRounding::setNearest();
      EXPECT_TRUE(holds(x, c.left())) << d.name << " " << oracle::show(x) << " centre " << c.left();
      EXPECT_EQ(c2.left(), c.left());
      const mpq_class centre(c.left());
      EXPECT_LE(centre + mpq_class(rem.left()), mpq_class(x.left())) << d.name << " " << oracle::show(x);
      EXPECT_GE(centre + mpq_class(rem.right()), mpq_class(x.right())) << d.name << " " << oracle::show(x);
      EXPECT_LE(centre - mpq_class(radius), mpq_class(x.left())) << d.name << " " << oracle::show(x);
      EXPECT_GE(centre + mpq_class(radius), mpq_class(x.right())) << d.name << " " << oracle::show(x);
    }
  }
}

}  // namespace
