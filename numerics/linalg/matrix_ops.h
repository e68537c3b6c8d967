// Arithmetic of matrices, with each other, with vectors and with scalars.
// Results are built element by element in storage order; sums of products
// round every product on its own and accumulate from 0 in index order, so
// the interval forms enclose the exact result.
#pragma once

#include "numerics/linalg/matrix.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace linalg_detail {

template <typename T, int rows, int cols, typename F>
inline Matrix<T, rows, cols> makeMatrix(F f) {
  Matrix<T, rows, cols> r(rows, cols, true);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) r[i][j] = f(i, j);
  }
  return r;
}

}  // namespace linalg_detail

template <typename T, int rows, int cols>
Matrix<T, rows, cols> operator+(const Matrix<T, rows, cols>& a, const Matrix<T, rows, cols>& b) {
  return linalg_detail::makeMatrix<T, rows, cols>([&](int i, int j) { return a[i][j] + b[i][j]; });
}

// Element i is the sum over j of a_ij * u_j.
template <typename T, int rows, int cols>
Vector<T, rows> operator*(const Matrix<T, rows, cols>& a, const Vector<T, cols>& u) {
  Vector<T, rows> r(rows, true);
  for (int i = 0; i < rows; ++i) {
    T acc = linalg_detail::zero<T>();
    for (int j = 0; j < cols; ++j) acc = acc + a[i][j] * u[j];
    r[i] = acc;
  }
  return r;
}

// Element (i, j) is the sum over k of a_ik * b_kj, k running down column j.
template <typename T, int rows, int inner, int cols>
Matrix<T, rows, cols> operator*(const Matrix<T, rows, inner>& a, const Matrix<T, inner, cols>& b) {
  Matrix<T, rows, cols> r(rows, cols, true);
  for (int i = 0; i < rows; ++i) {
    const T* ai = a[i];
    for (int j = 0; j < cols; ++j) {
      const T* bj = b.begin() + j;
      T acc = linalg_detail::zero<T>();
      for (int k = 0; k < inner; ++k) acc = acc + ai[k] * bj[k * cols];
      r[i][j] = acc;
    }
  }
  return r;
}

template <typename T, int rows, int cols>
Matrix<T, rows, cols> operator*(const T& s, const Matrix<T, rows, cols>& a) {
  return linalg_detail::makeMatrix<T, rows, cols>([&](int i, int j) { return s * a[i][j]; });
}

template <typename T, int rows, int cols>
Matrix<T, rows, cols> operator*(const Matrix<T, rows, cols>& a, const T& s) {
  return linalg_detail::makeMatrix<T, rows, cols>([&](int i, int j) { return s * a[i][j]; });
}

// Over intervals a divisor containing 0 throws before any element is made.
template <typename T, int rows, int cols>
Matrix<T, rows, cols> operator/(const Matrix<T, rows, cols>& a, const T& s) {
  return linalg_detail::makeMatrix<T, rows, cols>([&](int i, int j) { return a[i][j] / s; });
}
