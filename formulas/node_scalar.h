// What the node recurrences need to know of their scalar type: doubles and
// intervals (any type with left() and right() ends) differ in the tests of
// zero and sign and in how a value is written into a message.
#pragma once

#include <climits>
#include <sstream>
#include <string>
#include <type_traits>

#include "numerics/intervals/rounding.h"
#include "numerics/linalg/linalg_io.h"

namespace rigo::map::scalar {

template <typename T>
inline constexpr bool isDouble = std::is_floating_point_v<T>;

// An integer as the scalar type (for intervals the point interval [n, n]).
template <typename T>
T fromInt(int n) {
  return T(static_cast<double>(n));
}

// Exactly zero: for intervals both ends equal 0.
template <typename T>
bool isZero(const T& x) {
  if constexpr (isDouble<T>) return x == 0.0;
  else return x.left() == 0.0 && x.right() == 0.0;
}

// Contains zero: for doubles, equal to zero (a NaN does not).
template <typename T>
bool containsZero(const T& x) {
  if constexpr (isDouble<T>) return x == 0.0;
  else return x.left() <= 0.0 && 0.0 <= x.right();
}

// Strictly positive: for intervals, the left end is.
template <typename T>
bool isPositive(const T& x) {
  if constexpr (isDouble<T>) return x > 0.0;
  else return x.left() > 0.0;
}

// x truncated toward zero, clamped to the int range (NaN gives 0), so that
// a huge or invalid exponent never makes the conversion undefined.
inline int truncateToInt(double x) {
  if (!(x == x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

// A double as the standard stream writes it (default format), converted in
// round-to-nearest whatever direction the last interval operation left.
inline std::string text(double x) {
  rounding::NearestGuard nearest;
  std::ostringstream out;
  out << x;
  return out.str();
}

// An interval as "[left,right]", its ends written outward (the interval
// writer of the vector library), so the text encloses the interval.
template <typename T>
std::string text(const T& x) {
  std::ostringstream out;
  writeInterval(out, x);
  return out.str();
}

}  // namespace rigo::map::scalar
