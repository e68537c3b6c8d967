// Jacobi rotations of symmetric 3 by 3 matrices and the two eigenvalue
// bounds read off the rotated matrix: an upper bound of the largest
// eigenvalue and a bound of the spectral radius.
//
// Each rotation is an orthogonal similarity for any (c, s) with
// c^2 + s^2 = 1. Over intervals c and s enclose such a pair (computed from
// the midpoints of the pivot's elements), so the rotated interval matrix
// still contains a matrix with the eigenvalues of every symmetric point
// matrix of the input; how close it comes to diagonal only affects how
// sharp the bounds are.
#pragma once

#include <cmath>
#include <stdexcept>

#include "numerics/linalg/gershgorin.h"
#include "numerics/linalg/magnitude.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace linalg_detail {

template <typename T>
inline T constant(double x) {
  if constexpr (isInterval<T>) {
    return Interval(x, x);
  } else {
    return x;
  }
}

// Stop rotating once the off-diagonal square sum is below this fraction of
// the diagonal one.
template <typename T>
inline const T& jacobiConvergenceFactor() {
  static const T factor = constant<T>(1e-5);
  return factor;
}

// Fraction of the diagonal square sum added to the spectral radius bound.
template <typename T>
inline const T& spectralMargin() {
  static const T margin = constant<T>(1e-5);
  return margin;
}

template <typename T>
inline T squareRoot(const T& x) {
  if constexpr (isInterval<T>) {
    return rigo::intervals::sqrt(x);
  } else {
    return std::sqrt(x);
  }
}

// x itself, or for an interval the degenerate interval at its midpoint.
template <typename T>
inline T pointOf(const T& x) {
  if constexpr (isInterval<T>) {
    return x.mid();
  } else {
    return x;
  }
}

template <typename T>
inline bool isExactZero(const T& x) {
  if constexpr (isInterval<T>) {
    return x.left() == 0.0 && x.right() == 0.0;
  } else {
    return x == 0.0;
  }
}

// off < prevOff; over intervals compared by their right ends.
template <typename T>
inline bool hasDecreased(const T& off, const T& prevOff) {
  if constexpr (isInterval<T>) {
    return prevOff.right() > off.right();
  } else {
    return off < prevOff;
  }
}

// How far an element certainly is from 0: |x|, or the left end of |x|.
template <typename T>
inline double pivotMagnitude(const T& x) {
  if constexpr (isInterval<T>) {
    return rigo::intervals::abs(x).left();
  } else {
    return std::fabs(x);
  }
}

template <typename T>
inline T diagonalSquareSum(const Matrix<T, 3, 3>& d) {
  T s = zero<T>();
  for (int i = 0; i < 3; ++i) s = s + square(d[i][i]);
  return s;
}

template <typename T>
inline T offDiagonalSquareSum(const Matrix<T, 3, 3>& d) {
  return zero<T>() + square(d[1][0]) + square(d[2][0]) + square(d[2][1]);
}

// Rotates d in the plane of (p, q), p > q, so as to annihilate d_pq; only
// rows and columns p and q change, and d stays symmetric.
template <typename T>
void jacobiRotate(Matrix<T, 3, 3>& d, int p, int q) {
  const T one = linalg_detail::one<T>();
  const T two = constant<T>(2.0);
  const T theta = (pointOf(d[q][q]) - pointOf(d[p][p])) / (two * pointOf(d[p][q]));
  // t is the root of t^2 - 2 theta t - 1 = 0 of the sign of theta (negative
  // when theta may be 0 or below).
  const bool positive = certainlyPositive(theta);
  const T root = squareRoot(square(theta) + one);
  const T t = positive ? theta + root : theta - root;
  const T c = (positive ? one : -one) / squareRoot(square(t) + one);
  const T s = t * c;
  const T s2 = square(s), c2 = square(c);

  const Vector<T, 3> P = d.row(p), Q = d.row(q);  // the old rows
  const int k = 3 - p - q;
  d[p][p] = P[p] * s2 + (Q[q] * c2 - two * P[q] * c * s);
  d[q][q] = P[p] * c2 + (two * P[q] * c * s + Q[q] * s2);
  d[q][p] = d[p][q] = (P[p] - Q[q]) * c * s + P[q] * (s2 - c2);
  d[k][p] = d[p][k] = P[k] * s - Q[k] * c;
  d[k][q] = d[q][k] = P[k] * c + Q[k] * s;
}

}  // namespace linalg_detail

