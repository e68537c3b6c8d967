// Norm objects: a vector norm together with the matrix norm it induces, or
// for the three logarithmic norms with the logarithmic norm of a matrix.
// Code that needs some norm holds a Norm and calls it through its virtual
// operations; whoever makes the object decides which norm it is. The
// objects have no data, so one may be made on the spot for a single call.
//
// Instantiated for 3-element vectors and 3 by 3 matrices of intervals and of
// doubles. Over intervals the results enclose the norms of every point
// vector or matrix of the argument; for the matrix norms and logarithmic
// norms the right end is an upper bound.
#pragma once

#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

template <typename VectorT, typename MatrixT>
class Norm {
 public:
  using VectorType = VectorT;
  using MatrixType = MatrixT;
  using ScalarType = typename VectorType::ScalarType;

  virtual ScalarType vectorNorm(const VectorType& v) const = 0;
  // The induced norm, or for the logarithmic classes the logarithmic norm.
  virtual ScalarType matrixNorm(const MatrixType& a) const = 0;
  virtual std::string label() const = 0;
  // A new object of the same class, owned by the caller.
  virtual Norm* duplicate() const = 0;
  virtual ~Norm() {}
};

// Largest absolute component; the largest row sum of absolute values.
template <typename VectorT, typename MatrixT>
class MaxNorm : public Norm<VectorT, MatrixT> {
 public:
  using typename Norm<VectorT, MatrixT>::ScalarType;
  ScalarType vectorNorm(const VectorT& v) const override;
  ScalarType matrixNorm(const MatrixT& a) const override;
  std::string label() const override { return "Max norm "; }
  Norm<VectorT, MatrixT>* duplicate() const override { return new MaxNorm(); }
};

// Sum of absolute components; the largest column sum of absolute values.
template <typename VectorT, typename MatrixT>
class SumNorm : public Norm<VectorT, MatrixT> {
 public:
  using typename Norm<VectorT, MatrixT>::ScalarType;
  ScalarType vectorNorm(const VectorT& v) const override;
  ScalarType matrixNorm(const MatrixT& a) const override;
  std::string label() const override { return "Sum norm "; }
  Norm<VectorT, MatrixT>* duplicate() const override { return new SumNorm(); }
};

// Euclidean length; the square root of a bound of the spectral radius of
// transpose(A) * A.
template <typename VectorT, typename MatrixT>
class EuclNorm : public Norm<VectorT, MatrixT> {
 public:
  using typename Norm<VectorT, MatrixT>::ScalarType;
  ScalarType vectorNorm(const VectorT& v) const override;
  ScalarType matrixNorm(const MatrixT& a) const override;
  std::string label() const override { return "Eucl norm "; }
  Norm<VectorT, MatrixT>* duplicate() const override { return new EuclNorm(); }
};

// The max norm of vectors; the largest A_ii + sum of |A_ik|, k != i.
template <typename VectorT, typename MatrixT>
class MaxLNorm : public Norm<VectorT, MatrixT> {
 public:
  using typename Norm<VectorT, MatrixT>::ScalarType;
  ScalarType vectorNorm(const VectorT& v) const override;
  ScalarType matrixNorm(const MatrixT& a) const override;
  std::string label() const override { return "Max log norm "; }
  Norm<VectorT, MatrixT>* duplicate() const override { return new MaxLNorm(); }
};

// The sum norm of vectors; the largest A_jj + sum of |A_ij|, i != j.
template <typename VectorT, typename MatrixT>
class SumLNorm : public Norm<VectorT, MatrixT> {
 public:
  using typename Norm<VectorT, MatrixT>::ScalarType;
  ScalarType vectorNorm(const VectorT& v) const override;
  ScalarType matrixNorm(const MatrixT& a) const override;
  std::string label() const override { return "Sum log norm "; }
  Norm<VectorT, MatrixT>* duplicate() const override { return new SumLNorm(); }
};

// The Euclidean norm of vectors; an upper bound of the largest eigenvalue
// of (transpose(A) + A) / 2.
template <typename VectorT, typename MatrixT>
class EuclLNorm : public Norm<VectorT, MatrixT> {
 public:
  using typename Norm<VectorT, MatrixT>::ScalarType;
  ScalarType vectorNorm(const VectorT& v) const override;
  ScalarType matrixNorm(const MatrixT& a) const override;
  std::string label() const override { return "Eucl log norm "; }
  Norm<VectorT, MatrixT>* duplicate() const override { return new EuclLNorm(); }
};

namespace linalg_detail {
using NormIVector = Vector<rigo::Interval, 3>;
using NormIMatrix = Matrix<rigo::Interval, 3, 3>;
using NormDVector = Vector<double, 3>;
using NormDMatrix = Matrix<double, 3, 3>;
}  // namespace linalg_detail

// Compiled once, in norms.cc.
extern template class Norm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class MaxNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class SumNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class EuclNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class MaxLNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class SumLNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class EuclLNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
extern template class Norm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
extern template class MaxNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
extern template class SumNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
extern template class EuclNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
extern template class MaxLNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
extern template class SumLNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
extern template class EuclLNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
