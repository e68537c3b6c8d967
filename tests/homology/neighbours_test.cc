/*
 * Checks how the neighbours of a cube are numbered, found, collected and marked in a bit field.
 * The expected answers come from small helpers that work on plain coordinate vectors and base-3
 * digits, so they do not lean on the functions under test. Cubes are named by corners in a
 * process-wide point registry, and the last argument of neighbourByNumber decides whether a
 * missing corner may be added. Tests that need an unregistered neighbour therefore use coordinates
 * that no other test comes near, and the order of registering and asking matters within them.
 */
#include "homology/neighbours.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "cubes/pointregistry.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

int power3(int d) {
  int p = 1;
  for (int i = 0; i < d; ++i) p *= 3;
  return p;
}

std::vector<int> plus(std::vector<int> x, const std::vector<int>& offset) {
  for (std::size_t i = 0; i < x.size(); ++i) x[i] += offset[i];
  return x;
}

// The offset of neighbour n written out from its base-3 digits, first
// coordinate most significant: digit 1 is +1, digit 2 is -1.
std::vector<int> offsetByDigits(int n, int d) {
  std::vector<int> offset(d);
  // Adding 1 leaves the all-zero digits, the cube itself, without a number. For n = 5 and d = 2, m
  // = 6 is 20 in base 3: the last digit 0 gives offset[1] = 0, then m = 2 gives offset[0] = -1.
  int m = n + 1;
  for (int i = d - 1; i >= 0; --i, m /= 3) offset[i] = m % 3 == 1 ? 1 : m % 3 == 2 ? -1 : 0;
  return offset;
}

// The number of the neighbour at the opposite offset.
int oppositeNumber(int n, int d) {
  std::vector<int> back = offsetByDigits(n, d);
  for (int& v : back) v = -v;
  for (int m = 0; m < power3(d) - 1; ++m)
    if (offsetByDigits(m, d) == back) return m;
  // Differs from the -1 that neighbourBitOf returns for cubes that do not touch, so a failed
  // search cannot pass for a match.
  return -2;
}

TEST(Neighbours, NumberingOfTheTables) {
  const cube one = cubeAt({5});
  EXPECT_EQ(coords(neighbourByNumber(one, 0, true)), (std::vector<int>{6}));
  EXPECT_EQ(coords(neighbourByNumber(one, 1, true)), (std::vector<int>{4}));

  const std::vector<int> x2{3, -7};
  const cube two = cubeAt(x2);
  // Written out by hand, so that the digit rule of offsetByDigits is not the only witness of the
  // numbering.
  const std::vector<std::vector<int>> table2 = {{0, 1},  {0, -1}, {1, 0},  {1, 1},
                                                {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}};
  for (int n = 0; n < 8; ++n)
    EXPECT_EQ(coords(neighbourByNumber(two, n, true)), plus(x2, table2[n])) << n;

  const std::vector<int> x3{0, 10, -10};
  const cube three = cubeAt(x3);
  EXPECT_EQ(coords(neighbourByNumber(three, 0, true)), plus(x3, {0, 0, 1}));
  // 12 + 1 = 13 is 111 in base 3, all steps up; 25 + 1 = 26 is 222, all steps down.
  EXPECT_EQ(coords(neighbourByNumber(three, 12, true)), plus(x3, {1, 1, 1}));
  EXPECT_EQ(coords(neighbourByNumber(three, 25, true)), plus(x3, {-1, -1, -1}));
  for (int n = 0; n < 26; ++n)
    EXPECT_EQ(coords(neighbourByNumber(three, n, true)), plus(x3, offsetByDigits(n, 3))) << n;
}

// Every neighbour of d = 1..4 is found back under its own number; the
// neighbours are distinct, and the number 3^d - 1 is the cube itself.
TEST(Neighbours, NumbersRoundTrip) {
  for (int d = 1; d <= 4; ++d) {
    SCOPED_TRACE(d);
    std::vector<int> x(d);
    for (int i = 0; i < d; ++i) x[i] = 20 * i - 7;
    const cube q = cubeAt(x);
    const int count = neighbourCount(d);
    ASSERT_EQ(count, power3(d) - 1);
    std::set<std::uint32_t> seen;
    for (int n = 0; n < count; ++n) {
      const cube y = neighbourByNumber(q, n, true);
      ASSERT_EQ(neighbourBitOf(q, y), n);
      // Seen from the neighbour, the cube lies at the negated offset: for d = 2, number 3 at (+1,
      // +1) pairs with number 7 at (-1, -1).
      ASSERT_EQ(neighbourBitOf(y, q), oppositeNumber(n, d));
      seen.insert(y.code);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), count);
    EXPECT_EQ(seen.count(q.code), 0u);
    // For count and for -1, n + 1 is 3^d or 0, whose last d base-3 digits are all zero, so the
    // offset is zero and the cube itself comes back.
    EXPECT_EQ(neighbourByNumber(q, count, true), q);
    EXPECT_EQ(neighbourByNumber(q, -1, true), q);
  }
}