// Writes into d a matrix obtained from the symmetric matrix a by Jacobi
// rotations, stopping when the off-diagonal part is small against the
// diagonal, stops decreasing (the last rotation is then undone) or offers no
// pivot that is certainly nonzero. Returns 0 only when a rotation leaves a
// diagonal whose square sum is exactly zero, 1 otherwise.
template <typename T>
int jacobiDiagonalize(const Matrix<T, 3, 3>& a, Matrix<T, 3, 3>& d) {
  using namespace linalg_detail;
  static const int pivotRows[3] = {1, 2, 2};
  static const int pivotCols[3] = {0, 0, 1};

  d = a;
  Matrix<T, 3, 3> undo = a;  // restoring it before any rotation changes nothing
  T prevOff = constant<T>(1e16);
  T off = offDiagonalSquareSum(d);
  T diag = diagonalSquareSum(d);
  if (!certainlyPositive(diag)) return 1;

  for (;;) {
    if (certainlyGreater(diag * jacobiConvergenceFactor<T>(), off)) return 1;
    if (!hasDecreased(off, prevOff)) {
      d = undo;
      return 1;
    }
    // The first position of the largest magnitude.
    int p = 0, q = 0;
    double best = 0.0;
    for (int n = 0; n < 3; ++n) {
      const double m = pivotMagnitude(d[pivotRows[n]][pivotCols[n]]);
      if (m > best) {
        best = m;
        p = pivotRows[n];
        q = pivotCols[n];
      }
    }
    if (best == 0.0) return 1;

    undo = d;
    jacobiRotate(d, p, q);

    prevOff = off;
    diag = diagonalSquareSum(d);
    if (isExactZero(diag)) return 0;
    off = offDiagonalSquareSum(d);
    if (isExactZero(off)) return 1;
  }
}

// An upper bound of the largest eigenvalue of the symmetric matrix a: the
// largest Gershgorin row bound of the rotated matrix. Over intervals the
// degenerate interval at that bound, valid for every symmetric point matrix
// in a.
template <typename T>
T maxEigenValue(const Matrix<T, 3, 3>& a) {
  Matrix<T, 3, 3> d;
  if (jacobiDiagonalize(a, d) == 0) throw std::runtime_error("maxEigenValue::Failed to diagonalize a matrix");
  return linalg_detail::largestRowBound(d, false);
}

// A bound of the spectral radius of the symmetric matrix a: the largest
// |d_ii| of the rotated matrix d plus 1e-5 times the sum of the d_ii^2, or
// the Gershgorin bound of d (largest |d_ii| + sum of |d_ik|, k != i) when
// that is larger, so that what is left off the diagonal is accounted for.
template <typename T>
T spectralRadius(const Matrix<T, 3, 3>& a) {
  using namespace linalg_detail;
  Matrix<T, 3, 3> d;
  if (jacobiDiagonalize(a, d) == 0) throw std::runtime_error("spectralRadius::Failed to diagonalize a matrix");
  const T m = largestAbs(Vector<T, 3>(d[0][0], d[1][1], d[2][2]));
  const T result = diagonalSquareSum(d) * spectralMargin<T>() + m;
  const T gershgorin = largestRowBound(d, true);
  if constexpr (isInterval<T>) {
    return gershgorin.right() > result.right() ? gershgorin : result;
  } else {
    return gershgorin > result ? gershgorin : result;
  }
}
