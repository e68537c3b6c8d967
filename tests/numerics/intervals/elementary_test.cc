// Exponential, logarithm, powers, roots, exit times, and the trigonometric
// and hyperbolic functions: the cases that matter, their errors, the
// rounding direction they leave, and arguments at the edge of the doubles.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "numerics/intervals/interval.h"
#include "tests/numerics/intervals/oracle.h"

namespace {

using rigo::Interval;
using rigo::intervals::IntervalError;
using rigo::rounding::DoubleRounding;

constexpr double inf = INFINITY;
const double nan = std::nan("");

// Compares the ends exactly, with no tolerance. A NaN end can never match, so NaN results are
// tested with isnan instead.
void expectSame(const Interval& got, double l, double r) {
  EXPECT_EQ(got.left(), l) << oracle::show(got);
  EXPECT_EQ(got.right(), r) << oracle::show(got);
}

// got contains f(x), x a double, with MPFR's directed bounds.
::testing::AssertionResult containsValue(const Interval& got, oracle::UnaryMpfr f, double x) {
  if (oracle::contains(got, oracle::bounds(f, x))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << oracle::show(got) << " misses the value at " << x;
}

double width(const Interval& x) {
  // The interval functions leave a directed rounding mode behind, which would skew this
  // subtraction; the width is taken in rounding to nearest.
  rigo::rounding::NearestGuard nearest;
  return x.right() - x.left();
}

template <typename F>
void expectIntervalError(F f, const char* message, double l, double r) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const IntervalError<double>& e) {
    // The qualified call reads the message stored in the runtime_error base, past any override of
    // what() in the derived class.
    EXPECT_STREQ(e.std::runtime_error::what(), message);
    EXPECT_EQ(e.left(), l);
    EXPECT_EQ(e.right(), r);
  }
}

template <typename F>
void expectLogDomainError(F f) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "log(): domain error.\n");
  }
}

const char* const nonnegative = " pow(A, B): Interval A must be nonnegative. \n";
const char* const divisionByZero = "Interval Error *** Possible division by zero.";

TEST(Exponential, SmallArguments) {
  // The value 1 is exact, yet the upper end is the next double above it. Both ends are pinned, so
  // a wider or a narrower enclosure fails.
  expectSame(exp(Interval(0.0)), 1.0, 1.0000000000000002);
  const Interval e = exp(Interval(-1, 1));
  EXPECT_TRUE(containsValue(e, mpfr_exp, -1));
  EXPECT_TRUE(containsValue(e, mpfr_exp, 1));
  // The true width is e - 1/e, about 2.35; the enclosure may exceed it by rounding errors only.
  EXPECT_LT(width(e) - (M_E - 1 / M_E), 1e-14);
}

TEST(Exponential, ExtremeArgumentsTerminateSoundly) {
  // e^(1e10) is beyond every double: the lower end is the largest double.
  expectSame(exp(Interval(1e10)), DBL_MAX, inf);
  expectSame(exp(Interval(-1e10)).leftPoint(), 0, 0);
  // e^(-1e10) is positive though smaller than every positive double, so 0 is a valid lower end but
  // not a valid upper one.
  EXPECT_GT(exp(Interval(-1e10)).right(), 0);
  expectSame(exp(Interval(-inf, inf)), 0, inf);
  expectSame(exp(Interval(-DBL_MAX, DBL_MAX)), 0, inf);
  EXPECT_TRUE(std::isnan(exp(Interval(nan, 0)).left()));
  // Near the ends of the range the value is still enclosed.
  for (double x : {709.78, -745.1, -708.5, 1e-300, -1e-300}) {
    SCOPED_TRACE(x);
    // 709.78 is just below the logarithm of the largest double, about 709.783. e^(-745.1) is less
    // than the smallest subnormal, 2^-1074, so only an interval that starts at or below 0 can hold
    // it.
    EXPECT_TRUE(containsValue(exp(Interval(x)), mpfr_exp, x));
  }
}

