// Cubes of the tests written as their corner points, and back.
#pragma once

#include <cstdint>
#include <vector>

#include "cubes/cube.h"
#include "cubes/numberedset.h"

namespace tessel::homology {

// The cube with corner x, registering the corner on the way.
inline cube cubeAt(const std::vector<int>& x) {
  std::vector<std::int16_t> c(x.begin(), x.end());
  return cube(c.data(), static_cast<int>(c.size()));
}

// The corner of q from the point registry.
inline std::vector<int> coords(const cube& q) {
  const std::int16_t* x = q.coordinates();
  return std::vector<int>(x, x + q.dimension());
}

inline numberedSet<cube> setOf(const std::vector<std::vector<int>>& points) {
  numberedSet<cube> s;
  for (const std::vector<int>& p : points) s.include(cubeAt(p));
  return s;
}

// The corners of the set's cubes in the order of their numbers.
inline std::vector<std::vector<int>> pointsOf(const numberedSet<cube>& s) {
  std::vector<std::vector<int>> points;
  for (int i = 0; i < s.count; ++i) points.push_back(coords(s[i]));
  return points;
}

}  // namespace tessel::homology
