#include "homology/geometriccomplex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "homology/cellfaces.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

TEST(CellFaces, FacesOfASquareInTheirOrder) {
  const cellFaces f(cellOf(B({0, 0}, {1, 1})));
  ASSERT_EQ(f.count(), 4);
  const std::vector<std::pair<box, int>> expected = {
      {B({1, 0}, {1, 1}), 1},   // upper in x
      {B({0, 1}, {1, 1}), -1},  // upper in y
      {B({0, 0}, {0, 1}), -1},  // lower in x
      {B({0, 0}, {1, 0}), 1},   // lower in y
  };
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(boxOf(f.face(j)), expected[j].first) << j;
    EXPECT_EQ(f.face(j).cellDimension(), 1);
    EXPECT_EQ(f.incidence(j), expected[j].second) << j;
  }
  EXPECT_EQ(cellFaces(cellOf(B({3}, {3}))).count(), 0);
}

// The boundary of the boundary of every cell is zero, and the faces are
// those of the independent face rule with the same signs.
TEST(CellFaces, BoundaryOfBoundaryVanishes) {
  std::mt19937 gen(5);
  for (int d = 1; d <= 5; ++d) {
    for (const box& b : randomBoxes(gen, d, 4, 30)) {
      const cellFaces f(cellOf(b));
      std::map<box, int> expected;
      for (const auto& [face, sign] : signedFaces(b)) expected[face] += sign;
      std::map<box, int> got;
      std::map<std::pair<std::uint32_t, std::uint32_t>, int> twice;
      for (int j = 0; j < f.count(); ++j) {
        const cubicalCell face = f.face(j);
        got[boxOf(face)] += f.incidence(j);
        const cellFaces g(face);
        for (int i = 0; i < g.count(); ++i) {
          const cubicalCell h = g.face(i);
          twice[{h.first, h.second}] += f.incidence(j) * g.incidence(i);
        }
      }
      EXPECT_EQ(got, expected);
      for (const auto& [code, coef] : twice) EXPECT_EQ(coef, 0);
    }
  }
}

TEST(CellFaces, FalseDimensionsAreRefused) {
  const std::int16_t a[2] = {0, 0}, b[2] = {1, 0};
  const cubicalCell tooHigh(a, b, 2, 2);  // corners differ in one coordinate only
  EXPECT_EQ(thrownText([&] { cellFaces f(tooHigh); }), "False cubical cell's dimension.");
  const cellFaces edge(cubicalCell(a, b, 2));
  EXPECT_EQ(thrownText([&] { edge.face(2); }), "False dimension of a cubical cell.");
  EXPECT_EQ(thrownText([&] { edge.face(-1); }), "False dimension of a cubical cell.");
  cubicalCell unknown;
  unknown.second = 1u << 26;  // a 1-cell of no space
  EXPECT_EQ(thrownText([&] { cellFaces f(unknown); }), "False cubical cell's dimension.");
}

TEST(GeometricComplex, LevelsAndMembership) {
  geometricComplex X;
  EXPECT_EQ(X.dimensions(), 0);
  EXPECT_TRUE(X.isEmpty());
  EXPECT_EQ(thrownText([&] { X.level(0); }), "Dimension out of range for retrieving cells.");

  X.add(cellOf(B({0, 0}, {1, 1})));
  EXPECT_EQ(X.dimensions(), 3);
  EXPECT_EQ(X.cellCount(), 1);
  EXPECT_FALSE(X.isEmpty());
  EXPECT_TRUE(X.containsCell(cellOf(B({0, 0}, {1, 1}))));
  EXPECT_FALSE(X.containsCell(cellOf(B({0, 0}, {1, 0}))));
  EXPECT_FALSE(X.containsCell(cellOf(B({0, 0, 0}, {1, 1, 1}))));  // beyond the levels
  cubicalCell negative;
  negative.second = 0x80000000u;
  EXPECT_EQ(thrownText([&] { X.containsCell(negative); }),
            "Negative dimension of a cell to be checked.");

  // Closing under faces from the top: 4 edges, then 4 vertices.
  EXPECT_EQ(X.addFaces(2), 4);
  EXPECT_EQ(X.addFaces(2), 0);
  EXPECT_EQ(X.addFaces(1), 4);
  EXPECT_EQ(X.addFaces(0), 0);
  EXPECT_EQ(X.addFaces(3), 0);
  EXPECT_EQ(boxesOf(X), closure({B({0, 0}, {1, 1})}));

  // A lower level is emptied, the top level goes with the empty ones
  // below it.
  X.dropLevel(1);
  EXPECT_EQ(X.dimensions(), 3);
  EXPECT_EQ(X.level(1).count, 0);
  X.dropLevel(2);
  EXPECT_EQ(X.dimensions(), 1);
  EXPECT_EQ(X.level(0).count, 4);
  X.dropLevel(5);
  X.dropLevel(-1);
  EXPECT_EQ(X.cellCount(), 4);
  X.dropLevel(0);
  EXPECT_EQ(X.dimensions(), 0);
}

TEST(GeometricComplex, FacesRelativeToAnotherComplexAndCoboundaries) {
  geometricComplex X, other;
  X.add(cellOf(B({0, 0}, {1, 1})));
  X.add(cellOf(B({1, 0}, {2, 1})));
  other.add(cellOf(B({1, 0}, {1, 1})));  // the common edge
  other.add(cellOf(B({0, 0}, {1, 0})));
  other.growDimensions(2);
  EXPECT_EQ(X.addFaces(2, nullptr, &other, false, true, true), 5);
  EXPECT_FALSE(X.containsCell(cellOf(B({1, 0}, {1, 1}))));
  EXPECT_FALSE(X.containsCell(cellOf(B({0, 0}, {1, 0}))));
  EXPECT_EQ(other.dimensions(), 3);  // kept
  // Every recorded edge has the squares containing it as its coboundary.
  const geometricComplex::cellMap& map = X.coboundaries(1);
  ASSERT_EQ(map.domain.count, 5);
  for (int n = 0; n < map.domain.count; ++n) EXPECT_EQ(map.imageOfNumber(n).count, 1);

  // Without keepOther, other's level is dropped.
  geometricComplex Y;
  Y.add(cellOf(B({0, 0}, {1, 1})));
  EXPECT_EQ(Y.addFaces(2, nullptr, &other), 2);
  EXPECT_EQ(other.dimensions(), 2);
}

TEST(GeometricComplex, AssignmentCopiesEveryLevel) {
  geometricComplex X, Y, Z;
  X.add(cellOf(B({0, 0, 0}, {1, 1, 0})));
  X.addFaces(2);
  Y.add(cellOf(B({5, 5, 5}, {5, 5, 5})));
  Y = X;  // other number of levels
  EXPECT_EQ(boxesOf(Y), boxesOf(X));
  Z.add(cellOf(B({7, 7, 7}, {8, 8, 7})));
  Z = X;  // same number of levels
  EXPECT_EQ(boxesOf(Z), boxesOf(X));
  Z = Z;
  EXPECT_EQ(boxesOf(Z), boxesOf(X));
  X = geometricComplex();
  EXPECT_EQ(X.dimensions(), 0);
  EXPECT_EQ(Y.cellCount(), 5);
}

}  // namespace
}  // namespace tessel::homology
