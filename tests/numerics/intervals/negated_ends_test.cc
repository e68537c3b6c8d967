// Left ends taken by negation under upward rounding are bit for bit the
// ends that switching to downward rounding gives: zeros with their signs,
// infinities, overflow, subnormals and the sign bits of NaNs included. The
// references here switch the direction before every end, as the interval
// tables state them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "numerics/intervals/interval.h"
#include "tests/numerics/intervals/oracle.h"

namespace {

using rigo::Interval;
using rigo::rounding::DoubleRounding;
namespace rounding = rigo::rounding;

// Compares the results of operations that stay in upward rounding with references that switch the
// direction before each end, and demands equal bit patterns. The identity behind this is that
// rounding x down equals negating the upward rounding of -x. Single operations come first, then
// whole intervals whose references spell out the sign tables, then roots and integer powers. The
// tests share the rounding direction with the code they test, so they set it before the calls and
// return to nearest at the end.
std::uint64_t bits(double x) {
  std::uint64_t u;
  // Comparing the doubles with == would call both zeros equal and a NaN unequal to itself; the
  // copied bits tell them all apart.
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// Negation flips only the sign bit, so the operands include quiet NaNs of both signs.
double negativeNaN() { return -std::numeric_limits<double>::quiet_NaN(); }

// Values at the edges of every case of the identity, and random ones.
std::vector<double> operands(oracle::Sampler& s, int randomCount) {
  const double specials[] = {0.0,   -0.0,  4.9e-324, -4.9e-324, DBL_MIN, -DBL_MIN, 1.0,    -1.0,
                             3.0,   -3.0,  0.1,      -0.1,      DBL_MAX, -DBL_MAX, INFINITY, -INFINITY,
                             NAN,   negativeNaN(),   std::numeric_limits<double>::signaling_NaN()};
  std::vector<double> v(std::begin(specials), std::end(specials));
  // The exponents run from that of the smallest subnormal to that of the largest double.
  for (int i = 0; i < randomCount; ++i) v.push_back(s.magnitude(-1074, 1023));
  return v;
}

// The downward rounding of op(a, b) by switching there.
double switched(double (*op)(double, double), double a, double b) {
  DoubleRounding::setDownward();
  const double r = op(a, b);
  // Upward is the state the rest of the code works in, so the helper does not leave its own
  // direction behind.
  DoubleRounding::setUpward();
  return r;
}

TEST(NegatedEnds, DownwardOperationsAreTheSwitchedOnesBitForBit) {
  oracle::Sampler s(26);
  // With 19 special values and 60 random ones this makes 79 * 79 pairs for each operation. The
  // sampler has a fixed seed, so a failing pair comes back on the next run.
  const std::vector<double> v = operands(s, 60);
  struct Op {
    const char* name;
    double (*negated)(double, double);
    double (*plain)(double, double);
  };
  const Op ops[] = {{"+", rounding::addDownward, rounding::add},
                    {"-", rounding::subDownward, rounding::sub},
                    {"*", rounding::mulDownward, rounding::mul},
                    {"/", rounding::divDownward, rounding::div}};
  for (const Op& op : ops) {
    for (double a : v) {
      for (double b : v) {
        // The negated forms take upward rounding as given, so it is set before each call.
        DoubleRounding::keepUpward();
        const double got = op.negated(a, b);
        // This has to be read before the reference is computed, because the reference switches the
        // direction itself.
        ASSERT_EQ(DoubleRounding::current(), FE_UPWARD) << op.name;
        const double want = switched(op.plain, a, b);
        ASSERT_EQ(bits(got), bits(want)) << std::hexfloat << a << " " << op.name << " " << b;
      }
    }
  }
  DoubleRounding::setNearest();
}

TEST(NegatedEnds, KeepUpwardSetsUpwardFromEveryDirection) {
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    // The direction is changed through the standard library here, so keepUpward also has to cope
    // with one that was not set through its own class.
    std::fesetround(mode);
    DoubleRounding::keepUpward();
    EXPECT_EQ(DoubleRounding::current(), FE_UPWARD) << mode;
    double one = 1.0, three = 3.0;
    rounding::barrier(one, three);
    // The quotient shows that arithmetic really runs upward, not just that the mode is reported
    // so; nearest would give 0.3333333333333333.
    EXPECT_EQ(one / three, 0.33333333333333337) << mode;
  }
  std::fesetround(FE_TONEAREST);
}

// [down(p q), up(s t)] by switching.
Interval switchedEnds(double (*op)(double, double), double p, double q, double s, double t) {
  DoubleRounding::setDownward();
  const double l = op(p, q);
  DoubleRounding::setUpward();
  return Interval(l, op(s, t));
}

// The interval product by its table of sign cases, ends switched.
Interval switchedProduct(const Interval& a, const Interval& b) {
  const double al = a.left(), ar = a.right(), bl = b.left(), br = b.right();
  const auto m = rounding::mul;
  // A zero first factor is returned as it is, signs included, while a zero second factor gives
  // plus zeros. Both tests come before the sign cases, since an infinite end times zero would be
  // NaN.
  if (al == 0 && ar == 0) return a;
  if (bl == 0 && br == 0) return Interval(0.0, 0.0);
  if (al >= 0) {
    if (bl >= 0) return switchedEnds(m, al, bl, ar, br);
    // For [1, 2] * [-4, -3] the left end is 2 * -4 = -8 and the right end 1 * -3 = -3.
    if (br <= 0) return switchedEnds(m, ar, bl, al, br);
    return switchedEnds(m, ar, bl, ar, br);
  }
  if (ar <= 0) {
    if (bl >= 0) return switchedEnds(m, al, br, ar, bl);
    if (br <= 0) return switchedEnds(m, ar, br, al, bl);
    return switchedEnds(m, al, br, al, bl);
  }
  if (bl >= 0) return switchedEnds(m, al, br, ar, br);
  if (br <= 0) return switchedEnds(m, ar, bl, al, bl);
  DoubleRounding::setDownward();
  // Only when both factors straddle zero are two candidates needed for each end. For [-5, 2] *
  // [-3, 4] the left end is the smaller of -20 and -6, the right end the larger of 15 and 8.
  const double l = std::min(m(al, br), m(ar, bl));
  DoubleRounding::setUpward();
  return Interval(l, std::max(m(al, bl), m(ar, br)));
}

// The interval quotient by its table; b does not contain 0.
Interval switchedQuotient(const Interval& a, const Interval& b) {
  const double al = a.left(), ar = a.right(), bl = b.left(), br = b.right();
  const auto d = rounding::div;
  if (bl > 0) {
    if (ar <= 0) return switchedEnds(d, al, bl, ar, br);
    if (al >= 0) return switchedEnds(d, al, br, ar, bl);
    // A dividend that straddles zero is divided by the divisor end nearer to zero on both sides:
    // [-1, 2] / [4, 8] gives -1 / 4 = -0.25 and 2 / 4 = 0.5.
    return switchedEnds(d, al, bl, ar, bl);
  }
  if (ar <= 0) return switchedEnds(d, ar, bl, al, br);
  // For [1, 2] / [-2, -1] the left end is 2 / -1 = -2 and the right end 1 / -2 = -0.5.
  if (al >= 0) return switchedEnds(d, ar, br, al, bl);
  return switchedEnds(d, ar, br, al, br);
}

// A failed ASSERT returns from this helper only, so the loops of the caller go on to the next
// pair.
void expectSameBits(const Interval& got, const Interval& want, const char* op, const Interval& a,
                    const Interval& b) {
  ASSERT_TRUE(bits(got.left()) == bits(want.left()) && bits(got.right()) == bits(want.right()))
      << oracle::show(a) << " " << op << " " << oracle::show(b) << ": " << oracle::show(got) << " instead of "
      << oracle::show(want);
}

TEST(NegatedEnds, IntervalArithmeticGivesTheSwitchedEndsBitForBit) {
  oracle::Sampler s(1788);
  const std::vector<double> v = operands(s, 14);
  std::vector<Interval> xs;
  for (double l : v) {
    for (double r : v) {
      // The negated comparison also drops NaNs, for which no order holds. Since -0.0 and 0.0
      // compare equal, zero intervals with every combination of signs remain.
      if (!(l <= r)) continue;  // every ordered pair, points and signed zeros included
      xs.emplace_back(l, r);
    }
  }
  for (const Interval& a : xs) {
    for (const Interval& b : xs) {
      // Each operation starts from another direction, as after exp or log.
      DoubleRounding::setDownward();
      expectSameBits(a + b, switchedEnds(rounding::add, a.left(), b.left(), a.right(), b.right()), "+", a, b);
      DoubleRounding::setNearest();
      // A difference pairs opposite ends: left minus right for the lower end, right minus left for
      // the upper one.
      expectSameBits(a - b, switchedEnds(rounding::sub, a.left(), b.right(), a.right(), b.left()), "-", a, b);
      DoubleRounding::setDownward();
      expectSameBits(a * b, switchedProduct(a, b), "*", a, b);
      // A divisor that contains zero, at an end too, makes the quotient throw.
      if (b.left() > 0 || b.right() < 0) {
        DoubleRounding::setNearest();
        expectSameBits(a / b, switchedQuotient(a, b), "/", a, b);
      }
    }
    for (double d : v) {
      // Zero would throw and NaN has no sign to choose a case by; infinite divisors stay in.
      if (d == 0 || std::isnan(d)) continue;
      DoubleRounding::setDownward();
      // For a negative divisor the right end of the dividend gives the left end of the quotient.
      const Interval want = d > 0 ? switchedEnds(rounding::div, a.left(), d, a.right(), d)
                                  : switchedEnds(rounding::div, a.right(), d, a.left(), d);
      expectSameBits(divide(a, d), want, "divide", a, Interval(d));
    }
  }
  DoubleRounding::setNearest();
}

// x^m by squaring with every product switched to the given direction.
double switchedPower(double x, unsigned m, bool down) {
  down ? DoubleRounding::setDownward() : DoubleRounding::setUpward();
  // The direction holds for all products inside. Callers pass positive bases only, so every
  // rounding error pushes the power the same way.
  const double r = rigo::intervals::powerBySquaring(x, m);
  DoubleRounding::setUpward();
  return r;
}

TEST(NegatedEnds, RootsAndIntegerPowersGiveTheSwitchedEndsBitForBit) {
  oracle::Sampler s(2);
  std::vector<double> v = operands(s, 40);
  // The square of 0x1p-537 is 2^-1074, the smallest subnormal, and that of 0x1.ffffffp+500 needs
  // only 50 bits, so their roots come out exact and must not move in either direction.
  for (double q : {1.0, 2.0, 3.0, 1e150, 0x1p-537, 0x1.ffffffp+500}) v.push_back(q * q);  // exact squares
  for (double a : v) {
    for (double b : v) {
      if (!(a <= b)) continue;
      const Interval x(a, b);
      if (a >= 0) {
        DoubleRounding::setNearest();
        const Interval got = sqrt(x);
        ASSERT_EQ(DoubleRounding::current(), FE_UPWARD);
        DoubleRounding::setDownward();
        const double l = rounding::squareRoot(a);
        DoubleRounding::setUpward();
        expectSameBits(got, Interval(l, rounding::squareRoot(b)), "sqrt", x, x);
      }
      for (int n : {1, 2, 3, 4, 7, -1, -2, -3}) {
        const unsigned m = n < 0 ? -n : n;
        // Even powers work on absolute values: [-3, 2] becomes [0, 3] and its square [0, 9]. Odd
        // powers keep their order and use the ends as they are.
        const Interval y = m % 2 ? x : abs(x);
        // A negative base is raised by its magnitude in the opposite direction and then negated,
        // so -3 cubed as a left end is the upward 27 with a minus sign. A zero end passes through
        // with its sign.
        const double r = y.right() > 0   ? switchedPower(y.right(), m, false)
                         : y.right() < 0 ? -switchedPower(-y.right(), m, true)
                                         : y.right();
        const double l = y.left() > 0   ? switchedPower(y.left(), m, true)
                         : y.left() < 0 ? -switchedPower(-y.left(), m, false)
                                        : y.left();
        if (n > 0) {
          DoubleRounding::setDownward();
          expectSameBits(pow(x, n), Interval(l, r), "^", x, Interval(n));
        } else if (l > 0 || r < 0) {
          DoubleRounding::setDownward();
          const Interval p = pow(x, n);
          expectSameBits(p, Interval(1.0) / Interval(l, r), "^", x, Interval(n));
        }
      }
    }
  }
  DoubleRounding::setNearest();
}

}  // namespace
