// Small fixed-size matrices of intervals or doubles, stored inline row by
// row: element (i, j) is at position i * cols + j.
#pragma once

#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/views.h"

template <typename T, int rows, int cols>
class Matrix {
 public:
  using ScalarType = T;
  using VectorType = Vector<T, cols>;
  static constexpr int csRows = rows;
  static constexpr int csCols = cols;

  Matrix() { setToZero(); }
  // Leaves the elements unset: for results written element by element.
  Matrix(int /*rows*/, int /*cols*/, bool) {}
  Matrix(const Matrix&) = default;

  // An interval matrix from a double one: degenerate intervals [a_ij, a_ij].
  template <typename U>
    requires(linalg_detail::isInterval<T> && std::is_same_v<U, double>)
  Matrix(const Matrix<U, rows, cols>& a) {
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) m_data[i * cols + j] = T(a[i][j], a[i][j]);
    }
  }

  Matrix& operator=(const Matrix&) = default;
  // Every element becomes s.
  Matrix& operator=(const T& sArg) {
    const T s = sArg;  // sArg may be one of our own elements
    for (T& e : m_data) e = s;
    return *this;
  }

  // A[i][j] is row i, column j.
  T* operator[](int i) { return m_data + i * cols; }
  const T* operator[](int i) const { return m_data + i * cols; }
  static constexpr int numberOfRows() { return rows; }
  static constexpr int numberOfColumns() { return cols; }

  T* begin() { return m_data; }
  T* end() { return m_data + rows * cols; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + rows * cols; }

  ColumnVector<T, rows> column(int j) { return ColumnVector<T, rows>(m_data + j, cols, rows); }
  ColumnVector<const T, rows> column(int j) const {
    return ColumnVector<const T, rows>(m_data + j, cols, rows);
  }
  MatrixRow<T> row(int i) { return MatrixRow<T>(m_data + i * cols, cols); }
  MatrixRow<const T> row(int i) const { return MatrixRow<const T>(m_data + i * cols, cols); }

  void setToZero() {
    for (T& e : m_data) e = linalg_detail::zero<T>();
  }

  // Zero except the first n diagonal elements, which are one. An n beyond
  // the diagonal is taken as its full length.
  static Matrix unitMatrix(int n) {
    Matrix m;
    const int diagonal = rows < cols ? rows : cols;
    if (n > diagonal) n = diagonal;
    for (int k = 0; k < n; ++k) m.m_data[k * cols + k] = linalg_detail::one<T>();
    return m;
  }

  Matrix& operator*=(const T& sArg) {
    const T s = sArg;
    for (T& e : m_data) e *= s;
    return *this;
  }

  Matrix& operator+=(const Matrix& b) {
    for (int k = 0; k < rows * cols; ++k) m_data[k] += b.m_data[k];
    return *this;
  }

 private:
  T m_data[rows * cols];
};
