// Second-order coefficients of a map R^d -> R^d: for each component i and
// each unordered pair j <= k of variables one interval, at
// i*d(d+1)/2 + k(k+1)/2 + j (within a component the pairs go column by
// column of the upper triangle: (0,0), (0,1), (1,1), (0,2), ...).
#pragma once

#include <stdexcept>
#include <utility>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"

namespace rigo::map {

class C2Coeff {
 public:
  using ScalarType = rigo::Interval;

  rigo::Interval* m_elements;
  int m_dimension;

  // d * d(d+1)/2 entries, all [0,0] until set.
  explicit C2Coeff(int dimension)
      : m_elements(new rigo::Interval[entryCount(dimension)]()), m_dimension(dimension) {}
  C2Coeff(const C2Coeff& other)
      : m_elements(new rigo::Interval[entryCount(other.m_dimension)]), m_dimension(other.m_dimension) {
    copyEntries(other);
  }
  C2Coeff(C2Coeff&& other) noexcept
      : m_elements(std::exchange(other.m_elements, nullptr)),
        m_dimension(std::exchange(other.m_dimension, 0)) {}
  ~C2Coeff() { delete[] m_elements; }

  // In place when the dimensions agree, otherwise into a new array.
  C2Coeff& operator=(const C2Coeff& other) {
    if (this == &other) return *this;
    if (m_dimension != other.m_dimension) {
      rigo::Interval* fresh = new rigo::Interval[entryCount(other.m_dimension)];
      delete[] m_elements;
      m_elements = fresh;
      m_dimension = other.m_dimension;
    }
    copyEntries(other);
    return *this;
  }
  C2Coeff& operator=(C2Coeff&& other) noexcept {
    std::swap(m_elements, other.m_elements);
    std::swap(m_dimension, other.m_dimension);
    return *this;
  }

  static int entryCount(int dimension) { return dimension * (dimension * (dimension + 1) / 2); }
  int size() const { return entryCount(m_dimension); }

  // Position of entry (i; j, k); (i; k, j) is the same entry.
  int position(int i, int j, int k) const {
    if (j > k) std::swap(j, k);
    return i * (m_dimension * (m_dimension + 1) / 2) + k * (k + 1) / 2 + j;
  }
  rigo::Interval& operator()(int i, int j, int k) { return m_elements[position(i, j, k)]; }
  const rigo::Interval& operator()(int i, int j, int k) const { return m_elements[position(i, j, k)]; }

  void setToZero() {
    const int n = size();
    for (int e = 0; e < n; ++e) m_elements[e] = rigo::Interval(0.0, 0.0);
  }

  // Entry by entry, outward rounded.
  C2Coeff& operator+=(const C2Coeff& other) {
    if (m_dimension != other.m_dimension) {
      throw std::runtime_error("incompatible dimensions in C2Coeff::operator+=");
    }
    const int n = size();
    for (int e = 0; e < n; ++e) m_elements[e] += other.m_elements[e];
    return *this;
  }

 private:
  void copyEntries(const C2Coeff& other) {
    const int n = size();
    for (int e = 0; e < n; ++e) m_elements[e] = other.m_elements[e];
  }
};

// Every entry of x becomes its midpoint c (rounded upward) and the entry of
// rem the remainder [-(c-l), r-c], so that c + rem encloses the old entry.
inline void split(C2Coeff& x, C2Coeff& rem) {
  if (x.m_dimension != rem.m_dimension) {
    throw std::runtime_error("Incompatible vectors in function split");
  }
  const int n = x.size();
  for (int e = 0; e < n; ++e) x.m_elements[e].split(rem.m_elements[e]);
}

// The second-order coefficients of the linear map A after the map whose
// coefficients c holds: entry (k; i, j) = sum over l of A(k,l) * c(l; i, j),
// the terms added in the order l = 0, 1, 2 to a zero start.
inline C2Coeff operator*(const Matrix<rigo::Interval, 3, 3>& A, const C2Coeff& c) {
  if (c.m_dimension != 3) {
    throw std::runtime_error("operator* - incompatible dimensions of matrix and C2Coeff");
  }
  C2Coeff result(3);
  for (int i = 0; i < 3; ++i) {
    for (int j = i; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) {
        rigo::Interval sum(0.0, 0.0);
        for (int l = 0; l < 3; ++l) sum += A[k][l] * c(l, i, j);
        result(k, i, j) = sum;
      }
    }
  }
  return result;
}

}  // namespace rigo::map
