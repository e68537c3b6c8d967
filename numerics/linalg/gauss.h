// Solution of A x = b for a 3 by 3 matrix by Gaussian elimination with
// partial pivoting and back substitution, over doubles or intervals.
#pragma once

#include <stdexcept>
#include <utility>

#include "numerics/linalg/magnitude.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace linalg_detail {

// A pivot that is 0, or an interval pivot that contains 0.
template <typename T>
inline bool isSingularPivot(const T& a) {
  if constexpr (isInterval<T>) {
    return a.left() <= 0.0 && a.right() >= 0.0;
  } else {
    return a == 0.0;
  }
}

}  // namespace linalg_detail

// a and b are the function's own copies: it eliminates in them and leaves
// the caller's objects alone. Rows are never moved; p[k] is the row that
// serves as the k-th pivot row. An interval candidate displaces the pivot
// only when its magnitude is certainly larger.
template <typename T>
Vector<T, 3> gaussElimination(Matrix<T, 3, 3> a, Vector<T, 3> b) {
  using namespace linalg_detail;
  int p[3] = {0, 1, 2};
  for (int k = 0; k < 2; ++k) {
    int idx = k;
    T best = absValue(a[p[k]][k]);
    for (int i = k + 1; i < 3; ++i) {
      const T c = absValue(a[p[i]][k]);
      if (certainlyGreater(c, best)) {
        best = c;
        idx = i;
      }
    }
    std::swap(p[k], p[idx]);

    const T pivot = a[p[k]][k];
    if (isSingularPivot(pivot)) throw std::runtime_error("Gauss elimination: singular matrix\n");
    for (int i = k + 1; i < 3; ++i) {
      T* row = a[p[i]];
      const T f = row[k] / pivot;
      row[k] = zero<T>();
      b[p[i]] = b[p[i]] - f * b[p[k]];
      for (int j = k + 1; j < 3; ++j) row[j] = row[j] - f * a[p[k]][j];
    }
  }
  if (isSingularPivot(a[p[2]][2])) throw std::runtime_error("Gauss elimination: singular matrix\n");

  Vector<T, 3> x;
  for (int i = 2; i >= 0; --i) {
    T xi = b[p[i]];
    for (int j = i + 1; j < 3; ++j) xi = xi - a[p[i]][j] * x[j];
    x[i] = xi / a[p[i]][i];
  }
  return x;
}
