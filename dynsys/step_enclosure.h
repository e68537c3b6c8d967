// The enclosures over one time step that the Taylor integrators share: the
// a-priori enclosure of the solutions, found by inflating a guess until the
// Picard operator maps it strictly inside itself, and the enclosure of the
// derivative of the flow by the initial value from a bound of the
// logarithmic norm of Df.
#pragma once

#include <algorithm>

#include "dynsys/growth_bound.h"
#include "dynsys/taylor_exception.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynsys {

// The solutions through every point of x over the times [0,1]·h, in the
// coordinates 0..d-1; f(v) is field(v, 0). Z starts as x + [-0.2, 1.2] h
// f(x), widened by 1e-15; each round takes Y = x + [0,1] h f(Z) and
// rebuilds, 1.5 times as wide about Y's midpoint, every coordinate of Z
// that does not hold Y strictly inside. Y is an enclosure once all
// coordinates pass in one round: a solution cannot leave Z, since up to
// that time it stays in Y. Ten rounds at most; then TaylorException with
// the message, x and h.
template <typename FieldT, typename VectorT, typename ScalarT>
VectorT aPrioriEnclosure(const FieldT& field, const VectorT& x, const ScalarT& h, int d, int* found,
                         const char* message) {
  constexpr int maxRounds = 10;
  const ScalarT T = ScalarT(-0.2, 1.2) * h;
  const ScalarT H = ScalarT(0.0, 1.0) * h;
  VectorT Y;
  *found = 0;
  VectorT small;
  for (int i = 0; i < d; ++i) small[i] = ScalarT(-1.0, 1.0) * 1e-15;
  VectorT Z = x + T * field(x, 0);
  Z = Z + small;
  for (int k = 0; k < maxRounds && *found == 0; ++k) {
    Y = x + H * field(Z, 0);
    *found = 1;
    for (int i = 0; i < d; ++i) {
      if (Z[i].left() < Y[i].left() && Y[i].right() < Z[i].right()) continue;
      *found = 0;
      ScalarT mid, radius;
      Y[i].split(mid, radius);
      Z[i] = mid + ScalarT(1.5) * radius;
    }
  }
  if (*found == 0) throw TaylorException<VectorT>(message, x, h);
  return Y;
}

// A bound of the logarithmic norm of -Df, which governs the steps that
// reach back in time; 0 for the others, which do not use it.
template <typename NormT, typename MatrixT, typename ScalarT>
double backwardLogNormBound(const NormT& norm, const MatrixT& Df, const ScalarT& h) {
  if (h.left() >= 0) return 0.0;
  return norm.matrixNorm(ScalarT(-1.0) * Df).right();
}

// D(t) = I + integral of Df(x(s)) D(s) ds over the times of [0,1]·h, Df
// the derivative of f over an a-priori enclosure and every entry of D(s)
// within e = [-E, E], E the exponential bound of the norm of D(s) from the
// logarithmic-norm bounds l (and lBackward); each entry is also kept
// within e. Rows and columns 0..d-1.
template <typename MatrixT, typename ScalarT>
MatrixT flowDerivativeEnclosure(const MatrixT& Df, double l, double lBackward, const ScalarT& h, int d) {
  const ScalarT H = ScalarT(0.0, 1.0) * h;
  const ScalarT E = exponentialBound(l, lBackward, h);
  const ScalarT e = ScalarT(-1.0, 1.0) * E;
  MatrixT B;
  B = e;
  MatrixT W = MatrixT::unitMatrix(d) + (H * Df) * B;
  for (int r = 0; r < d; ++r) {
    for (int s = 0; s < d; ++s) {
      W[r][s] = ScalarT(std::max(W[r][s].left(), e.left()), std::min(W[r][s].right(), e.right()));
    }
  }
  return W;
}

}  // namespace rigo::dynsys
