// Acyclicity of the neighbourhood configuration of a full cube in
// dimensions 1 to 3 without any homology computation: a fixed decision
// diagram asks, neighbour by neighbour, whether the neighbour lies in the
// set of cubes, and its leaves give the answer (true: the intersection of
// the cube with its neighbours in the set has the homology of a point).
#pragma once

#include "cubes/cube.h"
#include "cubes/numberedset.h"
#include "homology/bitfield.h"

namespace tessel::homology {

// Selects the second of the two diagrams of dimension 3 (false at start-up).
// Both give the same answers; they ask the neighbours in different orders,
// so they set different bits and make different numbers of lookups.
extern bool diagram3Choice;

// Runs the diagram of dimension d (1, 2 or 3) on the neighbours of the
// cube q, a cube of dimension d, in the set. Every neighbour asked about
// whose corner is registered gets its bit set in the configuration (a
// handle to 3^d - 1 bits), present or not; an unregistered neighbour
// counts as absent and leaves its bit clear. Any other d throws "Trying to
// use a BDD for dimension other than 1-3.".
bool acyclicByDiagram(const cube& q, int d, const numberedSet<cube>& set, bitfield configuration);

}  // namespace tessel::homology
