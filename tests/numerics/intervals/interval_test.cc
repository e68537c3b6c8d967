// Arithmetic, access, splitting and errors of the interval class.
#include "numerics/intervals/interval.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cfenv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tests/numerics/intervals/oracle.h"

namespace {

using rigo::Interval;
using rigo::intervals::IntervalError;
using rigo::rounding::DoubleRounding;

// Checks interval arithmetic, end access, splitting and errors against ends that are known
// beforehand. Small integers and powers of two give exact ends to compare directly. Where the
// exact result is no double, a test asks for neighbouring doubles or for an enclosure of the exact
// rational value. The tests share the floating-point rounding direction, which the arithmetic
// leaves upward, so those that choose a direction themselves put nearest back at their end.
constexpr double inf = INFINITY;

// Both ends equal, signs of zeros included.
void expectSame(const Interval& got, double l, double r) {
  EXPECT_EQ(got.left(), l) << oracle::show(got);
  EXPECT_EQ(got.right(), r) << oracle::show(got);
  // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign bits need checks of their own.
  EXPECT_EQ(std::signbit(got.left()), std::signbit(l)) << oracle::show(got);
  EXPECT_EQ(std::signbit(got.right()), std::signbit(r)) << oracle::show(got);
}

struct BinaryCase {
  // Operands a and b, then the expected ends l and r. The tests compare these with EXPECT_EQ
  // alone, so the sign of a zero end does not matter here.
  Interval a, b;
  double l, r;
};

// Each factor is positive, negative or straddles zero, which gives nine cases, followed by rows
// that pick other products or have a zero end. When both straddle, either of two products can win:
// [-1, 2] * [-3, 4] takes 2 * -3 = -6 and 2 * 4 = 8, while [-5, 2] * [-3, 4] takes -5 * 4 = -20
// and -5 * -3 = 15.
TEST(IntervalArithmetic, ProductsOfEverySignCase) {
  // Small integers: every end product is exact, so the result is known.
  const std::vector<BinaryCase> cases = {
      {{1, 2}, {3, 4}, 3, 8},       {{1, 2}, {-4, -3}, -8, -3},  {{1, 2}, {-3, 4}, -6, 8},
      {{-2, -1}, {3, 4}, -8, -3},   {{-2, -1}, {-4, -3}, 3, 8},  {{-2, -1}, {-3, 4}, -8, 6},
      {{-1, 2}, {3, 4}, -4, 8},     {{-1, 2}, {-4, -3}, -8, 4},  {{-1, 2}, {-3, 4}, -6, 8},
      {{-5, 2}, {-3, 4}, -20, 15},  {{0, 2}, {-3, 4}, -6, 8},    {{-2, 0}, {3, 4}, -8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(oracle::show(c.a) + " * " + oracle::show(c.b));
    const Interval p = c.a * c.b;
    EXPECT_EQ(p.left(), c.l);
    EXPECT_EQ(p.right(), c.r);
    // The compound form works on a copy and must give the same ends as the binary one.
    Interval m = c.a;
    m *= c.b;
    EXPECT_EQ(m.left(), c.l);
    EXPECT_EQ(m.right(), c.r);
  }
}

TEST(IntervalArithmetic, ZeroFactors) {
  // [0, 0] absorbs even an unbounded factor.
  const Interval zero(0.0, 0.0);
  const Interval entire(-inf, inf);
  // In plain doubles 0 * infinity is NaN, so the product needs a case for the zero interval before
  // it multiplies any ends.
  expectSame(zero * entire, 0.0, 0.0);
  // The ends must be plus zeros although the factor holds minus zeros; multiplying 5 by -0.0 would
  // leave a minus sign.
  expectSame(Interval(-3, 5) * Interval(-0.0, -0.0), 0.0, 0.0);
  Interval m = zero;
  m *= entire;
  expectSame(m, 0.0, 0.0);
  expectSame(Interval(1, 2) * 0, 0.0, 0.0);
}

// No divisor contains zero and each expected end is an exact double. For a negative divisor the
// ends of the dividend change places: [1, 2] / [-2, -1] has the left end 2 / -1 = -2 and the right
// end 1 / -2 = -0.5.
TEST(IntervalArithmetic, QuotientsOfEverySignCase) {
  const std::vector<BinaryCase> cases = {
      {{1, 2}, {4, 8}, 0.125, 0.5},    {{1, 2}, {-2, -1}, -2, -0.5},   {{-2, -1}, {4, 8}, -0.5, -0.125},
      {{-2, -1}, {-8, -4}, 0.125, 0.5}, {{-1, 2}, {4, 8}, -0.25, 0.5},  {{-1, 2}, {-8, -4}, -0.5, 0.25},
      {{0, 0}, {2, 4}, 0, 0},           {{0, 2}, {-4, -2}, -1, -0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(oracle::show(c.a) + " / " + oracle::show(c.b));
    const Interval q = c.a / c.b;
    EXPECT_EQ(q.left(), c.l);
    EXPECT_EQ(q.right(), c.r);
    Interval m = c.a;
    m /= c.b;
    EXPECT_EQ(m.left(), c.l);
    EXPECT_EQ(m.right(), c.r);
  }
}

TEST(IntervalArithmetic, SumsDifferencesAndNegation) {
  // Neighbouring doubles around three tenths: the exact sum is no double.
  const Interval s = Interval(0.1) + Interval(0.2);
  // The doubles 0.1 and 0.2 sum to about 0.30000000000000001665, which lies between these two
  // neighbours, so this is the tightest enclosure there is.
  EXPECT_EQ(s.left(), 0.3);
  EXPECT_EQ(s.right(), 0.30000000000000004);
  expectSame(Interval(0.5) + Interval(0.25), 0.75, 0.75);
  const Interval d = Interval(1, 2) - Interval(0.5, 4);
  // The left end subtracts the larger end, 1 - 4 = -3, and the right end the smaller one, 2 - 0.5
  // = 1.5.
  EXPECT_EQ(d.left(), -3);
  EXPECT_EQ(d.right(), 1.5);
  const Interval c = 1.0 - Interval(0.1);  // a double minus an interval
  // The rational takes the exact value of the double 0.1, not one tenth, so the reference has no
  // rounding error of its own.
  EXPECT_TRUE(oracle::contains(c, 1 - mpq_class(0.1)));
  // Neighbouring ends show that the enclosure is also as narrow as it can be.
  EXPECT_EQ(std::nextafter(c.left(), 1.0), c.right());
  expectSame(-Interval(-1, 2), -2, 1);
  Interval acc(1, 2);
  acc += Interval(3, 4);
  acc -= Interval(1, 1);
  EXPECT_EQ(acc.left(), 3);
  EXPECT_EQ(acc.right(), 5);
}

TEST(IntervalArithmetic, IntegersThatNoDoubleHolds) {
  // 2^53 + 1 lies between two doubles: the product and quotient must still
  // contain the exact result.
  const long n = (1L << 53) + 1;
  const Interval p = Interval(1.0) * n;
  // The decimal text carries n into the rational without passing through a double, which would
  // lose the last bit.
  EXPECT_TRUE(oracle::contains(p, mpq_class(mpz_class(std::to_string(n)))));
  // A single point here would mean that n had been rounded to one double before the
  // multiplication.
  EXPECT_LT(p.left(), p.right());
  const Interval p2 = n * Interval(3.0);
  EXPECT_TRUE(oracle::contains(p2, 3 * mpq_class(mpz_class(std::to_string(n)))));
  const Interval q = Interval(1.0) / n;
  EXPECT_TRUE(oracle::contains(q, mpq_class(1, mpz_class(std::to_string(n)))));
  const Interval big = Interval(1.0) * LONG_MIN;  // a power of two: exact
  expectSame(big, -0x1p63, -0x1p63);
  // With a 64-bit long this is 2^64 - 1, which lies between two doubles and is also beyond the
  // signed range, so a detour through long would turn it into -1.
  const Interval um = Interval(1.0) * ULONG_MAX;
  EXPECT_TRUE(oracle::contains(um, mpq_class(mpz_class(std::to_string(ULONG_MAX)))));
  expectSame(Interval(1, 2) * 3, 3, 6);
  expectSame(Interval(1, 2) / 4, 0.25, 0.5);
  expectSame(Interval(1, 2) + 1, 2, 3);
}

// Zero at either end counts as contained, just like the point zero. The error carries the ends of
// the divisor, and the two operators have different messages.
TEST(IntervalArithmetic, DivisionByIntervalsContainingZeroThrows) {
  for (const Interval& divisor : {Interval(0, 5), Interval(-3, 0), Interval(0, 0)}) {
    SCOPED_TRACE(oracle::show(divisor));
    const Interval a(1, 2);
    try {
      (void)(a / divisor);
      ADD_FAILURE() << "no exception";
    } catch (const IntervalError<double>& e) {
      // The qualified call bypasses the override of what() and reads the bare message held by the
      // base class, without the composed text that shows the ends.
      EXPECT_STREQ(e.std::runtime_error::what(), "Interval Error *** Possible division by zero.");
      EXPECT_EQ(e.left(), divisor.left());
      EXPECT_EQ(e.right(), divisor.right());
    }
    Interval m(1, 2);
    try {
      m /= divisor;
      ADD_FAILURE() << "no exception";
    } catch (const IntervalError<double>& e) {
      EXPECT_STREQ(e.std::runtime_error::what(), "Error ***  Possible division by zero in operator /=");
      EXPECT_EQ(e.left(), divisor.left());
      EXPECT_EQ(e.right(), divisor.right());
    }
    // A refused division must leave the left operand as it was.
    expectSame(m, 1, 2);
  }
}

TEST(IntervalArithmetic, DivideByADouble) {
  // A negative divisor swaps the ends: 2 / -2 = -1 becomes the left one and 1 / -2 = -0.5 the
  // right one.
  expectSame(divide(Interval(1, 2), -2.0), -1, -0.5);
  expectSame(Interval(1, 2) / 4.0, 0.25, 0.5);
  // The unary plus turns both lambdas into plain function pointers of one type, which the braced
  // list needs to deduce its element type. Dividing by an integer zero must end in the same error
  // as divide.
  for (auto divideByZero : {+[] { (void)divide(Interval(1, 2), 0.0); }, +[] { (void)(Interval(1, 2) / 0L); }}) {
    try {
      divideByZero();
      ADD_FAILURE() << "no exception";
    } catch (const IntervalError<double>& e) {
      EXPECT_STREQ(e.std::runtime_error::what(), " Division by zero in divide(Interval, BoundType) ");
      EXPECT_EQ(e.left(), 0.0);
      EXPECT_EQ(e.right(), 0.0);
    }
  }
}

TEST(IntervalError, TextIsComposedInRoundToNearest) {
  // Even under downward rounding of both units, the digits are the
  // nearest ones: 2/3 shows as 0.666667, not 0.666666.
  const double twoThirds = 2.0 / 3.0;
  // The quotient above is already computed in nearest; only the construction of the error runs
  // under downward rounding, and nearest is back before what() is called.
  std::fesetround(FE_DOWNWARD);
  DoubleRounding::setDownward();
  const IntervalError<double> e("Interval Error *** Possible division by zero.", twoThirds, 1234567.0);
  std::fesetround(FE_TONEAREST);
  EXPECT_STREQ(e.what(),
               "Interval error: Interval Error *** Possible division by zero.\n"
               "   left=0.666667  right=1.23457e+06");
  const IntervalError<double> small("m", 0.0001, 0.00001);
  // Six significant digits in the default stream format keep 0.0001 in fixed notation but switch
  // to an exponent for 0.00001.
  EXPECT_STREQ(small.what(), "Interval error: m\n   left=0.0001  right=1e-05");
  const std::runtime_error& base = e;  // caught as the standard error it derives from
  // Through the base reference the virtual what() still gives the composed text, unlike the
  // qualified calls in the division tests.
  EXPECT_EQ(std::string(base.what()).substr(0, 16), "Interval error: ");
}

TEST(IntervalAccess, PointsMidpointsAndDiameters) {
  const Interval a(-0.1, 1.0);
  expectSame(a.leftPoint(), -0.1, -0.1);
  expectSame(a.rightPoint(), 1.0, 1.0);
  // Computed in the direction in force, without switching.
  DoubleRounding::setDownward();
  const Interval dDown = diam(a);
  const Interval mDown = a.mid();
  // Neither diam nor mid may change the direction, since callers choose by it which way the result
  // is rounded.
  EXPECT_EQ(DoubleRounding::current(), FE_DOWNWARD);
  DoubleRounding::setUpward();
  const Interval dUp = diam(a);
  const Interval mUp = a.mid();
  EXPECT_EQ(dDown.left(), dDown.right());
  // The exact diameter 1 - (-0.1) is no double, so the downward and upward results are neighbours,
  // each returned as a point.
  EXPECT_EQ(std::nextafter(dDown.left(), 2.0), dUp.left());
  EXPECT_EQ(dUp.left(), dUp.right());
  EXPECT_EQ(mDown.left(), mDown.right());
  EXPECT_EQ(std::nextafter(mDown.left(), 1.0), mUp.left());
  // Ends whose sum overflows still have a finite midpoint.
  const Interval huge(DBL_MAX / 2 * 1.5, DBL_MAX);
  // Upward rounding is still in force, where a positive sum beyond DBL_MAX becomes infinity;
  // halving that sum afterwards would not bring it back.
  EXPECT_TRUE(std::isfinite(huge.mid().left()));
  EXPECT_TRUE(huge.mid().isInside(huge));
  DoubleRounding::setNearest();
}

TEST(IntervalAccess, AbsHullIntersection) {
  // An interval that straddles zero has 0 as its smallest absolute value and the larger of 3 and 2
  // as its greatest.
  expectSame(abs(Interval(-3, 2)), 0, 3);
  expectSame(abs(Interval(-3, -2)), 2, 3);
  expectSame(abs(Interval(1, 4)), 1, 4);
  expectSame(hull(Interval(0, 1), Interval(3, 4)), 0, 4);
  Interval r(7, 7);
  // Closed intervals that only touch do meet, in the single point 1.
  EXPECT_TRUE(intersection(Interval(0, 1), Interval(1, 2), r));
  expectSame(r, 1, 1);
  r = Interval(7, 7);
  EXPECT_FALSE(intersection(Interval(0, 1), Interval(2, 3), r));
  // When the intervals are disjoint the output argument keeps its former value.
  expectSame(r, 7, 7);
}

TEST(IntervalAccess, InclusionTests) {
  const Interval a(1, 2), wide(0, 3), shared(1, 3);
  EXPECT_TRUE(a.isInside(a));
  EXPECT_FALSE(a.isStrictlyInside(a));
  EXPECT_TRUE(a.isStrictlyInside(wide));
  EXPECT_TRUE(a.isInside(shared));
  // Both intervals start at 1, and one shared end is enough to rule out strict inclusion.
  EXPECT_FALSE(a.isStrictlyInside(shared));
  EXPECT_TRUE(wide.encloses(a));
  EXPECT_TRUE(wide.strictlyEncloses(a));
  EXPECT_TRUE(shared.encloses(a));
  EXPECT_FALSE(shared.strictlyEncloses(a));
  EXPECT_FALSE(a.encloses(wide));
}

TEST(IntervalAccess, ConstructionAndAssignment) {
  const Interval reversed(2.0, 1.0);  // taken as given
  expectSame(reversed, 2, 1);
  Interval x(5, 6);
  x = x;
  expectSame(x, 5, 6);
  DoubleRounding::setDownward();
  x = 0.25;
  expectSame(x, 0.25, 0.25);
  // Assigning a double switches to upward rounding even though the value 0.25 needs no rounding.
  EXPECT_EQ(DoubleRounding::current(), FE_UPWARD);
  // left() gives write access to the end itself, and the right end stays untouched.
  x.left() = -1;
  expectSame(x, -1, 0.25);
  DoubleRounding::setNearest();
}

TEST(IntervalAccess, Constants) {
  for (const Interval& c : {Interval::pi(), Interval::euler()}) {
    // Any target above both constants would do for nextafter; the check is that the enclosure
    // spans just two neighbouring doubles.
    EXPECT_EQ(std::nextafter(c.left(), 4.0), c.right());
  }
  oracle::Real pi, e, one(1.0);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_exp(e.get(), one.get(), MPFR_RNDN);
  EXPECT_TRUE(oracle::contains(Interval::pi(), pi, pi));
  EXPECT_TRUE(oracle::contains(Interval::euler(), e, e));
  expectSame(rigo::intervals::piEnclosure, Interval::pi().left(), Interval::pi().right());
}

TEST(IntervalSplit, MidpointAndRemainder) {
  Interval m, rem;
  Interval(1, 2).split(m, rem);
  expectSame(m, 1.5, 1.5);
  // The remainder is the interval minus its midpoint: 1 - 1.5 = -0.5 and 2 - 1.5 = 0.5.
  expectSame(rem, -0.5, 0.5);
  Interval x(0.7, 0.7);
  x.split(rem);
  expectSame(x, 0.7, 0.7);
  // The difference 0.7 - 0.7 is -0.0 when rounded downward and +0.0 when rounded upward, hence the
  // two signs.
  expectSame(rem, -0.0, 0.0);
  // The midpoint may go into the interval being split.
  Interval y(1, 2);
  // Both ends must be read before the midpoint is stored, or the remainder would be computed from
  // 1.5 and 1.5 and come out as zero.
  y.split(y, rem);
  expectSame(y, 1.5, 1.5);
  expectSame(rem, -0.5, 0.5);
  // A radius is never negative, so this start value would show if split left it unset.
  double radius = -1;
  split(Interval(1, 4), m, radius);
  expectSame(m, 2.5, 2.5);
  EXPECT_EQ(radius, 1.5);
  // Ends whose sum overflows: the midpoint stays finite and inside.
  Interval(DBL_MAX, DBL_MAX).split(m, rem);
  expectSame(m, DBL_MAX, DBL_MAX);
  EXPECT_EQ(DoubleRounding::current(), FE_UPWARD);
  DoubleRounding::setNearest();
}

TEST(IntervalRounding, DirectionLeftAfterEachOperation) {
  struct Step {
    const char* name;
    void (*run)();
  };
  // Static storage lets the lambdas below use it without a capture, which they need to convert to
  // plain function pointers.
  static Interval sink;
  const Step upward[] = {
      {"+", [] { sink = Interval(1, 2) + Interval(0.1); }},
      {"-", [] { sink = Interval(1, 2) - Interval(0.1); }},
      {"*", [] { sink = Interval(1, 2) * Interval(0.1); }},
      {"* straddling", [] { sink = Interval(-1, 2) * Interval(-0.1, 3); }},
      {"/", [] { sink = Interval(1, 2) / Interval(3); }},
      {"divide", [] { sink = divide(Interval(1, 2), -3.0); }},
      {"split", [] { Interval r; Interval(1, 2).split(r); }},
  };
  for (const Step& s : upward) {
    // Starting from the opposite direction proves that the operation itself set upward, and not
    // the step before it.
    DoubleRounding::setDownward();
    s.run();
    EXPECT_EQ(DoubleRounding::current(), FE_UPWARD) << s.name;
  }
  // Negation and the inclusion tests do not switch.
  DoubleRounding::setDownward();
  sink = -Interval(1, 2);
  EXPECT_EQ(DoubleRounding::current(), FE_DOWNWARD);
  // Plain arithmetic afterwards runs upward: 1/3 rounded up.
  sink = Interval(1, 2) + Interval(3, 4);
  double one = 1.0, three = 3.0;
  // Without the barriers the compiler could fold 1/3 in advance in nearest, which gives
  // 0.3333333333333333, one double below the expected value.
  rigo::rounding::barrier(one, three);
  double third = one / three;
  rigo::rounding::barrier(third);
  EXPECT_EQ(third, 0.33333333333333337);
  DoubleRounding::setNearest();
}

}  // namespace
