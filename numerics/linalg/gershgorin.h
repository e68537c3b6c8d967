// Gershgorin row bounds of a square matrix. Every eigenvalue lies in a disc
// around some diagonal element A_ii whose radius is the sum of the |A_ik|,
// k != i, of its row; for an interval matrix the bound holds for every point
// matrix in it.
#pragma once

#include "numerics/linalg/magnitude.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/scalar.h"

namespace linalg_detail {

// The largest over the rows i of A_ii + (sum over k != i, ascending, of
// |A_ik|), or of |A_ii| + that sum when absDiagonal is set. Over intervals
// each row bound is an interval and only its right end counts: the result is
// [u, u], u the largest right end.
template <typename T, int n>
T largestRowBound(const Matrix<T, n, n>& a, bool absDiagonal) {
  T best = zero<T>();
  for (int i = 0; i < n; ++i) {
    T radius = zero<T>();
    for (int k = 0; k < n; ++k) {
      if (k != i) radius = radius + absValue(a[i][k]);
    }
    const T g = (absDiagonal ? absValue(a[i][i]) : a[i][i]) + radius;
    if constexpr (isInterval<T>) {
      if (i == 0 || g.right() > best.right() || std::isnan(g.right())) best = Interval(g.right(), g.right());
    } else {
      if (i == 0 || g > best || std::isnan(g)) best = g;
    }
  }
  return best;
}

}  // namespace linalg_detail
