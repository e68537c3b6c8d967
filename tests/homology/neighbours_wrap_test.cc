// Neighbours on a grid whose first coordinate wraps with period 10. The
// point registries are process-wide, so the periods are installed before
// any point of the dimension is numbered, in an executable of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "cubes/pointregistry.h"
#include "homology/neighbours.h"
#include "tests/cubes/cube_points.h"
#include "tests/homology/wrapped_grid.h"

namespace tessel::homology {
namespace {

constexpr int d = 2;

const ::testing::Environment* const grid = ::testing::AddGlobalTestEnvironment(new wrappedGrid({10, 0}));

TEST(WrappedNeighbours, EndsOfThePeriodTouch) {
  ASSERT_EQ(wrapPeriod(d, 0), 10);
  const cube left = cubeAt({0, 5}), right = cubeAt({9, 5});
  EXPECT_EQ(neighbourBitOf(left, right), 5);  // digit 2 (-1, 0)
  EXPECT_EQ(neighbourBitOf(right, left), 2);  // digit 1 (+1, 0)
  EXPECT_EQ(neighbourByNumber(right, 2, false), left);
  EXPECT_EQ(neighbourByNumber(left, 5, false), right);
  EXPECT_EQ(neighbourByNumber(right, 3, true), cubeAt({0, 6}));  // (10, 6) folds to (0, 6)
  EXPECT_EQ(neighbourBitOf(left, cubeAt({8, 5})), -1);
  EXPECT_EQ(neighbourBitOf(left, cubeAt({0, 7})), -1);  // the second coordinate does not wrap
}

TEST(WrappedNeighbours, NumbersRoundTripAcrossTheSeam) {
  for (int x : {0, 9, 4}) {
    const cube q = cubeAt({x, -3});
    std::set<std::uint32_t> seen;
    for (int n = 0; n < 8; ++n) {
      const cube y = neighbourByNumber(q, n, true);
      ASSERT_EQ(neighbourBitOf(q, y), n) << x << " " << n;
      ASSERT_GE(coords(y)[0], 0);
      ASSERT_LT(coords(y)[0], 10);
      seen.insert(y.code);
    }
    EXPECT_EQ(seen.size(), 8u);
  }
}

TEST(WrappedNeighbours, MarkPresentNeighboursAcrossTheSeam) {
  const cube q = cubeAt({9, 20});
  numberedSet<cube> small = setOf({{0, 20}, {0, 21}, {8, 19}, {7, 20}, {9, 20}});
  numberedSet<cube> large(small);
  for (int k = 0; k < 8; ++k) large.include(cubeAt({k, 40}));
  for (const numberedSet<cube>* s : {&small, &large}) {
    std::uint8_t bytes[1];
    bitfield config;
    config.attach(bytes, 8);
    EXPECT_EQ(markPresentNeighbours(q, &config, *s, 0), 3);
    EXPECT_EQ(bytes[0], (1u << 2) | (1u << 3) | (1u << 7));  // (+1,0), (+1,+1), (-1,-1)
  }
}

}  // namespace
}  // namespace tessel::homology