TEST(Logarithm, PointsAndDomain) {
  const Interval one = log(Interval(1.0));
  EXPECT_EQ(one.left(), 0);
  EXPECT_EQ(one.right(), 0);
  const Interval two = log(Interval(2.0));
  EXPECT_TRUE(containsValue(two, mpfr_log, 2));
  EXPECT_LT(width(two), 1e-13);
  // A left end of exactly 0 is refused too; it does not give minus infinity.
  expectLogDomainError([] { (void)log(Interval(0, 1)); });
  expectLogDomainError([] { (void)log(Interval(-1, 2)); });
}

TEST(Logarithm, ExtremeArgumentsTerminateSoundly) {
  const Interval toInf = log(Interval(1.0, inf));
  EXPECT_EQ(toInf.left(), 0);
  EXPECT_EQ(toInf.right(), inf);
  // Subnormal ends: the least positive double, and one just below the
  // normal range, on either end.
  const double least = 0x1p-1074, belowNormal = DBL_MIN / 3;
  const Interval sub = log(Interval(least, belowNormal));
  EXPECT_TRUE(containsValue(sub, mpfr_log, least));
  EXPECT_TRUE(containsValue(sub, mpfr_log, belowNormal));
  // Containment alone would accept a far too low left end. Here the end may lie at most about
  // 1e-10 below the logarithm of 2^-1074, roughly -744.44.
  EXPECT_LT(mpfr_cmp_d(oracle::bounds(mpfr_log, least).lo.get(), sub.left() + 1e-10), 0) << "tight left end";
  for (double x : {least, belowNormal, DBL_MIN, DBL_MAX, 1e-300, 1e300}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(containsValue(log(Interval(x)), mpfr_log, x));
  }
  const Interval top = log(Interval(DBL_MAX, inf));
  EXPECT_TRUE(containsValue(top, mpfr_log, DBL_MAX));
  EXPECT_EQ(top.right(), inf);
  const Interval withNan = log(Interval(1.0, nan));
  // A NaN on the right comes through as NaN and raises no domain error.
  EXPECT_TRUE(std::isnan(withNan.right()));
}

TEST(SquareRoot, PointsAndDomain) {
  expectSame(sqrt(Interval(4, 9)), 2, 3);
  expectSame(sqrt(Interval(0, 4)), 0, 2);
  const Interval s = sqrt(Interval(2.0));
  // The root of 2 is irrational, so the tightest possible enclosure is a pair of adjacent doubles.
  EXPECT_EQ(std::nextafter(s.left(), 2.0), s.right());
  expectIntervalError([] { (void)sqrt(Interval(-1, 4)); }, nonnegative, -1, 4);
}

