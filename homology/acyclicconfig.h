// Whether a cube's intersection with the neighbours present in its set is
// acyclic, from its neighbourhood configuration (3^d - 1 bits, neighbour
// numbering of neighbours.h).
#pragma once

#include "homology/bitfield.h"

namespace tessel::homology {

// The answer for the configuration of dimension d, from the table of d
// when there is one; otherwise from the cache of d, or else from the
// homology of the intersection of the cube at the origin with the
// selected neighbours, which is then cached. Bits at and beyond 3^d - 1
// are not part of the configuration. Throws "Trying to set values to an
// undefined bitfield." for an undefined configuration, "Trying to get a
// bit field set of non-positive dim." for d < 1, "Too high space
// dimension." for d beyond 19, and the messages of the cache, the
// complexes and the matrices.
bool isAcyclicConfiguration(int d, const bitfield& configuration);

}  // namespace tessel::homology
