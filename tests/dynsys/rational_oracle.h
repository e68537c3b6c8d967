// Exact rationals (GMP) for checking that interval results of the dynsys
// tests contain the exact values.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>

#include "numerics/intervals/interval.h"

namespace dynsys_oracle {

using Q3 = std::array<mpq_class, 3>;
using Q33 = std::array<Q3, 3>;

inline mpq_class q(double x) { return mpq_class(x); }

inline mpq_class det(const Q33& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The solution of m x = b by Cramer's rule; m must be regular.
inline Q3 solve(const Q33& m, const Q3& b) {
  const mpq_class d = det(m);
  Q3 x;
  for (int j = 0; j < 3; ++j) {
    Q33 mj = m;
    for (int i = 0; i < 3; ++i) mj[i][j] = b[i];
    x[j] = det(mj) / d;
  }
  return x;
}

inline ::testing::AssertionResult contains(const rigo::Interval& x, const mpq_class& lo, const mpq_class& hi) {
  if (q(x.left()) <= lo && hi <= q(x.right())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << x.left() << ", " << x.right() << "] misses [" << lo.get_d() << ", "
                                       << hi.get_d() << "]";
}

inline ::testing::AssertionResult contains(const rigo::Interval& x, const mpq_class& v) { return contains(x, v, v); }

}  // namespace dynsys_oracle
