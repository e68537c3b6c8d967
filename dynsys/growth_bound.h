// A bound over one time step for the solution of y' = A(t) y + g(t),
// y(0) = 0, when the logarithmic norm of A stays below l and the norm of g
// below c (in the vector norm that goes with that logarithmic norm): every
// component of y lies in [-b, b] with b = c (e^(hl) - 1) / l, or c h when
// l = 0. It bounds the variational equations of order 2 and more, whose
// solutions start from 0.
#pragma once

#include <algorithm>
#include <cmath>

#include "numerics/intervals/interval.h"
#include "numerics/intervals/interval_exp.h"

namespace rigo::dynsys {

// c >= 0; h is the (interval) time step. All bounds outward rounded.
inline Interval growthBound(double c, double l, const Interval& h) {
  const Interval cc(c, c);
  double b;
  if (l == 0) {
    const double eta = std::max(std::fabs(h.left()), std::fabs(h.right()));
    b = abs(cc * eta).right();
  } else {
    const Interval E1 = exp(h * l) - Interval(1.0, 1.0);
    b = abs((cc * E1) / l).right();
  }
  return Interval(-b, b);
}

}  // namespace rigo::dynsys
