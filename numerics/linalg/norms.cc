/*
 * Computes vector norms, the matrix norms they induce and logarithmic matrix norms, for intervals
 * and doubles alike. The max and sum norms reduce a matrix to one absolute sum per row or column
 * and keep the largest, while the two Euclidean classes bound eigenvalues of a symmetric matrix
 * built from the argument and its transpose. Each logarithmic class measures vectors as its plain
 * counterpart does and differs in the matrix operation. The sums and the guarded root they share
 * sit in the unnamed namespace.
 */
#include "numerics/linalg/norms.h"

#include <cmath>

#include "numerics/linalg/eigen.h"
#include "numerics/linalg/gershgorin.h"
#include "numerics/linalg/magnitude.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector_functions.h"

namespace {

using linalg_detail::absValue;

template <typename V>
typename V::ScalarType sumOfAbs(const V& v) {
  using T = typename V::ScalarType;
  T s = linalg_detail::zero<T>();
  for (int i = 0; i < V::dimension(); ++i) s = s + absValue(v[i]);
  return s;
}

// The square root of a sum of squares or of a bound of a spectral radius.
// Over intervals its negative part, which only rounding can produce, is
// cut off; a value wholly below 0 is an error.
template <typename T>
T nonnegativeRoot(const T& x) {
  if constexpr (linalg_detail::isInterval<T>) {
    if (x.right() < 0.0) {
      throw linalg_detail::IntervalError(" Nonnegative part is empty! ", x.left(), x.right());
    }
    // Clipping matters because an interval such as [-1e-17, 4] is a legitimate argument: it
    // becomes [0, 4], whose root encloses [0, 2].
    return rigo::intervals::sqrt(linalg_detail::Interval(x.left() > 0.0 ? x.left() : 0.0, x.right()));
  } else {
    // A double that rounding pushed just below 0 gives a tiny root here instead of NaN.
    return std::sqrt(std::fabs(x));
  }
}

template <typename V>
typename V::ScalarType sumOfSquares(const V& v) {
  using T = typename V::ScalarType;
  T s = linalg_detail::zero<T>();
  // square() is tighter than v[i] * v[i] over intervals: [-1, 2] gives [0, 4], where the product,
  // treating its factors as independent, gives [-2, 4].
  for (int i = 0; i < V::dimension(); ++i) s = s + linalg_detail::square(v[i]);
  return s;
}

}  // namespace

template <typename V, typename M>
typename MaxNorm<V, M>::ScalarType MaxNorm<V, M>::vectorNorm(const V& v) const {
  return linalg_detail::largestAbs(v);
}

// The vector norm is called through the object, as the induced norm of the
// class it runs on.
template <typename V, typename M>
typename MaxNorm<V, M>::ScalarType MaxNorm<V, M>::matrixNorm(const M& a) const {
  V w;
  // Rows (1, -2, 0), (0, 3, 0) and (1, 1, -4) give w = (3, 3, 6) and the norm 6.
  for (int i = 0; i < 3; ++i) w[i] = sumOfAbs(V(a.row(i)));
  return this->vectorNorm(w);
}

template <typename V, typename M>
typename SumNorm<V, M>::ScalarType SumNorm<V, M>::vectorNorm(const V& v) const {
  return sumOfAbs(v);
}

template <typename V, typename M>
typename SumNorm<V, M>::ScalarType SumNorm<V, M>::matrixNorm(const M& a) const {
  V w;
  for (int j = 0; j < 3; ++j) w[j] = sumOfAbs(V(a.column(j)));
  // The maximum is taken by a MaxNorm because this class's own vectorNorm would add the column
  // sums: (2, 6, 4) must give 6, not 12.
  return MaxNorm<V, M>().vectorNorm(w);
}

template <typename V, typename M>
typename EuclNorm<V, M>::ScalarType EuclNorm<V, M>::vectorNorm(const V& v) const {
  return nonnegativeRoot(sumOfSquares(v));
}

template <typename V, typename M>
typename EuclNorm<V, M>::ScalarType EuclNorm<V, M>::matrixNorm(const M& a) const {
  // The diagonal of the product comes from general multiplication, not square(), so over wide
  // intervals it can reach below 0 before the root clips it.
  return nonnegativeRoot(spectralRadius(transpose(a) * a));
}

template <typename V, typename M>
typename MaxLNorm<V, M>::ScalarType MaxLNorm<V, M>::vectorNorm(const V& v) const {
  return linalg_detail::largestAbs(v);
}

template <typename V, typename M>
typename MaxLNorm<V, M>::ScalarType MaxLNorm<V, M>::matrixNorm(const M& a) const {
  // The diagonal enters with its sign, so the result may be negative: a row with diagonal -3 and
  // two others of size 1 contributes -1.
  return linalg_detail::largestRowBound(a, false);
}

template <typename V, typename M>
typename SumLNorm<V, M>::ScalarType SumLNorm<V, M>::vectorNorm(const V& v) const {
  return sumOfAbs(v);
}

// The row bounds of the transpose are the column bounds of a.
template <typename V, typename M>
typename SumLNorm<V, M>::ScalarType SumLNorm<V, M>::matrixNorm(const M& a) const {
  return linalg_detail::largestRowBound(transpose(a), false);
}

template <typename V, typename M>
typename EuclLNorm<V, M>::ScalarType EuclLNorm<V, M>::vectorNorm(const V& v) const {
  return nonnegativeRoot(sumOfSquares(v));
}

template <typename V, typename M>
typename EuclLNorm<V, M>::ScalarType EuclLNorm<V, M>::matrixNorm(const M& a) const {
  using T = typename V::ScalarType;
  // No root is taken, since this is a signed growth bound and not a length: for minus the identity
  // the largest eigenvalue is -1. The divisor is built as a T because operator/ deduces its scalar
  // from the element type.
  return maxEigenValue((transpose(a) + a) / linalg_detail::constant<T>(2.0));
}

// The member bodies are visible only here, so another vector and matrix pair needs its own
// instantiations in this list, matched by the extern declarations in the header.
template class Norm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class MaxNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class SumNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class EuclNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class MaxLNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class SumLNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class EuclLNorm<linalg_detail::NormIVector, linalg_detail::NormIMatrix>;
template class Norm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
template class MaxNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
template class SumNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
template class EuclNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
template class MaxLNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
template class SumLNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
template class EuclLNorm<linalg_detail::NormDVector, linalg_detail::NormDMatrix>;
