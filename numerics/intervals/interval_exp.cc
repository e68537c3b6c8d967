#include "numerics/intervals/interval_exp.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rigo::intervals {

namespace {

using DInterval = Interval<double>;
using Rounding = rounding::DoubleRounding;
using rounding::add;
using rounding::div;
using rounding::mul;
using rounding::sub;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// ln 1.5, the base of the logarithm's reduction, and ln 2, which rescales
// subnormal arguments.
constexpr DInterval ln15(0x1.9f323ecbf984ap-2, 0x1.9f323ecbf984ep-2);
constexpr DInterval ln2(0x1.62e42fefa39efp-1, 0x1.62e42fefa39f0p-1);

// Beyond these arguments exp is below the least subnormal or above the
// largest double, so clamping keeps both ends sound and the floor in range.
constexpr double expArgumentLimit = 1000.0;

// floor(y) for |y| well inside the int range: truncate, then step down.
int floorToInt(double y) {
  int n = static_cast<int>(y);
  if (n > y) --n;
  return n;
}

double expRemainder() {
  static bool ready = false;
  static double bound;
  if (!ready) {
    bound = expRemainderBound();
    ready = true;
  }
  return bound;
}

// An upper bound of e^y.
double expUpper(double y) {
  if (std::isnan(y)) return nan;
  y = std::clamp(y, -expArgumentLimit, expArgumentLimit);
  int n = floorToInt(y);
  const double remainder = expRemainder();
  Rounding::setUpward();
  const double f = sub(y, n);  // in [0, 1]
  double base = DInterval::euler().right();
  if (n < 0) {
    base = div(1.0, DInterval::euler().left());
    n = -n;
  }
  const double p = powerBySquaring(base, static_cast<unsigned>(n));
  return mul(add(expTaylorSum(f, 20), remainder), p);
}

// A lower bound of e^y: the truncated series of a nonnegative fraction is
// one already.
double expLower(double y) {
  if (std::isnan(y)) return nan;
  y = std::clamp(y, -expArgumentLimit, expArgumentLimit);
  int n = floorToInt(y);
  Rounding::setDownward();
  const double f = sub(y, n);
  double base = DInterval::euler().left();
  if (n < 0) {
    base = div(1.0, DInterval::euler().right());
    n = -n;
  }
  const double p = powerBySquaring(base, static_cast<unsigned>(n));
  return mul(expTaylorSum(f, 20), p);
}

// First guess of k with 1.5^k <= y < 1.5^(k+1); the loops after it make
// the result independent of its accuracy.
int logExponentGuess(double y) { return static_cast<int>(std::floor(std::log(y) / std::log(1.5))); }

// An upper bound of ln y for y > 0.
double logUpper(double y) {
  if (std::isnan(y)) return nan;
  if (y == inf) return inf;
  if (y < DBL_MIN) {
    // Below the normal range the powers of 1.5 would vanish: ln y =
    // ln(y 2^54) - 54 ln 2, the scaling being exact.
    const double upper = logUpper(y * 0x1p54);
    Rounding::setUpward();
    return add(upper, mul(-54.0, ln2.left()));
  }
  int k = logExponentGuess(y);
  // p <= 1.5^k, formed and adjusted rounding down.
  double p;
  if (k >= 0) {
    Rounding::setDownward();
    p = powerBySquaring(1.5, static_cast<unsigned>(k));
  } else {
    Rounding::setUpward();
    const double q = powerBySquaring(1.5, static_cast<unsigned>(-k));
    Rounding::setDownward();
    p = div(1.0, q);
  }
  while (y > mul(p, 1.5)) {
    p = mul(p, 1.5);
    ++k;
  }
  while (p > y) {
    p = div(p, 1.5);
    --k;
  }
  Rounding::setUpward();
  const double t = sub(div(y, p), 1.0);
  const double s = logSeriesUpper(t, 40);
  return add(s, mul(k, k > 0 ? ln15.right() : ln15.left()));
}

// A lower bound of ln y for y > 0.
double logLower(double y) {
  if (std::isnan(y)) return nan;
  if (y < DBL_MIN) {
    // As in logUpper.
    const double lower = logLower(y * 0x1p54);
    Rounding::setDownward();
    return add(lower, mul(-54.0, ln2.right()));
  }
  y = std::min(y, DBL_MAX);
  int k = logExponentGuess(y);
  // p >= 1.5^k, formed and adjusted rounding up.
  double p;
  if (k >= 0) {
    Rounding::setUpward();
    p = powerBySquaring(1.5, static_cast<unsigned>(k));
  } else {
    Rounding::setDownward();
    const double q = powerBySquaring(1.5, static_cast<unsigned>(-k));
    Rounding::setUpward();
    p = div(1.0, q);
  }
  while (y > mul(p, 1.5)) {
    p = mul(p, 1.5);
    ++k;
  }
  while (p > y) {
    p = div(p, 1.5);
    --k;
  }
  Rounding::setDownward();
  const double t = sub(div(y, p), 1.0);
  const double s = logSeriesLower(t, 40);
  return add(s, mul(k, k > 0 ? ln15.left() : ln15.right()));
}

// powerBySquaring rounded downward while upward rounding is in force:
// every product by negation.
double powerBySquaringDownward(double x, unsigned n) {
  double r = 1.0;
  while (n > 0) {
    while (n % 2 == 0) {
      x = rounding::mulDownward(x, x);
      n /= 2;
    }
    r = rounding::mulDownward(r, x);
    n -= 1;
  }
  return r;
}

// The square root of a >= 0 rounded downward while upward rounding is in
// force. The upward root s has s * s >= a, so s * s rounded up equals a
// only when s * s is exactly a and s is the root itself; otherwise the root
// lies strictly below s, and the double just below s is its downward
// rounding. A NaN is taken as the switched root gives it.
double squareRootDownward(double a) {
  const double s = rounding::squareRoot(a);
  if (s != s) [[unlikely]] {
    Rounding::setDownward();
    const double d = rounding::squareRoot(a);
    Rounding::setUpward();
    return d;
  }
  if (rounding::mul(s, s) == a) return s;
  // s > 0 here: a root of 0 or of infinity is exact.
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) - 1);
}

}  // namespace

