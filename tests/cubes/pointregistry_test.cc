#include "cubes/pointregistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cubes/channels.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/thrown_text.h"

// The registries are process-wide: every test below works in a dimension
// of its own.
namespace tessel::homology {
namespace {

pointRegistry& registryOf(int d) {
  registerPoint(nullptr, d);  // makes the registry, numbers nothing
  return *registryTable[d - 1];
}

// A distinct point of dimension d for each k.
std::vector<std::int16_t> pointNo(int k, int d) {
  std::vector<std::int16_t> x(d, 0);
  x[0] = static_cast<std::int16_t>(k % 200 - 100);
  x[d - 1] = static_cast<std::int16_t>(x[d - 1] + k / 200);
  return x;
}

// The smallest prime >= n, by trial division.
int primeFrom(int n) {
  for (;; ++n) {
    bool prime = n > 1;
    for (int f = 2; prime && f * f <= n; ++f) prime = n % f != 0;
    if (prime) return n;
  }
}

TEST(PointRegistry, HashTableGrowsAtItsThresholds) {
  // The first table has 1231 slots; a call that finds 2n >= the free slots
  // grows the table to the smallest prime >= 4n + 131 before it searches,
  // also for a point that is already numbered.
  const int d = 7;
  pointRegistry& reg = registryOf(d);
  EXPECT_EQ(reg.tableSize, 0);
  EXPECT_EQ(registerPoint(pointNo(0, d).data(), d), 0);
  EXPECT_EQ(reg.tableSize, 1231);
  std::vector<int> grewAt, sizes;
  int size = reg.tableSize;
  for (int k = 1; k < 3000; ++k) {
    const int n = reg.pointCount;
    ASSERT_EQ(registerPoint(pointNo(k % 7 == 3 ? k / 2 : k, d).data(), d), k % 7 == 3 ? k / 2 : n);
    if (reg.tableSize != size) {
      grewAt.push_back(n);
      sizes.push_back(reg.tableSize);
      size = reg.tableSize;
    }
    if (k % 7 == 3) registerPoint(pointNo(n, d).data(), d);  // keeps the numbers dense
  }
  ASSERT_GE(grewAt.size(), 2u);
  int expectedSize = 1231;
  for (std::size_t i = 0; i < grewAt.size(); ++i) {
    const int n = grewAt[i];
    EXPECT_GE(2 * n, expectedSize) << i;      // not before the threshold
    EXPECT_LT(2 * (n - 1), expectedSize) << i;  // nor after it
    expectedSize = primeFrom(4 * n + 131);
    EXPECT_EQ(sizes[i], expectedSize) << i;
  }
  EXPECT_EQ(grewAt[0], 616);  // 2 * 616 >= 1231 > 2 * 615
  EXPECT_EQ(sizes[0], 2609);  // prime >= 2595
  EXPECT_EQ(reg.statistics->rehashes, 1u + grewAt.size());
  for (int k = 0; k < reg.pointCount; ++k) {
    ASSERT_EQ(findPoint(pointNo(k, d).data(), d), k);
    const std::int16_t* c = coordsOf(k, d);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(std::vector<std::int16_t>(c, c + d), pointNo(k, d));
  }
}

TEST(PointRegistry, NumbersArePermanent) {
  const int d = 2;
  const std::int16_t a[] = {3, -4}, b[] = {-32768, 32767};
  const int na = registerPoint(a, d);
  const int count = registryTable[d - 1]->pointCount;
  EXPECT_EQ(registerPoint(a, d), na);
  EXPECT_EQ(registryTable[d - 1]->pointCount, count);
  const int nb = registerPoint(b, d);
  EXPECT_EQ(nb, na + 1);
  const std::int16_t* stored = coordsOf(nb, d);
  for (int k = 0; k < 5000; ++k) registerPoint(pointNo(k, d).data(), d);
  // Pages never move: the pointer still shows the point.
  EXPECT_EQ(coordsOf(nb, d), stored);
  EXPECT_EQ(stored[0], -32768);
  EXPECT_EQ(stored[1], 32767);
  EXPECT_NE(stored, b);  // a copy, not the caller's array
}

TEST(PointRegistry, CornersBoundAllPoints) {
  const int d = 3;
  const std::int16_t p[][3] = {{5, -2, 9}, {-7, 4, 9}, {6, 0, -1}};
  for (const auto& x : p) registerPoint(x, d);
  const pointRegistry& reg = *registryTable[d - 1];
  EXPECT_EQ(std::vector<int>(reg.lowerCorner, reg.lowerCorner + d), (std::vector<int>{-7, -2, -1}));
  EXPECT_EQ(std::vector<int>(reg.upperCorner, reg.upperCorner + d), (std::vector<int>{6, 4, 9}));
}

TEST(PointRegistry, LookupsOutOfRangeAndUnregistered) {
  const int d = 4;
  const std::int16_t x[] = {1, 2, 3, 4}, y[] = {4, 3, 2, 1};
  // Before any registry of dimension 24 exists.
  EXPECT_EQ(coordsOf(0, 24), nullptr);
  EXPECT_EQ(findPoint(x, 24), -1);
  EXPECT_EQ(isRegistered(x, 24), 0);

  const int n = registerPoint(x, d);
  const int count = registryTable[d - 1]->pointCount;
  const struct {
    int number, dim;
  } absent[] = {{count, d}, {-1, d}, {n, 0}, {n, -3}, {n, 26}, {n, 1000}, {-2147483647 - 1, d}};
  for (const auto& c : absent) EXPECT_EQ(coordsOf(c.number, c.dim), nullptr) << c.number << " " << c.dim;
  EXPECT_NE(coordsOf(n, d), nullptr);

  EXPECT_EQ(registerPoint(x, -1), -1);
  EXPECT_EQ(registerPoint(x, 0), -1);
  EXPECT_EQ(registerPoint(nullptr, d), -1);
  EXPECT_EQ(thrownText([&] { registerPoint(x, 26); }), "Dimension too high.");

  pointRegistry& reg = *registryTable[d - 1];
  const std::uint32_t hits = reg.statistics->hits;
  EXPECT_EQ(findPoint(y, d), -1);
  EXPECT_EQ(isRegistered(y, d), 0);
  EXPECT_EQ(findPoint(x, d), n);
  EXPECT_EQ(isRegistered(x, d), 1);
  EXPECT_EQ(findPoint(nullptr, d), -1);
  EXPECT_EQ(isRegistered(nullptr, d), 0);
  EXPECT_EQ(reg.pointCount, count);  // look-ups number nothing
  EXPECT_EQ(reg.statistics->hits, hits + 4);
  EXPECT_EQ(findSlot(&reg, x, nullptr, 0) >= 0, true);
  EXPECT_EQ(reg.hashTable[findSlot(&reg, y, nullptr, 0)], -1);
}

TEST(PointRegistry, ForgottenCoordinates) {
  const std::int16_t x[] = {1, 1, 1, 1, 1};
  registerPoint(x, 5);
  coordinatesForgotten = true;
  const std::string numbering = thrownText([&] { registerPoint(x, 5); });
  const std::string finding = thrownText([&] { findPoint(x, 5); });
  const std::string checking = thrownText([&] { isRegistered(x, 5); });
  const std::string retrieving = thrownText([&] { coordsOf(0, 5); });
  coordinatesForgotten = false;
  EXPECT_EQ(numbering, "Trying to find the number of forgotten coordinates.");
  EXPECT_EQ(finding, "Trying to find the number of forgotten coordinates.");
  EXPECT_EQ(checking, "Trying to check forgotten coordinates.");
  EXPECT_EQ(retrieving, "Trying to retrieve forgotten coordinates.");
}

TEST(PointRegistry, HashKeysUseEveryCoordinateBit) {
  // Keys lie in the table and steps in 1 .. size - 1; changing any one bit
  // of any coordinate, the sign bit included, moves the key or the step.
  std::int16_t base[25];
  for (int i = 0; i < 25; ++i) base[i] = static_cast<std::int16_t>(37 * i - 300);
  for (int d : {1, 2, 3, 25}) {
    for (std::uint32_t size : {1231u, 2609u, 1000003u}) {
      const int key = pointHashKey(base, d, size), step = pointHashStep(base, d, size);
      ASSERT_TRUE(key >= 0 && key < static_cast<int>(size)) << d;
      ASSERT_TRUE(step >= 1 && step < static_cast<int>(size)) << d;
      if (size != 1000003u) continue;
      for (int i = 0; i < d; ++i) {
        for (int bit = 0; bit < 16; ++bit) {
          std::int16_t x[25];
          std::copy(base, base + 25, x);
          x[i] = static_cast<std::int16_t>(x[i] ^ (1 << bit));
          EXPECT_TRUE(pointHashKey(x, d, size) != key || pointHashStep(x, d, size) != step)
              << "dimension " << d << " coordinate " << i << " bit " << bit;
        }
      }
    }
  }
}

TEST(PointRegistry, SearchesStayShortForBlocksAndMirroredPoints) {
  // A square block around the origin, where (x, y), (-x, y), (x, -y) and
  // (-x, -y) all occur, then thin rows far out: a new point gets the next
  // number, a known one keeps its number, and no search walks a long chain.
  const int d = 2;
  pointRegistry& reg = registryOf(d);
  std::vector<std::array<std::int16_t, 2>> points;
  for (int y = -150; y < 150; ++y)
    for (int x = -150; x < 150; ++x) points.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
  for (int y = 1; y <= 40; ++y)
    for (int x = -20000; x < 20000; x += 97) points.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(800 * y)});
  std::vector<int> numbers;
  std::uint32_t longest = 0;
  const std::uint32_t hits = reg.statistics->hits, attempts = reg.statistics->attempts;
  for (const auto& p : points) {
    const int known = findPoint(p.data(), d), count = reg.pointCount;
    const std::uint32_t before = reg.statistics->attempts, rehashes = reg.statistics->rehashes;
    numbers.push_back(registerPoint(p.data(), d));
    // A call that rebuilds the table counts the searches of the rebuild.
    if (reg.statistics->rehashes == rehashes) longest = std::max(longest, reg.statistics->attempts - before);
    ASSERT_EQ(numbers.back(), known >= 0 ? known : count);
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const std::uint32_t before = reg.statistics->attempts;
    ASSERT_EQ(findPoint(points[k].data(), d), numbers[k]);
    longest = std::max(longest, reg.statistics->attempts - before);
  }
  const double searches = reg.statistics->hits - hits;
  EXPECT_LT((reg.statistics->attempts - attempts) / searches, 1.0);  // extra probes per search
  EXPECT_LT(longest, 40u);
}

