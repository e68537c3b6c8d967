// Bounds over one time step for linear equations y' = A(t) y + g(t) when
// the logarithmic norm of A stays below l and the norm of g below c (in the
// vector norm that goes with that logarithmic norm).
//
// growthBound: for y(0) = 0 every component of y lies in [-b, b] with
// b = c (e^(hl) - 1) / l, or c h when l = 0. It bounds the variational
// equations of order 2 and more, whose solutions start from 0.
//
// Steps that reach back in time, h < 0, follow the reversed equation
// y' = -A y - g over |h|: its logarithmic norm is that of -A, bounded by
// lBackward, which the two-sided forms take besides l. For h >= 0 they are
// the forward forms themselves.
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

// The same bound for a step of either sign. b grows with the length of
// the step, so the longest backward and forward times decide it.
inline Interval growthBound(double c, double l, double lBackward, const Interval& h) {
  if (h.left() >= 0) return growthBound(c, l, h);
  Interval b = growthBound(c, lBackward, Interval(-h.left()));
  if (h.right() > 0) b = hull(b, growthBound(c, l, Interval(h.right())));
  return b;
}

// Its right end bounds e^(t l) over the times t of [0,1]·h: the growth of
// the norm of a solution of y' = A(t) y, which is at most 1 at time 0.
// Backward times t < 0 take e^(|t| lBackward).
inline Interval exponentialBound(double l, double lBackward, const Interval& h) {
  const Interval unit(0.0, 1.0);
  if (h.left() >= 0) return exp(unit * h * l);
  Interval E = exp(unit * Interval(-h.left()) * lBackward);
  if (h.right() > 0) E = hull(E, exp(unit * Interval(h.right()) * l));
  return E;
}

}  // namespace rigo::dynsys
