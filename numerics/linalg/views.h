// Views of one column or one row of a matrix: they read, write and combine
// the elements in place. A view owns nothing; the matrix must outlive it.
// The element type may be const for views of a const matrix.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace linalg_detail {

// Copies the first n entries of a view into a vector, zero beyond them; a
// view longer than the vector does not fit.
template <typename V, typename View>
inline V viewToVector(const View& view, const char* message) {
  using T = typename V::ScalarType;
  const int n = view.dimension();
  if (n > V::dimension()) throw std::range_error(message);
  V v(V::dimension(), true);
  for (int k = 0; k < V::dimension(); ++k) v[k] = k < n ? T(view[k]) : zero<T>();
  return v;
}

}  // namespace linalg_detail

template <typename T, int dim>
class ColumnVector {
 public:
  using ScalarType = std::remove_const_t<T>;
  using VectorType = Vector<ScalarType, dim>;

  ColumnVector(T* first, int stride, int dimension)
      : m_first(first), m_stride(stride), m_dim(dimension) {}

  T& operator[](int k) const { return m_first[k * m_stride]; }
  int dimension() const { return m_dim; }
  int stride() const { return m_stride; }

  // Assigning one view to another would rebind a copy and write nothing;
  // write the elements through a vector instead: c = VectorType(other).
  ColumnVector(const ColumnVector&) = default;
  ColumnVector& operator=(const ColumnVector&) = delete;

  ColumnVector& operator=(const VectorType& v) {
    if (m_dim != dim) {
      throw std::range_error("ColumnVector::operator= error - cannot change dimension of vector.");
    }
    for (int k = 0; k < dim; ++k) (*this)[k] = v[k];
    return *this;
  }

  ColumnVector& operator-=(const VectorType& v) {
    if (m_dim != dim) {
      throw std::range_error("ColumnVector::operator-= error - different dimensions of vectors.");
    }
    for (int k = 0; k < dim; ++k) (*this)[k] -= v[k];
    return *this;
  }

  ScalarType euclideanNorm() const {
    ScalarType s = linalg_detail::zero<ScalarType>();
    for (int k = 0; k < m_dim; ++k) s = s + linalg_detail::square((*this)[k]);
    return linalg_detail::rootOfSquareSum(s);
  }

  // Divides the column by its length; false, and the column unchanged, when
  // the length has no positive lower bound.
  bool scaleToUnitLength() {
    const ScalarType n = euclideanNorm();
    if (!linalg_detail::certainlyPositive(n)) return false;
    for (int k = 0; k < m_dim; ++k) (*this)[k] /= n;
    return true;
  }

  operator VectorType() const {
    return linalg_detail::viewToVector<VectorType>(
        *this, "ColumnVector::operator Vector error - column longer than vector.");
  }

 private:
  T* m_first;
  std::int32_t m_stride;
  std::int32_t m_dim;
};

template <typename T>
class MatrixRow {
 public:
  using ScalarType = std::remove_const_t<T>;
  using VectorType = Vector<ScalarType, 3>;

  MatrixRow(T* first, int dimension) : m_first(first), m_dim(dimension) {}

  T& operator[](int k) const { return m_first[k]; }
  int dimension() const { return m_dim; }

  operator VectorType() const {
    return linalg_detail::viewToVector<VectorType>(
        *this, "MatrixRow::operator Vector error - row longer than vector.");
  }

 private:
  T* m_first;
  std::int32_t m_dim;
};

// s times every entry of the column; entries beyond a shorter column are 0.
template <typename T, int dim>
Vector<std::remove_const_t<T>, dim> operator*(const std::type_identity_t<std::remove_const_t<T>>& s,
                                              const ColumnVector<T, dim>& c) {
  using S = std::remove_const_t<T>;
  const int n = c.dimension();
  if (n > dim) throw std::range_error("operator*(Scalar,ColumnVector) error - column longer than vector.");
  Vector<S, dim> r(dim, true);
  for (int k = 0; k < dim; ++k) r[k] = k < n ? s * c[k] : linalg_detail::zero<S>();
  return r;
}

// The scalar product of two columns, summed over their entries.
template <typename T1, typename T2, int dim>
  requires std::is_same_v<std::remove_const_t<T1>, std::remove_const_t<T2>>
std::remove_const_t<T1> operator*(const ColumnVector<T1, dim>& c1, const ColumnVector<T2, dim>& c2) {
  using S = std::remove_const_t<T1>;
  if (c1.dimension() != c2.dimension()) {
    throw std::range_error("operator*(ColumnVector,ColumnVector) error - different dimensions of vectors.");
  }
  S acc = linalg_detail::zero<S>();
  for (int k = 0; k < c1.dimension(); ++k) acc = acc + c1[k] * c2[k];
  return acc;
}

// The sum of two columns; entries beyond shorter columns are 0.
template <typename T1, typename T2, int dim>
  requires std::is_same_v<std::remove_const_t<T1>, std::remove_const_t<T2>>
Vector<std::remove_const_t<T1>, dim> operator+(const ColumnVector<T1, dim>& c1,
                                               const ColumnVector<T2, dim>& c2) {
  using S = std::remove_const_t<T1>;
  const int n = c1.dimension();
  if (n != c2.dimension()) {
    throw std::range_error("operator+(ColumnVector,ColumnVector) error - different dimensions of vectors.");
  }
  if (n > dim) throw std::range_error("operator+(ColumnVector,ColumnVector) error - columns longer than vector.");
  Vector<S, dim> r(dim, true);
  for (int k = 0; k < dim; ++k) r[k] = k < n ? c1[k] + c2[k] : linalg_detail::zero<S>();
  return r;
}
