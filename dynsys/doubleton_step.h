// The linear part of one step of a doubleton set x + B r + C r0, which the
// sets of first and second order share. Given the image y of x (a point),
// an enclosure rest of what else the step adds, and J, the derivative of
// the map between x and the set, the image lies in y + Q r' + C' r0: C' is
// the midpoint of J C, whose remainder times r0 joins rest, and Q the
// orthonormal factor of the QR decomposition of the midpoint of A = J B,
// so that r' = (Qt A) r + Qt rest with the transpose Qt as Q's inverse.
#pragma once

#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/qr.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_functions.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynset {

// The outputs may be the set's own parts: each part is read before the
// output of the same name is written, in the order C, x, r, B. A failed QR
// decomposition ("Failed to decompose matrix") leaves newC written and the
// other outputs as they were.
template <typename MatrixT, typename VectorT>
void doubletonStep(const MatrixT& J, const VectorT& y, VectorT rest, const MatrixT& B, const VectorT& r,
                   const MatrixT& C, const VectorT& r0, VectorT& newX, MatrixT& newB, VectorT& newR, MatrixT& newC) {
  MatrixT Crest;
  newC = J * C;
  split(newC, Crest);
  rest += Crest * r0;
  const MatrixT A = J * B;
  MatrixT Q = mid(A);
  gramSchmidt(Q);
  const MatrixT Qt = transpose(Q);
  newX = y;
  const VectorT QtRest = Qt * rest;
  const MatrixT QtA = Qt * A;
  const VectorT QtAr = QtA * r;
  newR = QtAr + QtRest;
  newB = Q;
}

}  // namespace rigo::dynset
