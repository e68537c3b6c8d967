// Intersections across the seam of a grid whose first coordinate wraps
// with period 6. The periods are installed before any point of the
// dimension is numbered, in an executable of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cubes/pointregistry.h"
#include "homology/intersection.h"
#include "tests/cubes/cube_points.h"
#include "tests/homology/cubical_oracle.h"
#include "tests/homology/wrapped_grid.h"

namespace tessel::homology {
namespace {

constexpr int d = 3;

const ::testing::Environment* const grid = ::testing::AddGlobalTestEnvironment(new wrappedGrid({6, 0, 0}));

box intersectionWith(const cube& q, int n) {
  std::uint8_t bytes[4] = {};
  bitfield f;
  f.bytes = bytes;
  f.set(n);
  geometricComplex X;
  EXPECT_EQ(buildIntersectionComplex(q, f, X, true), 1);
  const boxSet s = boxesOf(X);
  return s.size() == 1 ? *s.begin() : box{};
}

TEST(WrappedIntersection, FacesOnTheSeam) {
  // Neighbour 17 is (+1, 0, 0), neighbour 8 is (-1, 0, 0) and 2 is (0, +1, 0).
  const cube top = cubeAt({5, 0, 0}), bottom = cubeAt({0, 0, 0});
  EXPECT_EQ(intersectionWith(top, 8), (box{{0, 0, 0}, {0, 1, 1}}));  // x = 6 = 0
  EXPECT_EQ(intersectionWith(bottom, 17), (box{{0, 0, 0}, {0, 1, 1}}));
  EXPECT_EQ(intersectionWith(top, 17), (box{{5, 0, 0}, {5, 1, 1}}));
  // Spanning the seam: [5, 6] is stored as the corners 5 and 0.
  const box across = intersectionWith(top, 2);
  EXPECT_EQ(across, (box{{5, 1, 0}, {0, 1, 1}}));
}

}  // namespace
}  // namespace tessel::homology
