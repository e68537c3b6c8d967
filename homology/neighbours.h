// The neighbours of a full cube of dimension d: the 3^d - 1 cubes of the
// same size that touch it. Neighbour n has the corner y whose offsets from
// the cube's corner x are the base-3 digits of n + 1, the least significant
// digit for the last coordinate: digit 0 keeps x_i, 1 gives x_i + 1 and 2
// gives x_i - 1. The numbers are the bit indices of neighbourhood
// configurations (bit fields of 3^d - 1 bits, bit n set when neighbour n is
// present) and so part of the stored configuration tables.
#pragma once

#include "cubes/cube.h"
#include "cubes/numberedset.h"
#include "homology/bitfield.h"

namespace tessel::homology {

// 3^d - 1, 0 for d <= 0; the last dimension asked is remembered. From
// d = 20 on 3^d - 1 exceeds an int and the answer stays at INT_MAX.
int neighbourCount(int d);

// Neighbour n of the cube. With addPoints its corner is registered when
// new; without, it is only looked up, and the cube itself is returned when
// the corner is not registered (or lies outside the 16-bit grid), which
// every caller reads as a neighbour that no set contains. Digits beyond the
// d-th are ignored, so n = 3^d - 1 gives the cube itself.
cube neighbourByNumber(const cube& q, int n, bool addPoints);

// The number of other as a neighbour of q, or -1 when other is not a
// neighbour (also for q itself and for a cube of another dimension).
// Coordinates with a wrap period p also accept the differences p - 1
// (digit 2) and 1 - p (digit 1).
int neighbourBitOf(const cube& q, const cube& other);

// Includes neighbour n of the cube into the set for every set bit n of
// the configuration, in increasing order; returns the number of bits.
int addSelectedNeighbours(const cube& q, const bitfield& configuration, numberedSet<cube>& set,
                          bool addPoints);

// Counts the neighbours of the cube that lie in the set, setting their
// bits in the configuration when one is given, and stops as soon as the
// count reaches a non-zero limit. A set of at least 3^d - 1 cubes is asked
// for each neighbour in turn (a bit already set counts without a lookup);
// a smaller set is walked element by element (bits set before do not count
// by themselves).
int markPresentNeighbours(const cube& q, bitfield* configuration, const numberedSet<cube>& set,
                          int limit);

// What the decision procedures ask about: a cube, a set of cubes, and the
// configuration in which the neighbours examined are noted.
struct neighbourContext {
  cube center;
  const numberedSet<cube>& cubes;
  bitfield configuration;
};

// Whether neighbour n of the context's cube is in its set. A neighbour
// whose corner is not registered is absent and leaves its bit clear; any
// other neighbour asked about gets its bit set, present or not.
bool neighbourPresent(neighbourContext& context, int n);

}  // namespace tessel::homology
