// The intersection of a full cube with the neighbours selected by a
// neighbourhood configuration, as a geometric complex: one cell per
// neighbour, the common face of the two cubes.
#pragma once

#include "cubes/cube.h"
#include "homology/bitfield.h"
#include "homology/geometriccomplex.h"

namespace tessel::homology {

// The cube with all corner coordinates 0 in dimension d, its corner
// registered: the cube whose configurations the tables describe. Throws
// "Non-positive dimension of a cube.", "Too high space dimension." and
// "Negative number of a cube.".
cube originCube(int d);

// For every set bit n of the configuration (bits 0 .. 3^d - 2, in
// increasing order), includes the common face of the cube and its
// neighbour n into the complex (its corners registered) and returns how
// many neighbours it took. With addPoints the neighbours' corners are
// registered; without, a neighbour whose corner is not registered is
// absent and adds nothing. Throws "Trying to set values to an undefined
// bitfield." for an undefined configuration, "The cubes do not intersect.",
// "Trying to intersect cubes of different dimension.", "A neighbour of a
// cube lies outside the range of 16-bit coordinates.", the messages of the
// cells and "Trying to retrieve forgotten coordinates.".
int buildIntersectionComplex(const cube& q, const bitfield& configuration,
                             geometricComplex& complex, bool addPoints);

}  // namespace tessel::homology