TEST(Neighbours, BitOfCubesThatDoNotTouch) {
  const cube q = cubeAt({40, 40});
  // The offset (+1, 0) has the digits 10, which is 3, and 3 - 1 = 2; (-1, -1) has the digits 22,
  // which is 8, and gives 7.
  EXPECT_EQ(neighbourBitOf(q, cubeAt({41, 40})), 2);
  EXPECT_EQ(neighbourBitOf(q, cubeAt({39, 39})), 7);
  EXPECT_EQ(neighbourBitOf(q, q), -1);
  EXPECT_EQ(neighbourBitOf(q, cubeAt({42, 40})), -1);
  EXPECT_EQ(neighbourBitOf(q, cubeAt({40, 38})), -1);
  EXPECT_EQ(neighbourBitOf(q, cubeAt({41, 40, 0})), -1);  // another dimension
  EXPECT_EQ(neighbourBitOf(q, cubeAt({41})), -1);
}

TEST(Neighbours, Counts) {
  // Dimensions repeat and jump about, so an answer that depended on the previous question would
  // show. 3^19 - 1 still fits an int, while 3^20 = 3486784401 does not and the count stays at
  // INT_MAX; dimensions below 1 have no neighbours.
  const struct {
    int d, count;
  } cases[] = {{3, 26}, {3, 26}, {0, 0}, {-2, 0}, {1, 2},  {4, 80},  {1, 2},
               {7, 2186}, {19, 1162261466}, {20, INT_MAX}, {25, INT_MAX}, {3, 26}};
  for (const auto& c : cases) EXPECT_EQ(neighbourCount(c.d), c.count) << c.d;
}

TEST(Neighbours, UnregisteredCornersAndErrors) {
  const cube q = cubeAt({-300, 300});
  const cube fresh = neighbourByNumber(q, 3, false);  // (-299, 301) never numbered
  // Getting the cube itself back is how a missing corner is reported when none may be added.
  // Callers have to compare the result with q.
  EXPECT_EQ(fresh, q);
  const cube made = neighbourByNumber(q, 3, true);
  EXPECT_EQ(coords(made), (std::vector<int>{-299, 301}));
  EXPECT_EQ(neighbourByNumber(q, 3, false), made);

  // At the edge of the 16-bit grid the neighbour beyond cannot exist.
  const cube top = cubeAt({32767});
  const cube bottom = cubeAt({-32768});
  EXPECT_EQ(neighbourByNumber(top, 0, false), top);
  EXPECT_EQ(neighbourByNumber(bottom, 1, false), bottom);
  EXPECT_EQ(coords(neighbourByNumber(top, 1, true)), (std::vector<int>{32766}));
  EXPECT_EQ(thrownText([&] { neighbourByNumber(top, 0, true); }),
            "A neighbour of a cube lies outside the range of 16-bit coordinates.");

  cube high;
  // The code carries the dimension from bit 26 up and the point number below it, so this is a cube
  // of dimension 26.
  high.code = 26u << 26;
  // -2 is the first number refused, since -1 still names the cube itself.
  EXPECT_EQ(thrownText([&] { neighbourByNumber(q, -2, true); }), "Erratic neighbor.");
  EXPECT_EQ(thrownText([&] { neighbourByNumber(cube(), 0, true); }),
            "Non-positive dimension of a cube.");
  EXPECT_EQ(thrownText([&] { neighbourByNumber(high, 0, false); }), "Too high space dimension.");
  cube unknown;
  // Dimension 2 is valid here, but the point number lies far beyond those handed out.
  unknown.code = (2u << 26) | 0x3fffff0u;
  EXPECT_EQ(thrownText([&] { neighbourByNumber(unknown, 0, false); }),
            "Trying to find the neighbours of a cube of unknown coordinates.");
  EXPECT_EQ(thrownText([&] { neighbourBitOf(q, unknown); }),
            "Trying to find the neighbours of a cube of unknown coordinates.");
  // The flag is global: both texts are collected while it is set, and it is cleared before the
  // comparisons so that later tests can read coordinates again.
  coordinatesForgotten = true;
  const std::string forgotten = thrownText([&] { neighbourByNumber(q, 0, false); });
  const std::string forgottenBit = thrownText([&] { neighbourBitOf(q, made); });
  coordinatesForgotten = false;
  EXPECT_EQ(forgotten, "Trying to retrieve forgotten coordinates.");
  EXPECT_EQ(forgottenBit, "Trying to retrieve forgotten coordinates.");
}

