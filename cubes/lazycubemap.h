// The cubical map F computed on demand: the first request for a cube calls
// the example map's box function on the cube's corner, widens the returned
// box outward to whole grid units and stores the cubes of that box as the
// image; later requests return the stored image. The domain is exactly the
// set of cubes whose image was ever asked for.
#pragma once

#include <cstdint>

#include "cubes/cube.h"
#include "cubes/setmap.h"

namespace tessel::homology {

// An example map: the corner c of a grid cube (one coordinate per space
// dimension) in; for every coordinate i, left[i] <= right[i] out, in grid
// units, such that the box contains the image of the cube. The result is
// not used.
using boxFunction = int (*)(const std::int16_t* c, double* left, double* right);

struct lazyCubeMap : setMap<cube> {
  explicit lazyCubeMap(boxFunction f) : function(f) {}

  // q's image; computed (and q added to the domain) on the first request.
  // A failure of the box function or of the rounding leaves q out.
  const numberedSet<cube>& imageOf(const cube& q);

  boxFunction function;
};

// The grid interval (L, R) with L < a <= b < R, both whole: an end already
// on a grid line moves one unit further out. Throws for an end that is not
// finite or whose grid coordinate leaves the 16-bit range.
void widenToGrid(double a, double b, std::int16_t& L, std::int16_t& R);

}  // namespace tessel::homology
