// The homology path registers points in the process-wide registries that
// the index-pair algorithms use too. An index pair computed before and
// after acyclicity computations of the same dimensions comes out the same,
// and the points registered before keep their numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cubes/channels.h"
#include "cubes/indexpair.h"
#include "cubes/lazycubemap.h"
#include "cubes/pointregistry.h"
#include "homology/acyclicconfig.h"
#include "homology/configtables.h"
#include "homology/neighbours.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/cube_points.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

// (x, y) -> (2x, y / 2) on the grid, a box a quarter unit inside the
// exact image; in three dimensions the third coordinate is kept.
int saddle(const std::int16_t* c, double* left, double* right) {
  left[0] = 2.0 * c[0] + 0.25;
  right[0] = 2.0 * c[0] + 1.75;
  left[1] = c[1] / 2.0 + 0.1;
  right[1] = (c[1] + 1) / 2.0 - 0.1;
  return 0;
}

int saddle3(const std::int16_t* c, double* left, double* right) {
  saddle(c, left, right);
  left[2] = c[2] + 0.25;
  right[2] = c[2] + 0.75;
  return 0;
}

struct pairResult {
  std::vector<std::vector<int>> q1, q2, domain;
  bool operator==(const pairResult&) const = default;
};

pairResult indexPairOf(boxFunction f, int d) {
  lazyCubeMap F(f);
  numberedSet<cube> S, Q1, Q2;
  for (int x = -2; x <= 1; ++x)
    for (int y = -2; y <= 1; ++y) S.include(cubeAt(d == 2 ? std::vector<int>{x, y} : std::vector<int>{x, y, 0}));
  indexPairByGrowth(F, S, Q1, Q2);
  return {pointsOf(Q1), pointsOf(Q2), pointsOf(F.domain)};
}

// Every registered point of dimension d with its coordinates.
std::vector<std::vector<int>> registeredPoints(int d) {
  std::vector<std::vector<int>> points;
  for (int n = 0; n < registryTable[d - 1]->pointCount; ++n) {
    const std::int16_t* x = coordsOf(n, d);
    points.emplace_back(x, x + d);
  }
  return points;
}

TEST(IndexPairAndHomology, OneProcessBothWays) {
  capturedChannel msg(msgOut), con(conOut);
  const pairResult first2 = indexPairOf(saddle, 2), first3 = indexPairOf(saddle3, 3);
  ASSERT_FALSE(first2.q1.empty());
  ASSERT_FALSE(first3.q2.empty());
  const auto points2 = registeredPoints(2), points3 = registeredPoints(3);

  // Homology in both dimensions: the table of dimension 2 recomputed by
  // the homology path, and random configurations of dimension 3.
  diagramLimit = 1;
  ASSERT_EQ(configTables::compute(2), 0);
  diagramLimit = 3;
  std::mt19937_64 gen(4);
  for (int k = 0; k < 300; ++k) {
    std::uint8_t bytes[4] = {};
    bitfield c;
    c.bytes = bytes;
    std::vector<int> present;
    for (int n = 0; n < 26; ++n)
      if (gen() % 3 == 0) {
        c.set(n);
        present.push_back(n);
      }
    ASSERT_EQ(isAcyclicConfiguration(3, c), acyclicUnionOfFaces(3, present));
  }
  EXPECT_GT(registryTable[2]->pointCount, static_cast<int>(points3.size()));

  // The points of the index pairs kept their numbers.
  for (int d : {2, 3}) {
    const auto& before = d == 2 ? points2 : points3;
    for (std::size_t n = 0; n < before.size(); ++n) {
      std::vector<std::int16_t> x(before[n].begin(), before[n].end());
      ASSERT_EQ(findPoint(x.data(), d), static_cast<int>(n)) << d;
    }
  }
  // And the index pairs computed again are the same, cube for cube and in
  // the same order.
  EXPECT_EQ(indexPairOf(saddle, 2), first2);
  EXPECT_EQ(indexPairOf(saddle3, 3), first3);
}

}  // namespace
}  // namespace tessel::homology
