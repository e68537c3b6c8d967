/*
 * Checks the order in which a box iterator hands out its integer points and how it reports the
 * end. The helper copies the coordinates before it calls next() again, so a whole pass can be
 * compared with a list. The right corner is exclusive, and the null that ends a pass also rewinds
 * the iterator for the next one.
 */
#include "cubes/rectangle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tessel::homology {
namespace {

using point = std::vector<int>;

// The points of one pass, up to the first null (at most limit of them).
std::vector<point> pass(rectangle& r, int d, int limit = 100000) {
  std::vector<point> out;
  while (const std::int16_t* p = r.next()) {
    out.emplace_back(p, p + d);
    if (static_cast<int>(out.size()) >= limit) break;
  }
  return out;
}

TEST(Rectangle, FirstCoordinateFastestAndRestartsAfterTheEnd) {
  const std::int16_t left[] = {0, 0}, right[] = {2, 2};
  rectangle r(left, right, 2);
  const std::vector<point> expected = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(pass(r, 2), expected);
  EXPECT_EQ(pass(r, 2), expected);  // the call after null starts anew

  r.next();
  r.next();
  r.restart();
  EXPECT_EQ(pass(r, 2), expected);
}

TEST(Rectangle, OrderOfALargerBox) {
  // The last range ends at 32767, the largest int16_t, so its points stop at 32766. The box holds
  // 3 * 2 * 2 = 12 points, from (-1, 5, 32765) to (1, 6, 32766).
  const std::int16_t left[] = {-1, 5, 32765}, right[] = {2, 7, 32767};
  rectangle r(left, right, 3);
  std::vector<point> expected;
  for (int z = 32765; z < 32767; ++z)
    for (int y = 5; y < 7; ++y)
      for (int x = -1; x < 2; ++x) expected.push_back({x, y, z});
  EXPECT_EQ(pass(r, 3), expected);
}

TEST(Rectangle, EmptyBoxesYieldNothing) {
  // One side with right <= left empties the whole box: equal ends in the first two, reversed ends
  // in the last two, such as y from 1 to -1.
  const struct {
    std::int16_t left[2], right[2];
  } boxes[] = {{{0, 0}, {0, 2}}, {{0, 0}, {2, 0}}, {{3, 3}, {1, 5}}, {{5, 1}, {6, -1}}};
  for (const auto& b : boxes) {
    rectangle r(b.left, b.right, 2);
    EXPECT_TRUE(pass(r, 2, 10).empty());
    EXPECT_TRUE(pass(r, 2, 10).empty());  // and never steps out of the box
  }
  const std::int16_t left[] = {0}, right[] = {3};
  for (int d : {0, -1}) {
    rectangle r(left, right, d);
    EXPECT_EQ(r.next(), nullptr);
    EXPECT_EQ(r.next(), nullptr);
  }
}

}  // namespace
}  // namespace tessel::homology
