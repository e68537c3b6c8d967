#include "homology/intersection.h"

#include <cstdint>

#include "cubes/pointregistry.h"
#include "homology/neighbours.h"

namespace tessel::homology {

namespace {

// The common face of the cube with corner x and the touching cube with
// corner y, coordinate by coordinate: [x_i, x_i + 1] where the corners
// agree, the single shared value where they differ by one (or touch
// across a wrap period w).
cubicalCell commonFace(const std::int16_t* x, const std::int16_t* y, int d) {
  std::int16_t left[maxSpaceDimension], right[maxSpaceDimension];
  for (int i = 0; i < d; ++i) {
    const int w = wrapPeriod(d, i);
    const int xi = x[i], yi = y[i];
    if (yi == xi) {
      if (xi == INT16_MAX) throw "A neighbour of a cube lies outside the range of 16-bit coordinates.";
      left[i] = x[i];
      right[i] = static_cast<std::int16_t>(xi + 1);
    } else if (yi == xi + 1 || (w != 0 && xi - yi + 1 == w)) {
      left[i] = right[i] = y[i];
    } else if (yi == xi - 1 || (w != 0 && xi - yi == 1 - w)) {
      left[i] = right[i] = x[i];
    } else {
      throw "The cubes do not intersect.";
    }
  }
  return cubicalCell(left, right, d);
}

}  // namespace

cube originCube(int d) {
  const std::int16_t zero[maxSpaceDimension] = {};
  return cube(zero, d);
}

int buildIntersectionComplex(const cube& q, const bitfield& configuration,
                             geometricComplex& complex, bool addPoints) {
  if (!configuration.defined()) throw "Trying to set values to an undefined bitfield.";
  const int d = q.dimension();
  const int count = neighbourCount(d);
  int taken = 0;
  for (int n = configuration.firstSetBit(0, count); n >= 0;
       n = configuration.firstSetBit(n + 1, count)) {
    const cube y = neighbourByNumber(q, n, addPoints);
    if (y.dimension() != d) throw "Trying to intersect cubes of different dimension.";
    // Without addPoints an unregistered neighbour comes back as the cube
    // itself, whose "intersection" would be the whole cube.
    if (y == q) continue;
    complex.add(commonFace(q.coordinates(), y.coordinates(), d));
    ++taken;
  }
  return taken;
}

}  // namespace tessel::homology