TEST(Neighbours, AddSelectedNeighbours) {
  const std::vector<int> x{500, 500};
  const cube q = cubeAt(x);
  for (int n : {0, 3}) neighbourByNumber(q, n, true);
  std::uint8_t bytes[1];
  bitfield config;
  // The array is uninitialised, so the expectations below also rely on attach clearing it.
  config.attach(bytes, 8);
  for (int n : {0, 3, 7}) config.set(n);

  numberedSet<cube> without;
  // The result counts the bits that are set, including the one whose neighbour was replaced by the
  // cube itself.
  EXPECT_EQ(addSelectedNeighbours(q, config, without, false), 3);
  // Neighbour 7 was never registered: the cube itself stands for it.
  EXPECT_EQ(pointsOf(without), (std::vector<std::vector<int>>{{500, 501}, {501, 501}, x}));

  numberedSet<cube> with;
  EXPECT_EQ(addSelectedNeighbours(q, config, with, true), 3);
  EXPECT_EQ(pointsOf(with), (std::vector<std::vector<int>>{{500, 501}, {501, 501}, {499, 499}}));
  config.clearAll(8);
  EXPECT_EQ(addSelectedNeighbours(q, config, with, true), 0);
}

// The neighbours of q among the cubes, from the coordinates alone.
std::set<int> neighboursByCoordinates(const cube& q, const numberedSet<cube>& cubes) {
  std::set<int> found;
  const int d = q.dimension();
  for (int i = 0; i < cubes.count; ++i) {
    std::vector<int> offset = coords(cubes[i]);
    const std::vector<int> x = coords(q);
    // Starts out false for q itself, whose offset would otherwise pass the range check, and stays
    // false once a coordinate differs by more than 1.
    bool touches = offset != x;
    for (int k = 0; k < d; ++k) {
      offset[k] -= x[k];
      touches = touches && offset[k] >= -1 && offset[k] <= 1;
    }
    if (!touches) continue;
    for (int n = 0; n < neighbourCount(d); ++n)
      if (offsetByDigits(n, d) == offset) found.insert(n);
  }
  return found;
}

std::set<int> bitsOf(const bitfield& f, int n) {
  std::set<int> bits;
  for (int i = 0; i < n; ++i)
    if (f.test(i)) bits.insert(i);
  return bits;
}

