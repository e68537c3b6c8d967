// Exact rational arithmetic (GMP) for checking that interval results
// contain the exact values, and random interval inputs of every sign class.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

namespace oracle {

using Interval = rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using DVector = Vector<double, 3>;
using DMatrix = Matrix<double, 3, 3>;

// An exact closed range [lo, hi] of rationals.
struct Range {
  mpq_class lo, hi;
};

inline mpq_class q(double x) { return mpq_class(x); }

inline Range exact(const Interval& x) { return {q(x.left()), q(x.right())}; }

inline Range add(const Range& a, const Range& b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline Range sub(const Range& a, const Range& b) { return {a.lo - b.hi, a.hi - b.lo}; }

// The hull of {x * y}: attained at the end points.
inline Range mul(const Range& a, const Range& b) {
  const mpq_class p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}

// b must not contain 0.
inline Range div(const Range& a, const Range& b) {
  const mpq_class p[4] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
  return {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}

inline ::testing::AssertionResult contains(const Interval& x, const Range& r) {
  if (q(x.left()) <= r.lo && r.hi <= q(x.right())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << x.left() << ", " << x.right() << "] misses [" << r.lo.get_d()
                                       << ", " << r.hi.get_d() << "]";
}

inline ::testing::AssertionResult contains(const Interval& x, const mpq_class& v) { return contains(x, {v, v}); }

// Random doubles with random signs, mantissas and exponents, so that sums
// and products are rarely exact and each end's rounding direction matters.
class Inputs {
 public:
  explicit Inputs(unsigned seed) : m_gen(seed) {}

  double number() {
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::bernoulli_distribution negative(0.5);
    const double x = std::ldexp(mantissa(m_gen), exponent(m_gen));
    return negative(m_gen) ? -x : x;
  }

  // Points, zeros, and intervals that are positive, negative or straddle 0.
  Interval interval() {
    switch (std::uniform_int_distribution<int>(0, 5)(m_gen)) {
      case 0: {
        const double x = number();
        return Interval(x, x);
      }
      case 1:
        return Interval(0.0, 0.0);
      case 2: {
        const double a = std::fabs(number()), b = std::fabs(number());
        return Interval(std::min(a, b), std::max(a, b));
      }
      case 3: {
        const double a = -std::fabs(number()), b = -std::fabs(number());
        return Interval(std::min(a, b), std::max(a, b));
      }
      default:
        return Interval(-std::fabs(number()), std::fabs(number()));
    }
  }

  // An interval that does not contain 0.
  Interval divisor() {
    Interval x = interval();
    while (x.left() <= 0.0 && x.right() >= 0.0) x = interval();
    return x;
  }

  Interval point() {
    const double x = number();
    return Interval(x, x);
  }

  IVector vector(bool points = false) {
    IVector v;
    for (int i = 0; i < 3; ++i) v[i] = points ? point() : interval();
    return v;
  }

  IMatrix matrix(bool points = false) {
    IMatrix a;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[i][j] = points ? point() : interval();
    }
    return a;
  }

 private:
  std::mt19937_64 m_gen;
};

inline IVector ivec(double a, double b, double c, double d, double e, double f) {
  return IVector(Interval(a, b), Interval(c, d), Interval(e, f));
}

// The ends of x are exactly l and r (bit for bit, apart from the sign of 0).
inline ::testing::AssertionResult isInterval(const Interval& x, double l, double r) {
  if (x.left() == l && x.right() == r) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << x.left() << ", " << x.right() << "] is not [" << l << ", " << r
                                       << "]";
}

// The text of an IntervalError or other exception contains the message.
inline ::testing::AssertionResult saysMessage(const std::exception& e, const std::string& message) {
  if (std::string(e.what()).find(message) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << e.what() << "\" lacks \"" << message << "\"";
}

}  // namespace oracle
