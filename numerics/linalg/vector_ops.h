// Arithmetic and comparisons of vectors. Every operator builds a new vector
// element by element in index order from the element operations, so the
// interval forms round each left end down and each right end up and
// enclose the exact result for every choice of points from the operands;
// the double forms compute in the current rounding direction.
#pragma once

#include <type_traits>

#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace linalg_detail {

// Applies f to the elements at each index and collects the results.
template <typename T, int dim, typename F>
inline Vector<T, dim> makeVector(F f) {
  Vector<T, dim> r(dim, true);
  for (int i = 0; i < dim; ++i) r[i] = f(i);
  return r;
}

// Scalar types that multiply and divide vectors of T as plain numbers:
// double, int and long for interval vectors; int and long for double ones
// (double itself is then the element type). Over intervals a number is the
// point [n, n], an integer that no double holds exactly the two doubles
// around it, so the results still enclose the exact ones.
template <typename T, typename N>
inline constexpr bool isNumberFor =
    (std::is_same_v<N, double> || std::is_same_v<N, int> || std::is_same_v<N, long>) &&
    !std::is_same_v<N, T>;

}  // namespace linalg_detail

template <typename T, int dim>
Vector<T, dim> operator+(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] + v[i]; });
}

template <typename T, int dim>
Vector<T, dim> operator+(const Vector<T, dim>& u, const T& s) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] + s; });
}

template <typename T, int dim>
Vector<T, dim> operator-(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] - v[i]; });
}

template <typename T, int dim>
Vector<T, dim> operator-(const Vector<T, dim>& u, const T& s) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] - s; });
}

template <typename T, int dim>
Vector<T, dim> operator-(const Vector<T, dim>& u) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return -u[i]; });
}

// The scalar product: each product rounded on its own, accumulated from 0
// in index order.
template <typename T, int dim>
T operator*(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  T acc = linalg_detail::zero<T>();
  for (int k = 0; k < dim; ++k) acc = acc + u[k] * v[k];
  return acc;
}

template <typename T, int dim>
Vector<T, dim> operator*(const T& s, const Vector<T, dim>& u) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return s * u[i]; });
}

template <typename T, int dim>
Vector<T, dim> operator*(const Vector<T, dim>& u, const T& s) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return s * u[i]; });
}

template <typename T, int dim, typename N>
  requires linalg_detail::isNumberFor<T, N>
Vector<T, dim> operator*(N n, const Vector<T, dim>& u) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] * n; });
}

template <typename T, int dim, typename N>
  requires linalg_detail::isNumberFor<T, N>
Vector<T, dim> operator*(const Vector<T, dim>& u, N n) {
  return n * u;
}

// Over intervals a divisor containing 0 throws before any element is made.
template <typename T, int dim>
Vector<T, dim> operator/(const Vector<T, dim>& u, const T& s) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] / s; });
}

// Over intervals the number 0 throws before any element is made.
template <typename T, int dim, typename N>
  requires linalg_detail::isNumberFor<T, N>
Vector<T, dim> operator/(const Vector<T, dim>& u, N n) {
  return linalg_detail::makeVector<T, dim>([&](int i) { return u[i] / n; });
}

// Comparisons hold when they hold for every pair of elements; interval
// elements must compare for every choice of points, so overlapping vectors
// are neither <= nor >=. A NaN end makes a comparison fail.
template <typename T, int dim>
bool operator>=(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  for (int i = 0; i < dim; ++i) {
    if (!linalg_detail::certainlyGreaterEq(u[i], v[i])) return false;
  }
  return true;
}

template <typename T, int dim>
bool operator>(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  for (int i = 0; i < dim; ++i) {
    if (!linalg_detail::certainlyGreater(u[i], v[i])) return false;
  }
  return true;
}

template <typename T, int dim>
bool operator<=(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  return v >= u;
}

template <typename T, int dim>
bool operator<(const Vector<T, dim>& u, const Vector<T, dim>& v) {
  return v > u;
}