TEST(IntegerPower, Table) {
  struct Case {
    Interval x;
    int n;
    double l, r;
  };
  // An even power of an interval around zero starts at 0, not at the smaller end power: [-2, 3]^2
  // is [0, 9]. An exponent of 0 gives 1 even for [0, 0]. INT_MIN has no positive counterpart in
  // int, so negating it as an int would overflow; it is even, so (-1)^INT_MIN is 1.
  const Case cases[] = {
      {{-2, 3}, 2, 0, 9},    {{-2, 3}, 3, -8, 27},  {{-3, -2}, 2, 4, 9},   {{-3, -2}, 3, -27, -8},
      {{2, 4}, -1, 0.25, 0.5}, {{-4, -2}, -2, 0.0625, 0.25}, {{0, 0}, 0, 1, 1}, {{-1, 2}, 0, 1, 1},
      {{0, 0}, 3, 0, 0},     {{-1, -1}, INT_MIN, 1, 1}, {{1, 1}, INT_MAX, 1, 1}, {{0, 2}, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(oracle::show(c.x) + "^" + std::to_string(c.n));
    expectSame(pow(c.x, c.n), c.l, c.r);
  }
  // 2^(-2^31) is positive and far below every double.
  const Interval tiny = pow(Interval(2.0), INT_MIN);
  EXPECT_GE(tiny.left(), 0);
  EXPECT_GT(tiny.right(), 0);
  // The ends reported are those of the divisor [-1, 1]^2 = [0, 1], not those of the argument.
  expectIntervalError([] { (void)pow(Interval(-1, 1), -2); }, divisionByZero, 0, 1);
}

TEST(RealPower, ValuesAndDomain) {
  const Interval two = pow(Interval(4.0), Interval(0.5));
  EXPECT_LE(two.left(), 2);
  EXPECT_GE(two.right(), 2);
  EXPECT_LT(width(two), 1e-14);
  expectIntervalError([] { (void)pow(Interval(-1, 4), Interval(0.5)); }, nonnegative, -1, 4);
  // A base that touches 0 passes the check for nonnegative intervals and is stopped by the
  // logarithm, hence the other exception type.
  expectLogDomainError([] { (void)pow(Interval(0, 4), Interval(0.5)); });
}

TEST(ExitTime, CasesAndSides) {
  struct Case {
    Interval v;
    double t;
    int side;
  };
  // The point 1 moves inside [0, 5], 1 away from the left end and 4 from the right. The result is
  // the earliest time at which some speed in v reaches an end, and side tells which: -1 for left,
  // 1 for right.
  const Interval x(1), b(0, 5);
  const Case cases[] = {
      {{2, 4}, 1, 1},     // moving right: (5 - 1) / 4
      {{-2, -1}, 0.5, -1},  // moving left: (0 - 1) / -2
      {{-1, 2}, 1, -1},   // both: 4/2 = 2 against 1/1 = 1
      {{-1, 4}, 1, -1},   // a tie goes to the left end
      {{-1, 0}, 1, -1},   // a left end that moves at most with speed 1
      {{0, 2}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(oracle::show(c.v));
    int side = 0;
    expectSame(exitTime(x, c.v, b, side), c.t, c.t);
    EXPECT_EQ(side, c.side);
    expectSame(exitTime(x, c.v, b), c.t, c.t);
  }
  // The bound of an inexact quotient is a lower one.
  const Interval t = exitTime(Interval(0), Interval(3), Interval(-1, 1));
  // The exact time is (1 - 0) / 3. Rationals compare the double with 1/3 without rounding either
  // of them.
  EXPECT_LE(mpq_class(t.left()), mpq_class(1, 3));
  // A point that cannot move never leaves, and the zero speed shows up as a division by zero.
  expectIntervalError([&] { (void)exitTime(x, Interval(0, 0), b); }, divisionByZero, 0, 0);
}

TEST(Sine, Cases) {
  // 7 is more than a full period, about 6.283, so both extremes are reached.
  expectSame(sin(Interval(0, 7)), -1, 1);
  expectSame(sin(Interval(1, 1 + 6.283185307179586)), -1, 1);
  const Interval s1 = sin(Interval(1.0));
  EXPECT_TRUE(containsValue(s1, mpfr_sin, 1));
  EXPECT_LT(width(s1), 1e-15);
  EXPECT_TRUE(containsValue(sin(Interval(-1.0)), mpfr_sin, -1));
  const Interval s0 = sin(Interval(0.0));
  EXPECT_LE(s0.left(), 0);
  EXPECT_GE(s0.right(), 0);
  EXPECT_LT(width(s0), 1e-14);
  // [1, 2] contains pi/2, about 1.571, so the maximum is exactly 1 and is not one of the end
  // values.
  EXPECT_EQ(sin(Interval(1, 2)).right(), 1);
  EXPECT_TRUE(containsValue(sin(Interval(1, 2)), mpfr_sin, 1));
  const Interval s24 = sin(Interval(2, 4));
  EXPECT_TRUE(containsValue(s24, mpfr_sin, 2));
  EXPECT_TRUE(containsValue(s24, mpfr_sin, 4));
  const Interval s100 = sin(Interval(100.0));
  EXPECT_TRUE(containsValue(s100, mpfr_sin, 100));
  // The bound is a hundred times looser than for sin(1), as taking 100 back by whole periods
  // brings in further rounding error.
  EXPECT_LT(width(s100), 1e-13);
}

TEST(Sine, EndsBeyondTheReductionGiveTheWholeRange) {
  // Ends of this size, infinities and a NaN at either end all give [-1, 1], which holds for every
  // real argument. The values just below 1e9 further down must still be enclosed.
  for (const Interval& x : {Interval(2e9), Interval(-3e9, -3e9), Interval(1e300), Interval(0, inf),
                            Interval(-inf, -inf), Interval(nan, 1), Interval(1, nan)}) {
    SCOPED_TRACE(oracle::show(x));
    expectSame(sin(x), -1, 1);
    expectSame(cos(x), -1, 1);
  }
  // Just inside the reduction range the value is still enclosed.
  for (double x : {9.99e8, -9.99e8, 123456789.5}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(containsValue(sin(Interval(x)), mpfr_sin, x));
    EXPECT_TRUE(containsValue(cos(Interval(x)), mpfr_cos, x));
  }
}

TEST(Cosine, Cases) {
  const Interval c0 = cos(Interval(0.0));
  EXPECT_EQ(c0.right(), 1);
  EXPECT_GT(c0.left(), 1 - 1e-15);
  const Interval c12 = cos(Interval(1, 2));
  EXPECT_TRUE(containsValue(c12, mpfr_cos, 1));
  EXPECT_TRUE(containsValue(c12, mpfr_cos, 2));
}

TEST(Tangent, QuotientsAndPoles) {
  EXPECT_TRUE(containsValue(tan(Interval(1.0)), mpfr_tan, 1));
  EXPECT_TRUE(containsValue(cot(Interval(1.0)), mpfr_cot, 1));
  // [1, 2] contains the pole of the tangent at pi/2, and [-1, 1] that of the cotangent at 0.
  EXPECT_THROW((void)tan(Interval(1, 2)), IntervalError<double>);
  EXPECT_THROW((void)cot(Interval(-1, 1)), IntervalError<double>);
}

TEST(Hyperbolic, NearZeroAndPoles) {
  const Interval s = sinh(Interval(0.0)), c = cosh(Interval(0.0));
  EXPECT_TRUE(s.left() <= 0 && s.right() >= 0);
  EXPECT_TRUE(c.left() <= 1 && c.right() >= 1);
  EXPECT_LT(width(s), 1e-15);
  EXPECT_LT(width(c), 1e-15);
  EXPECT_TRUE(containsValue(tanh(Interval(0.5)), mpfr_tanh, 0.5));
  EXPECT_TRUE(containsValue(coth(Interval(0.5)), mpfr_coth, 0.5));
  EXPECT_THROW((void)coth(Interval(-1, 1)), IntervalError<double>);
  // Overflowing exponentials keep tanh sound.
  const Interval t = tanh(Interval(1000, 1e300));
  // e^1000 is already beyond the doubles, so the quotient has to cope with infinite ends. The
  // hyperbolic tangent is just below 1 here, and the enclosure must still reach 1.
  EXPECT_TRUE(t.left() <= 1 && t.right() >= 1) << oracle::show(t);
}

TEST(ElementaryRounding, DirectionLeftAfterEachFunction) {
  struct Step {
    const char* name;
    void (*run)();
    int direction;
  };
  // Static, so that the lambdas can store into it without a capture; only lambdas that capture
  // nothing convert to the plain function pointers in Step.
  static Interval sink;
  const Step steps[] = {
      {"exp", [] { sink = exp(Interval(0.5, 2)); }, FE_DOWNWARD},
      {"log", [] { sink = log(Interval(0.5, 2)); }, FE_DOWNWARD},
      {"log subnormal", [] { sink = log(Interval(1e-320, 2)); }, FE_DOWNWARD},
      {"sqrt", [] { sink = sqrt(Interval(0.5, 2)); }, FE_UPWARD},
      {"pow int", [] { sink = pow(Interval(0.5, 2), 3); }, FE_UPWARD},
      {"pow int of negatives", [] { sink = pow(Interval(-2, -0.5), 3); }, FE_UPWARD},
      {"pow negative int", [] { sink = pow(Interval(0.5, 2), -3); }, FE_UPWARD},
      {"pow real", [] { sink = pow(Interval(0.5, 2), Interval(0.3)); }, FE_DOWNWARD},
      {"sinh", [] { sink = sinh(Interval(0.5, 2)); }, FE_UPWARD},
  };
  for (const Step& s : steps) {
    // Starting from nearest each time makes the direction found afterwards the work of this step
    // and not of the one before it.
    DoubleRounding::setNearest();
    s.run();
    EXPECT_EQ(DoubleRounding::current(), s.direction) << s.name;
  }
  // The rounding mode belongs to the thread and would otherwise carry over into whatever test runs
  // next.
  DoubleRounding::setNearest();
}

}  // namespace
