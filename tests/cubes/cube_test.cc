/*
 * Checks cube, which packs its dimension and the number of its corner into one code and reaches
 * the coordinates through the point registry. The tests compare that code with findPoint on the
 * same corner, look at the zero codes of default cubes and untouched table entries, and match
 * error texts.
 */
#include "cubes/cube.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cubes/multitable.h"
#include "cubes/pointregistry.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

TEST(Cube, CodeHoldsDimensionAndCornerNumber) {
  const std::int16_t x[] = {3, -4};
  const cube q(x, 2);
  const int n = findPoint(x, 2);
  ASSERT_GE(n, 0);
  EXPECT_EQ(q.code, 0x08000000u | static_cast<std::uint32_t>(n));
  EXPECT_EQ(q.dimension(), 2);
  EXPECT_EQ(q.cornerNumber(), n);
  EXPECT_EQ(q.coordinates()[0], 3);
  EXPECT_EQ(q.coordinates()[1], -4);
  EXPECT_EQ(cube(x, 2), q);

  // The 23 entries not listed are zero; 25 is the largest dimension accepted, as 26 throws below.
  const std::int16_t far[25] = {-32768, 32767};
  const cube big(far, 25);
  EXPECT_EQ(big.dimension(), 25);
  EXPECT_EQ(big.coordinates()[1], 32767);
  EXPECT_FALSE(big == q);
}

TEST(Cube, DefaultCubeAndNewPiecesHoldZeroCodes) {
  EXPECT_EQ(cube().code, 0u);
  EXPECT_EQ(cube().dimension(), 0);
  multitable<cube> t(32);
  t[3].code = 77;
  EXPECT_EQ(t.elementAt(0).code, 0u);
  EXPECT_EQ(t.elementAt(31).code, 0u);
}

TEST(Cube, Messages) {
  const std::int16_t x[] = {1, 2, 3};
  EXPECT_EQ(thrownText([&] { cube(x, 0); }), "Non-positive dimension of a cube.");
  EXPECT_EQ(thrownText([&] { cube(x, -2); }), "Non-positive dimension of a cube.");
  EXPECT_EQ(thrownText([&] { cube(x, 26); }), "Too high space dimension.");
  EXPECT_EQ(thrownText([&] { cube(nullptr, 3); }), "Negative number of a cube.");
  coordinatesForgotten = true;
  const std::string numbering = thrownText([&] { cube(x, 3); });
  coordinatesForgotten = false;
  // Built while the flag is off, since numbering a corner throws when it is on; only the lookup
  // then runs with it set. The checks wait until the global is false again.
  const cube q(x, 3);
  coordinatesForgotten = true;
  const std::string retrieving = thrownText([&] { q.coordinates(); });
  coordinatesForgotten = false;
  EXPECT_EQ(numbering, "Trying to find the number of forgotten coordinates.");
  EXPECT_EQ(retrieving, "Trying to retrieve forgotten coordinates.");
}

}  // namespace
}  // namespace tessel::homology
