// Runs in a process of its own: the answer depends on which registries
// hold points.
#include <gtest/gtest.h>

#include <cstdint>

#include "cubes/cube.h"
#include "cubes/pointregistry.h"

namespace tessel::homology {
namespace {

TEST(DefaultDimension, LowestDimensionHoldingAPoint) {
  EXPECT_EQ(defaultDimension(), 0);
  registerPoint(nullptr, 1);  // a registry without points does not count
  EXPECT_EQ(defaultDimension(), 0);
  const std::int16_t x[5] = {0, 0, 0, 0, 0};
  cube(x, 3);
  EXPECT_EQ(defaultDimension(), 3);
  cube(x, 2);
  EXPECT_EQ(defaultDimension(), 2);
  cube(x, 5);
  EXPECT_EQ(defaultDimension(), 2);
  presetDefaultDimension = 4;
  EXPECT_EQ(defaultDimension(), 4);
  presetDefaultDimension = 0;
}

}  // namespace
}  // namespace tessel::homology
