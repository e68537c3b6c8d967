// Interval analysis on vectors and matrices beyond arithmetic: end points,
// midpoints, splitting into a point part and a remainder, intersection and
// hull, inclusion tests, absolute values, widths, exit times, transposition.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "numerics/linalg/matrix.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector_ops.h"

template <int dim>
Vector<linalg_detail::Interval, dim> leftPoints(const Vector<linalg_detail::Interval, dim>& u) {
  auto r = linalg_detail::makeVector<linalg_detail::Interval, dim>([&](int i) { return u[i].leftPoint(); });
  rigo::rounding::DoubleRounding::setUpward();  // as every interval operation leaves it
  return r;
}

template <int dim>
Vector<linalg_detail::Interval, dim> rightPoints(const Vector<linalg_detail::Interval, dim>& u) {
  auto r = linalg_detail::makeVector<linalg_detail::Interval, dim>([&](int i) { return u[i].rightPoint(); });
  rigo::rounding::DoubleRounding::setUpward();
  return r;
}

// Midpoints in the current rounding direction (a point of the element, not
// an enclosure of its centre).
template <int dim>
Vector<linalg_detail::Interval, dim> mid(const Vector<linalg_detail::Interval, dim>& u) {
  return linalg_detail::makeVector<linalg_detail::Interval, dim>([&](int i) { return u[i].mid(); });
}

template <int rows, int cols>
Matrix<linalg_detail::Interval, rows, cols> mid(const Matrix<linalg_detail::Interval, rows, cols>& a) {
  return linalg_detail::makeMatrix<linalg_detail::Interval, rows, cols>(
      [&](int i, int j) { return a[i][j].mid(); });
}

// x becomes its midpoints and rem the remainders, element by element, so
// that x + rem encloses the x that came in.
template <int dim>
void split(Vector<linalg_detail::Interval, dim>& x, Vector<linalg_detail::Interval, dim>& rem) {
  for (int i = 0; i < dim; ++i) x[i].split(rem[i]);
}

template <int rows, int cols>
void split(Matrix<linalg_detail::Interval, rows, cols>& x, Matrix<linalg_detail::Interval, rows, cols>& rem) {
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) x[i][j].split(rem[i][j]);
  }
}

template <int dim>
Vector<linalg_detail::Interval, dim> intersection(const Vector<linalg_detail::Interval, dim>& u,
                                                  const Vector<linalg_detail::Interval, dim>& v) {
  Vector<linalg_detail::Interval, dim> r;
  for (int i = 0; i < dim; ++i) {
    if (!rigo::intervals::intersection(u[i], v[i], r[i])) {
      throw std::runtime_error("Empty intersection of intervalVectors");
    }
  }
  return r;
}

template <int dim>
Vector<linalg_detail::Interval, dim> hull(const Vector<linalg_detail::Interval, dim>& u,
                                          const Vector<linalg_detail::Interval, dim>& v) {
  return linalg_detail::makeVector<linalg_detail::Interval, dim>(
      [&](int i) { return rigo::intervals::hull(u[i], v[i]); });
}

// Every element pushed out by the right end of s on both sides, rounded
// outward so that the widened vector contains the exact one.
template <int dim>
Vector<linalg_detail::Interval, dim> widen(const Vector<linalg_detail::Interval, dim>& u,
                                           const linalg_detail::Interval& s) {
  const double w = s.right();
  return linalg_detail::makeVector<linalg_detail::Interval, dim>([&](int i) {
    const double l = linalg_detail::subDown(u[i].left(), w);
    const double r = linalg_detail::addUp(u[i].right(), w);
    return linalg_detail::Interval(l, r);
  });
}

template <int dim>
bool isInside(const Vector<linalg_detail::Interval, dim>& u, const Vector<linalg_detail::Interval, dim>& v) {
  for (int i = 0; i < dim; ++i) {
    if (!u[i].isInside(v[i])) return false;
  }
  return true;
}

template <int dim>
bool isStrictlyInside(const Vector<linalg_detail::Interval, dim>& u,
                      const Vector<linalg_detail::Interval, dim>& v) {
  for (int i = 0; i < dim; ++i) {
    if (!u[i].isStrictlyInside(v[i])) return false;
  }
  return true;
}

// A lower bound of the time at which a point of the box x moving with a
// velocity in w leaves the box b (x must lie in b), and the first component
// that attains it.
template <int dim>
linalg_detail::Interval exitTime(const Vector<linalg_detail::Interval, dim>& x,
                                 const Vector<linalg_detail::Interval, dim>& w,
                                 const Vector<linalg_detail::Interval, dim>& b, int& index) {
  index = 0;
  linalg_detail::Interval t = rigo::intervals::exitTime(x[0], w[0], b[0]);
  for (int i = 1; i < dim; ++i) {
    const linalg_detail::Interval ti = rigo::intervals::exitTime(x[i], w[i], b[i]);
    if (ti.left() < t.left()) {
      t = ti;
      index = i;
    }
  }
  return linalg_detail::Interval(t.left(), t.left());
}

template <int dim>
linalg_detail::Interval exitTime(const Vector<linalg_detail::Interval, dim>& x,
                                 const Vector<linalg_detail::Interval, dim>& w,
                                 const Vector<linalg_detail::Interval, dim>& b) {
  int index;
  return exitTime(x, w, b, index);
}

template <int dim>
Vector<linalg_detail::Interval, dim> abs(const Vector<linalg_detail::Interval, dim>& u) {
  return linalg_detail::makeVector<linalg_detail::Interval, dim>(
      [&](int i) { return rigo::intervals::abs(u[i]); });
}

template <int dim>
Vector<double, dim> abs(const Vector<double, dim>& u) {
  return linalg_detail::makeVector<double, dim>([&](int i) { return std::fabs(u[i]); });
}

// The widths, each enclosed: [r - l rounded down, r - l rounded up].
template <int dim>
Vector<linalg_detail::Interval, dim> diam(const Vector<linalg_detail::Interval, dim>& u) {
  return linalg_detail::makeVector<linalg_detail::Interval, dim>([&](int i) {
    const double lo = linalg_detail::subDown(u[i].right(), u[i].left());
    const double hi = linalg_detail::subUp(u[i].right(), u[i].left());
    return linalg_detail::Interval(lo, hi);
  });
}

// The point [D, D], D an upper bound of every width (and at least 0).
template <int dim>
linalg_detail::Interval maxDiam(const Vector<linalg_detail::Interval, dim>& u) {
  double d = 0.0;
  for (int i = 0; i < dim; ++i) d = std::max(d, linalg_detail::subUp(u[i].right(), u[i].left()));
  return linalg_detail::Interval(d, d);
}

template <typename T, int rows, int cols>
Matrix<T, cols, rows> transpose(const Matrix<T, rows, cols>& a) {
  return linalg_detail::makeMatrix<T, cols, rows>([&](int i, int j) { return a[j][i]; });
}
