/*
 * Registers a corner point and packs its number with the dimension into the code; the dimension
 * and forgotten-coordinates checks come first, so a call they reject registers nothing.
 */
#include "cubes/cube.h"

#include "cubes/pointregistry.h"

namespace tessel::homology {

cube::cube(const std::int16_t* x, int d) {
  if (d < 1) throw "Non-positive dimension of a cube.";
  if (d > maxSpaceDimension) throw "Too high space dimension.";
  if (coordinatesForgotten) throw "Trying to find the number of forgotten coordinates.";
  const int n = registerPoint(x, d);
  if (n < 0) throw "Negative number of a cube.";
  code = withCorner(n, d).code;
}

const std::int16_t* cube::coordinates() const { return coordsOf(cornerNumber(), dimension()); }

}  // namespace tessel::homology