// Random sets around a cube of dimension 3, walked by both strategies: a
// set padded with far cubes to 26 elements is asked neighbour by
// neighbour, the same set without padding is walked element by element.
TEST(Neighbours, MarkPresentNeighboursBothWays) {
  const cube q = cubeAt({-50, 60, 70});
  // With all corners registered, the later lookups that may not add points return real neighbours
  // and never fall back to q.
  for (int n = 0; n < 26; ++n) neighbourByNumber(q, n, true);
  std::mt19937 gen(3);
  for (int trial = 0; trial < 60; ++trial) {
    numberedSet<cube> small;
    // In every third trial the set holds q itself, which must be neither counted nor marked.
    if (trial % 3 == 0) small.include(q);
    for (int n = 0; n < 26; ++n)
      if (gen() % 4 == 0) small.include(neighbourByNumber(q, n, false));
    small.include(cubeAt({-48, 60, 70}));  // two steps away
    numberedSet<cube> large(small);
    for (int k = 0; large.count < 26; ++k) large.include(cubeAt({1000 + k, 0, 0}));
    const std::set<int> expected = neighboursByCoordinates(q, small);
    // A set of 26 or more would be asked neighbour by neighbour like the large one, and the walk
    // over elements would go untested.
    ASSERT_LT(small.count, 26);
    for (const numberedSet<cube>* s : {&small, &large}) {
      std::uint8_t bytes[4];
      bitfield config;
      config.attach(bytes, 26);
      ASSERT_EQ(markPresentNeighbours(q, &config, *s, 0), static_cast<int>(expected.size()));
      ASSERT_EQ(bitsOf(config, 26), expected);
      // Without a field the neighbours are only counted.
      ASSERT_EQ(markPresentNeighbours(q, nullptr, *s, 0), static_cast<int>(expected.size()));
      if (expected.empty()) continue;
      // Limit 1: the first neighbour by number (large) or in set order (small).
      config.clearAll(26);
      ASSERT_EQ(markPresentNeighbours(q, &config, *s, 1), 1);
      const std::set<int> one = bitsOf(config, 26);
      ASSERT_EQ(one.size(), 1u);
      if (s == &large) {
        ASSERT_EQ(*one.begin(), *expected.begin());
      } else {
        // The first element that is a neighbour: q is skipped, and a cube that does not touch
        // gives -1, which keeps the loop going.
        int first = -1;
        for (int i = 0; i < s->count && first < 0; ++i)
          if ((*s)[i] != q) first = neighbourBitOf(q, (*s)[i]);
        ASSERT_EQ(*one.begin(), first);
      }
    }
  }
  numberedSet<cube> empty;
  EXPECT_EQ(markPresentNeighbours(q, nullptr, empty, 0), 0);
}

// Bits set beforehand count without a lookup when the set is asked
// neighbour by neighbour, and not at all when the set is walked.
TEST(Neighbours, MarkPresentNeighboursWithBitsSetBefore) {
  const cube q = cubeAt({700, 700});
  const cube east = neighbourByNumber(q, 2, true);
  numberedSet<cube> small;
  small.include(east);
  numberedSet<cube> large(small);
  // Eight far cubes bring the set to 9 elements, past the 8 neighbours of a square, so it is asked
  // neighbour by neighbour; the small set is walked.
  for (int k = 0; k < 8; ++k) large.include(cubeAt({800 + 2 * k, 700}));
  std::uint8_t bytes[1];
  bitfield config;
  config.attach(bytes, 8);
  config.set(6);  // an absent neighbour
  EXPECT_EQ(markPresentNeighbours(q, &config, small, 0), 1);
  EXPECT_EQ(bitsOf(config, 8), (std::set<int>{2, 6}));
  config.clearAll(8);
  config.set(6);
  EXPECT_EQ(markPresentNeighbours(q, &config, large, 0), 2);
  EXPECT_EQ(bitsOf(config, 8), (std::set<int>{2, 6}));
  config.clearAll(8);
  config.set(0);
  config.set(6);
  // Bit 0 counts as set, 1 is absent, and 2 is found in the set, which reaches the limit.
  EXPECT_EQ(markPresentNeighbours(q, &config, large, 2), 2);  // 0 and 2; 6 not reached
  config.clearAll(8);
  config.set(6);
  // The preset bit 6 does not use up the limit, because the neighbours are asked in order and 2 is
  // met first.
  EXPECT_EQ(markPresentNeighbours(q, &config, large, 1), 1);
  EXPECT_EQ(bitsOf(config, 8), (std::set<int>{2, 6}));
}

TEST(Neighbours, NeighbourPresentNotesWhatItAsks) {
  const cube q = cubeAt({900, -900});
  const cube north = neighbourByNumber(q, 0, true);
  neighbourByNumber(q, 1, true);  // registered, absent
  numberedSet<cube> cubes;
  cubes.include(north);
  std::uint8_t bytes[1];
  neighbourContext context{q, cubes, bitfield()};
  context.configuration.attach(bytes, 8);
  EXPECT_TRUE(neighbourPresent(context, 0));
  EXPECT_FALSE(neighbourPresent(context, 1));
  EXPECT_FALSE(neighbourPresent(context, 7));  // never registered: bit stays clear
  // A set bit means that the neighbour has a registered corner and was looked up, not that it is
  // present: 1 was absent and is still marked.
  EXPECT_EQ(bitsOf(context.configuration, 8), (std::set<int>{0, 1}));
}

}  // namespace
}  // namespace tessel::homology
