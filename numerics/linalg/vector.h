// Small fixed-size vectors of intervals, doubles or ints, stored inline, and
// the int vector whose length is chosen at run time (dimension 0), stored on
// the heap.
#pragma once

#include <cstdint>

#include "numerics/linalg/scalar.h"

template <typename T, int dim>
class Vector {
 public:
  using ScalarType = T;
  static constexpr int csDim = dim;

  Vector() { setToZero(); }
  // The dimension is fixed by the type; the argument is accepted and ignored.
  explicit Vector(int /*dimension*/) { setToZero(); }
  Vector(int /*dimension*/, const T* data) {
    for (int i = 0; i < dim; ++i) m_data[i] = data[i];
  }
  // Leaves the elements unset: for results that are written element by
  // element right after, so that nothing is filled twice.
  Vector(int /*dimension*/, bool) {}
  Vector(const T& x, const T& y, const T& z) requires(dim == 3) : m_data{x, y, z} {}
  Vector(const Vector&) = default;

  // An interval vector from a double one: degenerate intervals [v_i, v_i].
  template <typename U>
    requires(linalg_detail::isInterval<T> && std::is_same_v<U, double>)
  Vector(const Vector<U, dim>& v) {
    for (int i = 0; i < dim; ++i) m_data[i] = T(v[i], v[i]);
  }

  Vector& operator=(const Vector&) = default;
  Vector& operator=(const T& sArg) {
    const T s = sArg;  // sArg may be one of our own elements
    for (int i = 0; i < dim; ++i) m_data[i] = s;
    return *this;
  }

  T& operator[](int i) { return m_data[i]; }
  const T& operator[](int i) const { return m_data[i]; }
  static constexpr int dimension() { return dim; }

  T* begin() { return m_data; }
  T* end() { return m_data + dim; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + dim; }

  void setToZero() {
    for (int i = 0; i < dim; ++i) m_data[i] = linalg_detail::zero<T>();
  }

  Vector& operator+=(const Vector& v) {
    for (int i = 0; i < dim; ++i) m_data[i] += v.m_data[i];
    return *this;
  }
  Vector& operator+=(const T& sArg) {
    const T s = sArg;
    for (int i = 0; i < dim; ++i) m_data[i] += s;
    return *this;
  }
  Vector& operator-=(const Vector& v) {
    for (int i = 0; i < dim; ++i) m_data[i] -= v.m_data[i];
    return *this;
  }
  Vector& operator-=(const T& sArg) {
    const T s = sArg;
    for (int i = 0; i < dim; ++i) m_data[i] -= s;
    return *this;
  }
  Vector& operator*=(const T& sArg) {
    const T s = sArg;
    for (int i = 0; i < dim; ++i) m_data[i] *= s;
    return *this;
  }
  // Over intervals a divisor containing 0 throws on the first element,
  // before anything is changed.
  Vector& operator/=(const T& sArg) {
    const T s = sArg;
    for (int i = 0; i < dim; ++i) m_data[i] /= s;
    return *this;
  }

  // The indices of the elements from largest to smallest, by a bubble sort
  // that swaps only when the later element is certainly greater, so that
  // equal or overlapping elements keep their index order.
  void decreasingOrder(Vector<int, dim>& order) const {
    for (int i = 0; i < dim; ++i) order[i] = i;
    for (int i = 0; i < dim; ++i) {
      for (int j = dim - 1; j > i; --j) {
        const int a = order[j - 1];
        const int b = order[j];
        if (linalg_detail::certainlyGreater(m_data[b], m_data[a])) {
          order[j - 1] = b;
          order[j] = a;
        }
      }
    }
  }

  T euclideanNorm() const {
    T s = linalg_detail::zero<T>();
    for (int i = 0; i < dim; ++i) s = s + linalg_detail::square(m_data[i]);
    return linalg_detail::rootOfSquareSum(s);
  }

  // Divides the vector by its length; false, and the vector unchanged, when
  // the length has no positive lower bound.
  bool scaleToUnitLength() {
    const T n = euclideanNorm();
    if (!linalg_detail::certainlyPositive(n)) return false;
    *this /= n;
    return true;
  }

 private:
  T m_data[dim];
};

// The int vector of run-time length: owns an array of exactly n ints.
template <>
class Vector<int, 0> {
 public:
  using ScalarType = int;

  // n ints left for the caller to fill.
  explicit Vector(int n) : m_data(new int[n]), m_dim(n) {}
  Vector(int n, const int* values) : Vector(n) {
    for (int i = 0; i < n; ++i) m_data[i] = values[i];
  }
  Vector(const Vector& v) : Vector(v.m_dim, v.m_data) {}
  ~Vector() { delete[] m_data; }

  // Keeps the array when the lengths agree.
  Vector& operator=(const Vector& v) {
    if (this == &v) return *this;
    if (m_dim != v.m_dim) {
      int* fresh = new int[v.m_dim];
      delete[] m_data;
      m_data = fresh;
      m_dim = v.m_dim;
    }
    for (int i = 0; i < m_dim; ++i) m_data[i] = v.m_data[i];
    return *this;
  }

  int& operator[](int i) { return m_data[i]; }
  const int& operator[](int i) const { return m_data[i]; }
  int dimension() const { return m_dim; }

  int* begin() { return m_data; }
  int* end() { return m_data + m_dim; }
  const int* begin() const { return m_data; }
  const int* end() const { return m_data + m_dim; }

 private:
  int* m_data;
  std::int32_t m_dim;
};
