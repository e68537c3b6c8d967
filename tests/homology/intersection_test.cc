/*
 * Checks the complex of cells that a cube shares with chosen neighbours. The tests mark neighbours
 * as bits of a field, hand it with the cube to buildIntersectionComplex, and compare the returned
 * number of neighbours and the boxes of the complex with faces worked out from coordinates alone.
 * The point registry outlives a single test, so it matters which points are already numbered
 * wherever the call may not add any.
 */
#include "homology/intersection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cubes/pointregistry.h"
#include "homology/neighbours.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

struct field {
  // Two spare bytes leave room for bits set past the last neighbour: 26 neighbours get 5 bytes,
  // and the highest bit used, 33, falls in the fifth.
  explicit field(int bits) : bytes(bits / 8 + 2, 0) { f.bytes = bytes.data(); }
  std::vector<std::uint8_t> bytes;
  bitfield f;
};

TEST(IntersectionComplex, EdgeAndVertexOfTheSquare) {
  const cube q = cubeAt({0, 0});
  field c(8);
  // Bit 2 means 2 + 1 = 3, or 10 in base 3, which is the offset (+1, 0): the shared edge has x = 1
  // and y from 0 to 1.
  c.f.set(2);
  geometricComplex X;
  EXPECT_EQ(buildIntersectionComplex(q, c.f, X, true), 1);
  EXPECT_EQ(boxesOf(X), (boxSet{box{{1, 0}, {1, 1}}}));
  EXPECT_EQ(X.level(1).count, 1);
  c.f.clear(2);
  c.f.set(3);
  geometricComplex Y;
  EXPECT_EQ(buildIntersectionComplex(q, c.f, Y, true), 1);
  EXPECT_EQ(boxesOf(Y), (boxSet{box{{1, 1}, {1, 1}}}));
  EXPECT_EQ(Y.dimensions(), 1);
}

// Every neighbour of cubes of dimension 1 to 4 gives the face of the
// digit rule; all of them together give every proper face of the cube.
TEST(IntersectionComplex, EveryNeighbourGivesItsCommonFace) {
  for (int d = 1; d <= 4; ++d) {
    std::vector<int> x(d);
    for (int i = 0; i < d; ++i) x[i] = 7 * i - 3;
    const cube q = cubeAt(x);
    const int count = neighbourCount(d);
    field all(count);
    boxSet faces;
    for (int n = 0; n < count; ++n) {
      field one(count);
      one.f.set(n);
      all.f.set(n);
      geometricComplex X;
      ASSERT_EQ(buildIntersectionComplex(q, one.f, X, true), 1);
      ASSERT_EQ(boxesOf(X), (boxSet{commonFaceByDigits(x, n)})) << d << " " << n;
      faces.insert(commonFaceByDigits(x, n));
    }
    // Bits at and beyond 3^d - 1 are not neighbours.
    for (int n = count; n < count + 8; ++n) all.f.set(n);
    geometricComplex X;
    EXPECT_EQ(buildIntersectionComplex(q, all.f, X, true), count);
    EXPECT_EQ(boxesOf(X), faces);
    box whole{x, x};
    for (int& v : whole.hi) ++v;
    boxSet proper = closure({whole});
    proper.erase(whole);
    // A face takes the lower end, the upper end or the whole side in each coordinate, so a square
    // has 9 - 1 = 8 proper faces, as many as it has neighbours.
    EXPECT_EQ(faces, proper);
  }
}

TEST(IntersectionComplex, UnregisteredNeighboursWithoutAddingPoints) {
  const cube far = cubeAt({1000, -1000, 1000});
  field all(26);
  for (int n = 0; n < 26; ++n) all.f.set(n);
  geometricComplex X;
  EXPECT_EQ(buildIntersectionComplex(far, all.f, X, false), 0);
  EXPECT_TRUE(X.isEmpty());
  // The last neighbour, (-1, -1, -1): no cell made before it registers a
  // corner of another neighbour.
  cubeAt({999, -1001, 999});
  EXPECT_EQ(buildIntersectionComplex(far, all.f, X, false), 1);
  EXPECT_EQ(boxesOf(X), (boxSet{box{{1000, -1000, 1000}, {1000, -1000, 1000}}}));
}

TEST(IntersectionComplex, Refusals) {
  geometricComplex X;
  const bitfield undefined;
  EXPECT_EQ(thrownText([&] { buildIntersectionComplex(cubeAt({0, 0}), undefined, X, true); }),
            "Trying to set values to an undefined bitfield.");
  field c(8);
  c.f.set(0);  // offset (0, +1): spans the first coordinate
  // The neighbour's own corner (32767, 1) is in range, but the shared edge would have to end at
  // 32768.
  EXPECT_EQ(thrownText([&] { buildIntersectionComplex(cubeAt({32767, 0}), c.f, X, true); }),
            "A neighbour of a cube lies outside the range of 16-bit coordinates.");
  const cube q = cubeAt({4, 4});
  coordinatesForgotten = true;
  const std::string forgotten = thrownText([&] { buildIntersectionComplex(q, c.f, X, true); });
  coordinatesForgotten = false;
  EXPECT_EQ(forgotten, "Trying to retrieve forgotten coordinates.");
  EXPECT_TRUE(X.isEmpty());
}

}  // namespace
}  // namespace tessel::homology
