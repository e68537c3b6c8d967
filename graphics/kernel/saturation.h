// Conversions into the kernel's ints that saturate. Pixel and cell
// arithmetic is done in 64 bits and brought back into the ints, so that
// extreme coordinates land at the far end of the range instead of
// overflowing.
#pragma once

#include <climits>
#include <cmath>

namespace rigo::fenra {

// v itself when it is an int, else the nearer end of the ints.
constexpr int saturated(long long v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

// Truncation toward zero into an int; values beyond the ints saturate and
// NaN (a degenerate box) gives 0.
inline int truncated(long double v) {
  if (std::isnan(v)) return 0;
  if (v <= INT_MIN) return INT_MIN;
  if (v >= INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace rigo::fenra
