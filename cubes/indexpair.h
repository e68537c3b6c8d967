// Index pairs of the cubical map F from an initial set S of cubes. Q1 gets
// the cubes of P1 \ P2 and Q2 those of P2. Every image is taken from F,
// whose domain therefore grows to each cube an algorithm looks at.
#pragma once

#include <cstdint>

#include "cubes/cube.h"
#include "cubes/lazycubemap.h"
#include "cubes/numberedset.h"

namespace tessel::homology {

// Grows Q1 from S and Q2 from the images leaving Q1 until no image of a
// cube of Q2 meets Q1; the whole of S ends up in Q1. S is not changed, Q1
// is replaced, Q2 receives the cubes added. Progress goes to conOut every
// 373 visits. Always 0.
int indexPairByGrowth(lazyCubeMap& F, const numberedSet<cube>& S, numberedSet<cube>& Q1,
                      numberedSet<cube>& Q2);

// Shrinks N = o(S0) to S = Inv(N) and grows N to o(S) until o(S) lies in
// N; then Q1 := S and Q2 := the exit cubes. The result may be empty when
// o(S0) holds no isolated invariant set. Always 0.
int indexPairByIsolation(lazyCubeMap& F, const numberedSet<cube>& S0, numberedSet<cube>& Q1,
                         numberedSet<cube>& Q2);

// Adds o(S), every cube within one grid unit of a cube of S, to result
// (not emptied first); neighbours are numbered cube by cube, first
// coordinate fastest. Throws when a neighbour's corner leaves the 16-bit
// range. Always 0.
int closedNeighbourhood(const numberedSet<cube>& S, numberedSet<cube>& result);

// Adds to Q2 every cube of N \ S reached from S directly or through cubes
// already in Q2.
void collectExitCubes(const numberedSet<cube>& N, const numberedSet<cube>& S, lazyCubeMap& F,
                      numberedSet<cube>& Q2);

}  // namespace tessel::homology
