/*
 * Calls both planar box functions with a sample corner and checks that each throws the same C
 * string about the dimension, leaving the two output arrays as they were.
 */
#include "dynsys/vanderpol_plane.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "cubes/lazycubemap.h"

namespace {

TEST(PlanarVanderpolMaps, ThrowTheDimensionTextTouchingNothing) {
  for (tessel::homology::boxFunction f : {vanderpolPlaneBox, reversedVanderpolPlaneBox}) {
    const std::int16_t c[3] = {1, -2, 3};
    double left[3] = {7, 7, 7}, right[3] = {9, 9, 9};
    try {
      f(c, left, right);
      ADD_FAILURE() << "no throw";
    } catch (const char* text) {
      EXPECT_STREQ(text, "The RIGO library must be compiled with DIM=2.");
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(left[i], 7);
      EXPECT_EQ(right[i], 9);
    }
  }
}

}  // namespace