double powerBySquaring(double x, unsigned n) {
  double r = 1.0;
  while (n > 0) {
    while (n % 2 == 0) {
      x = mul(x, x);
      n /= 2;
    }
    r = mul(r, x);
    n -= 1;
  }
  return r;
}

double expTaylorSum(double x, int n) {
  double s = 0.0;
  for (int k = n; k >= 1; --k) s = mul(add(s, 1.0), div(x, k));
  return add(1.0, s);
}

double expRemainderBound() {
  Rounding::setDownward();
  double f = 1.0;
  for (int i = 2; i <= 21; ++i) f = mul(f, i);
  Rounding::setUpward();
  return div(DInterval::euler().right(), f);
}

// Every subtraction is the addition of a negated term, so that each step
// moves the sum in the direction in force.
double logSeriesLower(const double& x, int n) {
  const double negX = -x;
  double s = 0.0;
  for (int k = n; k >= 2; k -= 2) s = add(add(mul(mul(s, x), x), div(1.0, k - 1)), div(negX, k));
  return mul(s, x);
}

double logSeriesUpper(const double& x, int n) {
  double s = div(1.0, n + 1);
  for (int k = n; k >= 2; k -= 2) s = add(mul(add(mul(s, x), div(-1.0, k)), x), div(1.0, k - 1));
  return mul(s, x);
}

DInterval exp(const DInterval& x) {
  const double r = expUpper(x.right());
  const double l = expLower(x.left());
  return DInterval(l, r);
}

DInterval log(const DInterval& x) {
  if (x.left() <= 0) throw std::range_error("log(): domain error.\n");
  const double r = logUpper(x.right());
  const double l = logLower(x.left());
  return DInterval(l, r);
}

DInterval sqrt(const DInterval& x) {
  if (x.left() < 0) {
    throw IntervalError<double>(" pow(A, B): Interval A must be nonnegative. \n", x.left(), x.right());
  }
  Rounding::keepUpward();
  const double l = squareRootDownward(x.left());
  const double r = rounding::squareRoot(x.right());
  return DInterval(l, r);
}

DInterval pow(const DInterval& a, const DInterval& b) {
  if (a.left() < 0) {
    throw IntervalError<double>(" pow(A, B): Interval A must be nonnegative. \n", a.left(), a.right());
  }
  return exp(b * log(a));
}

DInterval pow(const DInterval& x, int n) {
  if (n == 0) return DInterval(1.0);  // x^0 = 1, also for x containing 0
  // |n| as unsigned: -INT_MIN does not fit an int.
  const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  // Even powers are those of |x|; odd powers are monotone. Upper bounds of
  // powers of positive numbers are rounded up, lower bounds down; a
  // negative end is the negated power of its magnitude.
  const DInterval y = m % 2 == 0 ? abs(x) : x;
  Rounding::keepUpward();
  double r = y.right();
  if (r > 0) {
    r = powerBySquaring(r, m);
  } else if (r < 0) {
    r = -powerBySquaringDownward(-r, m);
  }
  double l = y.left();
  if (l > 0) {
    l = powerBySquaringDownward(l, m);
  } else if (l < 0) {
    l = -powerBySquaring(-l, m);
  }
  if (n < 0) return DInterval(1.0) / DInterval(l, r);
  return DInterval(l, r);
}

namespace {

// Lower bounds of the times to reach b's right end at v's largest velocity
// and b's left end at v's most negative velocity.
double timeToRight(const DInterval& x, const DInterval& v, const DInterval& b) {
  return ((DInterval(b.right()) - DInterval(x.right())) / DInterval(v.right())).left();
}
double timeToLeft(const DInterval& x, const DInterval& v, const DInterval& b) {
  return ((DInterval(b.left()) - DInterval(x.left())) / DInterval(v.left())).left();
}

}  // namespace

DInterval exitTime(const DInterval& x, const DInterval& v, const DInterval& b, int& side) {
  if (v.left() >= 0) {
    const double t1 = timeToRight(x, v, b);
    side = 1;
    return DInterval(t1);
  }
  if (v.right() <= 0) {
    const double t2 = timeToLeft(x, v, b);
    side = -1;
    return DInterval(t2);
  }
  const double t1 = timeToRight(x, v, b);
  const double t2 = timeToLeft(x, v, b);
  if (t2 <= t1) {
    side = -1;
    return DInterval(t2);
  }
  side = 1;
  return DInterval(t1);
}

DInterval exitTime(const DInterval& x, const DInterval& v, const DInterval& b) {
  int side;
  return exitTime(x, v, b, side);
}

}  // namespace rigo::intervals
