// Absolute values and the largest absolute value of the elements of a
// vector, over intervals and doubles.
#pragma once

#include <cmath>

#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace linalg_detail {

// The larger of a and b; a NaN in b is passed on rather than dropped.
inline double largerEnd(double a, double b) { return (b > a || std::isnan(b)) ? b : a; }

// |x|: for an interval [0, max |end|] when it contains 0, else
// [min |end|, max |end|].
template <typename T>
inline T absValue(const T& x) {
  if constexpr (isInterval<T>) {
    return rigo::intervals::abs(x);
  } else {
    return std::fabs(x);
  }
}

// The largest |v_i|. Over intervals the interval maximum [max of left ends,
// max of right ends] of the |v_i|, which contains max |x_i| for every point x
// of v; keeping the |v_i| of one component would not.
template <typename T, int dim>
inline T largestAbs(const Vector<T, dim>& v) {
  T m = zero<T>();
  for (int i = 0; i < dim; ++i) {
    const T t = absValue(v[i]);
    if constexpr (isInterval<T>) {
      m = Interval(largerEnd(m.left(), t.left()), largerEnd(m.right(), t.right()));
    } else {
      if (m <= t) m = t;
    }
  }
  return m;
}

}  // namespace linalg_detail
