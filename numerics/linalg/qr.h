// The orthonormal factor of the QR decomposition of a 3 by 3 interval
// matrix, by Gram-Schmidt orthonormalisation of its columns in place.
#pragma once

#include <stdexcept>

#include "numerics/linalg/matrix.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/views.h"

// The columns are taken longest first (by certainly larger squared length;
// overlapping lengths keep their index order), each scaled to unit length
// and its projection removed from the columns still to come; every column
// keeps its position. A column whose remaining length is not certainly
// positive throws "Failed to decompose matrix", with q partly changed.
inline void gramSchmidt(Matrix<rigo::Interval, 3, 3>& q) {
  using linalg_detail::Interval;
  Vector<Interval, 3> squaredLength;
  for (int j = 0; j < 3; ++j) {
    Interval s = linalg_detail::zero<Interval>();
    for (int i = 0; i < 3; ++i) s = s + linalg_detail::square(q[i][j]);
    squaredLength[j] = s;
  }
  Vector<int, 3> order;
  squaredLength.decreasingOrder(order);

  for (int k = 0; k < 3; ++k) {
    ColumnVector<Interval, 3> c = q.column(order[k]);
    if (!c.scaleToUnitLength()) throw std::runtime_error("Failed to decompose matrix");
    for (int m = k + 1; m < 3; ++m) {
      ColumnVector<Interval, 3> d = q.column(order[m]);
      d -= (d * c) * c;
    }
  }
}