TEST(PointRegistry, GrowthReportedUnlessQuiet) {
  const int d = 8;
  pointRegistry& reg = registryOf(d);
  EXPECT_EQ(reg.quiet, 1);
  reg.quiet = 0;
  std::string text;
  {
    capturedChannel messages(msgOut);
    for (int k = 0; k < 617; ++k) registerPoint(pointNo(k, d).data(), d);
    text = messages.text.str();
  }
  EXPECT_EQ(text,
            "(Using a hashing table for 1231 points.)\n"
            "(Changing the hashing table from 1231 to 2609 at 616 points) points.)\n");
}

TEST(PointRegistry, WrapPeriodsFoldCoordinates) {
  const int d = 9;
  pointRegistry& reg = registryOf(d);
  EXPECT_EQ(wrapPeriod(d, 0), 0);  // none installed
  static std::int16_t periods[9] = {10, 7};
  reg.wrapPeriods = periods;
  std::int16_t x[9] = {12, -3}, same[9] = {-8, 4}, other[9] = {-8, 3};
  const int n = registerPoint(x, d);
  EXPECT_EQ(coordsOf(n, d)[0], 2);
  EXPECT_EQ(coordsOf(n, d)[1], 4);
  EXPECT_EQ(x[0], 12);  // the caller's point is not changed
  EXPECT_EQ(registerPoint(same, d), n);
  EXPECT_EQ(findPoint(same, d), n);
  EXPECT_EQ(isRegistered(same, d), 1);
  EXPECT_EQ(isRegistered(other, d), 0);
  EXPECT_EQ(thrownText([&] { findSlot(&reg, nullptr, nullptr, 0); }),
            "Trying to wrap NULL coordinates.");
  const struct {
    int d, i, period;
  } cases[] = {{9, 0, 10}, {9, 1, 7}, {9, 2, 0}, {9, 9, 0}, {9, -1, 0}, {2, 0, 0}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(wrapPeriod(c.d, c.i), c.period) << c.d << " " << c.i;

  // Periods installed after numbering began: only numbering and findPoint
  // make the wrap buffer.
  const int e = 10;
  std::int16_t y[10] = {21};
  registerPoint(y, e);
  static std::int16_t periods10[10] = {20};
  registryTable[e - 1]->wrapPeriods = periods10;
  EXPECT_EQ(thrownText([&] { isRegistered(y, e); }), "Unable to wrap point's coordinates.");
  EXPECT_EQ(findPoint(y, e), -1);  // folded to 1, which is not numbered
  std::int16_t one[10] = {1};
  EXPECT_EQ(registerPoint(y, e), registerPoint(one, e));
  EXPECT_EQ(isRegistered(y, e), 1);
}

}  // namespace
}  // namespace tessel::homology
