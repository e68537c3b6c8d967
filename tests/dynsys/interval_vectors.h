// Small constructors of interval vectors shared by the dynsys tests.
#pragma once

#include "numerics/intervals/interval.h"
#include "numerics/linalg/vector.h"

namespace dynsys_test {

// The point (a, b, c) as degenerate intervals.
inline Vector<rigo::Interval, 3> point(double a, double b, double c) {
  return Vector<rigo::Interval, 3>(rigo::Interval(a), rigo::Interval(b), rigo::Interval(c));
}

// The interval v in every component.
inline Vector<rigo::Interval, 3> uniform(const rigo::Interval& v) { return Vector<rigo::Interval, 3>(v, v, v); }

}  // namespace dynsys_test
