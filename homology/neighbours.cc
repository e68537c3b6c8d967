/*
 * Converts between neighbours of a cube and their bit numbers, and between configurations and sets
 * of cubes. A neighbour is written as d base-3 digits, the first coordinate most significant: 0
 * for an equal coordinate, 1 for one up, 2 for one down. The bit is that number minus 1, because
 * all zeros is the cube itself. neighbourByNumber decodes and neighbourBitOf encodes. Without
 * addPoints, neighbourByNumber returns the cube itself for an unavailable neighbour, which
 * markPresentNeighbours and neighbourPresent test for.
 */
#include "homology/neighbours.h"

#include <climits>
#include <cstdint>

#include "cubes/pointregistry.h"

namespace tessel::homology {

namespace {

int lastCountDimension = 0;  // neighbourCount(0) is 0
int lastCount = 0;

// The dimension of a cube whose neighbours are formed.
int checkedDimension(const cube& q) {
  const int d = q.dimension();
  if (d < 1) throw "Non-positive dimension of a cube.";
  if (d > maxSpaceDimension) throw "Too high space dimension.";
  return d;
}

const std::int16_t* cornerOf(const cube& q) {
  const std::int16_t* x = q.coordinates();
  if (!x) throw "Trying to find the neighbours of a cube of unknown coordinates.";
  return x;
}

// The base-3 digit of a coordinate difference, or -1 when the two
// coordinates do not touch (a wrap period p makes 0 and p - 1 touch).
int digitOf(int difference, int period) {
  if (difference == 0) return 0;
  if (difference == 1) return 1;
  if (difference == -1) return 2;
  // With period 8, going from 0 to 7 is a difference of 7 and counts as one step down; going from
  // 7 to 0 counts as one step up.
  if (period != 0 && difference == period - 1) return 2;
  if (period != 0 && difference == 1 - period) return 1;
  return -1;
}

}  // namespace

int neighbourCount(int d) {
  if (d == lastCountDimension) return lastCount;
  long long count = 0;
  if (d > 0) {
    long long power = 1;
    // Stopping at the first power above INT_MAX keeps the product from overflowing: d = 19 gives
    // 1162261466, larger d give INT_MAX.
    for (int i = 0; i < d && power <= INT_MAX; ++i) power *= 3;
    count = power - 1 > INT_MAX ? INT_MAX : power - 1;
  }
  lastCountDimension = d;
  lastCount = static_cast<int>(count);
  return lastCount;
}

cube neighbourByNumber(const cube& q, int n, bool addPoints) {
  const int d = checkedDimension(q);
  const std::int16_t* x = cornerOf(q);
  std::int16_t y[maxSpaceDimension];
  bool outside = false;
  // Widened before adding 1, so n = INT_MAX does not overflow. In dimension 2, n = 4 gives m = 5,
  // digits 1 and 2: first coordinate up, second down.
  long long m = static_cast<long long>(n) + 1;
  for (int i = d - 1; i >= 0; --i) {
    const long long digit = m % 3;
    m /= 3;
    if (digit < 0) throw "Erratic neighbor.";
    // Computed as an int, so that leaving the 16-bit range is noticed before the value is
    // narrowed.
    const int v = x[i] + (digit == 1) - (digit == 2);
    outside = outside || v < INT16_MIN || v > INT16_MAX;
    y[i] = static_cast<std::int16_t>(v);
  }
  // A corner beyond the 16-bit grid must not wrap round to its other end.
  if (outside) {
    if (addPoints) throw "A neighbour of a cube lies outside the range of 16-bit coordinates.";
    return q;
  }
  if (addPoints) return cube(y, d);
  const int number = findPoint(y, d);
  return number < 0 ? q : cube::withCorner(number, d);
}

int neighbourBitOf(const cube& q, const cube& other) {
  const int d = q.dimension();
  // Reading the other cube's corner with this dimension would run past it.
  if (other.dimension() != d) return -1;
  if (d < 1) return -1;
  const std::int16_t* x = cornerOf(q);
  const std::int16_t* y = cornerOf(other);
  // The inverse of neighbourByNumber: differences +1 and -1 give digits 1 and 2, so 3 * 1 + 2 = 5
  // and bit 4. Equal corners give 0 and hence -1, no bit.
  long long number = 0;
  for (int i = 0; i < d; ++i) {
    const int digit = digitOf(y[i] - x[i], wrapPeriod(d, i));
    if (digit < 0) return -1;
    number = 3 * number + digit;
  }
  // From dimension 20 on some numbers exceed an int: no bit has them.
  return number - 1 > INT_MAX ? -1 : static_cast<int>(number - 1);
}

int addSelectedNeighbours(const cube& q, const bitfield& configuration, numberedSet<cube>& set,
                          bool addPoints) {
  const int count = neighbourCount(q.dimension());
  int visited = 0;
  for (int n = configuration.firstSetBit(0, count); n >= 0;
       n = configuration.firstSetBit(n + 1, count)) {
    set.include(neighbourByNumber(q, n, addPoints));
    // Counts set bits, so a cube that was already in the set counts too.
    ++visited;
  }
  return visited;
}

int markPresentNeighbours(const cube& q, bitfield* configuration, const numberedSet<cube>& set,
                          int limit) {
  if (set.count == 0) return 0;
  const int neighbours = neighbourCount(q.dimension());
  int found = 0;
  // Takes the shorter walk: in dimension 3, a set of 26 or more cubes costs at most 26 lookups,
  // while a smaller one is scanned cube by cube.
  if (set.count >= neighbours) {
    for (int n = 0; n < neighbours; ++n) {
      // A bit set beforehand counts as found without a lookup.
      if (configuration && configuration->test(n)) {
        ++found;
      } else {
        const cube y = neighbourByNumber(q, n, false);
        if (y == q || set.numberOf(y) < 0) continue;
        ++found;
        if (configuration) configuration->set(n);
      }
      // Reached only after found has grown, so a limit of 0 or less never ends the search early.
      if (found == limit) break;
    }
    return found;
  }
  for (int i = 0; i < set.count; ++i) {
    const cube& y = set[i];
    if (y == q) continue;
    const int n = neighbourBitOf(q, y);
    if (n < 0) continue;
    ++found;
    if (configuration) configuration->set(n);
    if (found == limit) break;
  }
  return found;
}

bool neighbourPresent(neighbourContext& context, int n) {
  const cube y = neighbourByNumber(context.center, n, false);
  // Getting the centre back means that the neighbour's corner is unregistered or off the grid, so
  // it cannot be present.
  if (y == context.center) return false;
  context.configuration.set(n);
  return context.cubes.numberOf(y) >= 0;
}

}  // namespace tessel::homology
