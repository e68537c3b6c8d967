/*
 * Runs the little-endian loads and stores, the rounding, the pen's corner test and the integer
 * distance on literal values only; the tests share no state.
 */
#include "homology/bmpbytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using namespace tessel::homology;

TEST(BmpBytes, FieldsAreLittleEndianAndTheShortOneIsSigned) {
  unsigned char b[6] = {};
  storeLE32(b, 0x89ABCDEFu);
  storeLE16(b + 4, 0xFFFE);
  const unsigned char expected[6] = {0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b[k], expected[k]) << k;
  EXPECT_EQ(loadLE32(b), 0x89ABCDEFu);
  EXPECT_EQ(loadLE16(b + 4), -2);
  // Starting at an odd offset, bytes 0xCD and 0xAB give 0xABCD, which is negative in 16 bits.
  EXPECT_EQ(loadLE16(b + 1), static_cast<std::int16_t>(0xABCD));
}

TEST(BmpBytes, RoundingTakesHalvesAwayFromZero) {
  // std::round rounds halves away from zero too; every value is exact.
  for (double x : {0.0, 0.49, 0.5, 1.5, 2.5, 72.009, -0.5, -0.51, -1.5, -2.5, -2.4, 1e9 + 0.5, -1e9 - 0.5})
    EXPECT_EQ(roundToInt(x), static_cast<int>(std::round(x))) << x;
}

TEST(BmpBytes, ThePenLeavesOutOnlyItsFourCorners) {
  EXPECT_TRUE(isBrushCorner(2, -2, 3));
  EXPECT_TRUE(isBrushCorner(-2, -2, 3));
  EXPECT_FALSE(isBrushCorner(2, 1, 3));
  EXPECT_FALSE(isBrushCorner(0, 0, 2));
  EXPECT_TRUE(isBrushCorner(INT_MAX - 1, 1 - INT_MAX, INT_MAX));
  // The distance is 2^32 - 1, which an int cannot hold, so the result has to be wider.
  EXPECT_EQ(absDifference(INT_MIN, INT_MAX), 0xFFFFFFFFll);
}

}  // namespace
