// What the vector and matrix templates need to know about their element
// types: zero and one, the order used by sorting and comparisons, squares,
// and single operations on doubles in a fixed rounding direction.
// Interval elements compare "certainly" (every point of one against every
// point of the other); plain numbers compare as numbers.
#pragma once

#include <cmath>
#include <type_traits>

#include "numerics/intervals/interval.h"
#include "numerics/intervals/rounding.h"

namespace linalg_detail {

using Interval = rigo::Interval;
using IntervalError = rigo::intervals::IntervalError<double>;

template <typename T>
inline constexpr bool isInterval = std::is_same_v<std::remove_const_t<T>, Interval>;

template <typename T>
inline T zero() {
  if constexpr (isInterval<T>) {
    return Interval(0.0, 0.0);
  } else {
    return T(0);
  }
}

template <typename T>
inline T one() {
  if constexpr (isInterval<T>) {
    return Interval(1.0, 1.0);
  } else {
    return T(1);
  }
}

// a > b for every point of a and of b.
template <typename T>
inline bool certainlyGreater(const T& a, const T& b) {
  if constexpr (isInterval<T>) {
    return a.left() > b.right();
  } else {
    return a > b;
  }
}

template <typename T>
inline bool certainlyGreaterEq(const T& a, const T& b) {
  if constexpr (isInterval<T>) {
    return a.left() >= b.right();
  } else {
    return a >= b;
  }
}

// The square of an element: the integer power 2 for intervals (whose left
// end is 0 when the element contains 0), the C library's pow for doubles.
// For intervals it is computed here, inline, as pow(x, 2) computes it: |x|
// with each positive end squared, the left rounded down, the right up
// (times 1, exactly, in pow); upward rounding is left in force.
template <typename T>
inline T square(const T& x) {
  if constexpr (isInterval<T>) {
    const Interval y = rigo::intervals::abs(x);
    rigo::rounding::DoubleRounding::keepUpward();
    double l = y.left(), r = y.right();
    if (r > 0) r = rigo::rounding::mul(r, r);
    if (l > 0) l = rigo::rounding::mulDownward(l, l);
    return Interval(l, r);
  } else {
    return std::pow(x, 2.0);
  }
}

// The square root of a sum of squares. Over intervals only its non-negative
// part counts (outward rounding may push the left end below 0); a sum
// entirely below 0 cannot be a sum of squares and is an error.
template <typename T>
inline T rootOfSquareSum(const T& s) {
  if constexpr (isInterval<T>) {
    if (s.right() < 0.0) {
      throw IntervalError(" Nonnegative part is empty! ", s.left(), s.right());
    }
    const double l = s.left() > 0.0 ? s.left() : 0.0;
    return rigo::intervals::sqrt(Interval(l, s.right()));
  } else {
    return std::sqrt(s);
  }
}

// A length with a positive lower bound, so that dividing by it is safe and
// meaningful; false also for a NaN length.
template <typename T>
inline bool certainlyPositive(const T& x) {
  if constexpr (isInterval<T>) {
    return x.left() > 0.0;
  } else {
    return x > 0.0;
  }
}

// One rounded operation on two doubles in a fixed direction. The barriers
// keep the optimiser from sharing the operation with one under another
// direction or moving it across the switch.
inline double subDown(double a, double b) {
  rigo::rounding::DoubleRounding::setDownward();
  return rigo::rounding::sub(a, b);
}

inline double subUp(double a, double b) {
  rigo::rounding::DoubleRounding::setUpward();
  return rigo::rounding::sub(a, b);
}

inline double addUp(double a, double b) {
  rigo::rounding::DoubleRounding::setUpward();
  return rigo::rounding::add(a, b);
}

}  // namespace linalg_detail
