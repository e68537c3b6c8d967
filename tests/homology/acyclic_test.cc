#include "homology/acyclic.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "cubes/channels.h"
#include "homology/random.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/coefficients.h"
#include "tests/homology/cubical_oracle.h"
#include "tests/homology/dense_matrices.h"

namespace tessel::homology {
namespace {

// The free ranks and torsion orders of H_q, level by level.
std::vector<std::vector<int>> termsByLevel(const std::vector<chain>& H) {
  std::vector<std::vector<int>> t;
  for (const chain& h : H) {
    t.emplace_back();
    for (int i = 0; i < h.length(); ++i) t.back().push_back(static_cast<int>(h.coefficient(i)));
  }
  return t;
}

TEST(AcyclicComplex, ComplexesKnownByHand) {
  struct known {
    const char* name;
    boxSet cells;
    bool acyclic;
    std::vector<std::vector<int>> homology;  // of the closure, before any collapse
  };
  const boxSet ring = {B({0, 0}, {1, 0}), B({0, 1}, {1, 1}), B({0, 0}, {0, 1}), B({1, 0}, {1, 1})};
  boxSet annulus, shell;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      if (x != 1 || y != 1) annulus.insert(B({x, y}, {x + 1, y + 1}));
  for (const auto& f : signedFaces(B({0, 0, 0}, {1, 1, 1}))) shell.insert(f.first);
  const std::vector<known> cases = {
      {"vertex", {B({4, 4}, {4, 4})}, true, {{1}}},
      {"filled square", {B({0, 0}, {1, 1})}, true, {{1}, {}, {}}},
      {"path of three edges", {B({0, 0}, {1, 0}), B({1, 0}, {2, 0}), B({2, 0}, {2, 1})}, true, {{1}, {}}},
      {"square boundary", ring, false, {{1}, {1}}},
      {"two vertices", {B({0, 0}, {0, 0}), B({2, 0}, {2, 0})}, false, {{1, 1}}},
      {"annulus", annulus, false, {{1}, {1}, {}}},
      {"hollow cube", shell, false, {{1}, {}, {1}}},
      {"solid cube and a far edge", {B({0, 0, 0}, {1, 1, 1}), B({5, 5, 5}, {6, 5, 5})}, false,
       {{1, 1}, {}, {}, {}}},
  };
  for (const known& k : cases) {
    SCOPED_TRACE(k.name);
    const boxSet closed = closure(k.cells);
    const std::vector<chain> H = homologyOf(complexOf(closed));
    EXPECT_EQ(termsByLevel(H), k.homology);
    EXPECT_EQ(isHomologyOfPoint(H), k.acyclic);
    for (unsigned seed = 1; seed <= 5; ++seed) {
      seedRandom(seed);
      geometricComplex X = complexOf(k.cells);  // faces are added by the collapse
      EXPECT_EQ(isAcyclicComplex(X), k.acyclic);
    }
  }
  geometricComplex empty;
  EXPECT_FALSE(isAcyclicComplex(empty));
}

// The unit squares of the rectangle [a0, a1] x [b0, b1] in the plane where
// coordinate fixed is at, minus those inside the hole (same form; an empty
// hole when h0 == h1).
void addRectangle(boxSet& s, int fixed, int at, int a0, int a1, int b0, int b1, int ha0 = 0,
                  int ha1 = 0, int hb0 = 0, int hb1 = 0) {
  const int u = fixed == 0 ? 1 : 0, v = fixed == 2 ? 1 : 2;
  for (int a = a0; a < a1; ++a)
    for (int b = b0; b < b1; ++b) {
      if (a >= ha0 && a < ha1 && b >= hb0 && b < hb1) continue;
      box q{{0, 0, 0}, {0, 0, 0}};
      q.lo[fixed] = q.hi[fixed] = at;
      q.lo[u] = a;
      q.hi[u] = a + 1;
      q.lo[v] = b;
      q.hi[v] = b + 1;
      s.insert(q);
    }
}

// Bing's house with two rooms in the box [0,8] x [0,4] x [0,4] with a
// floor at z = 2: the lower room is entered from the top through a tube
// across the upper room, the upper room from the bottom through a tube
// across the lower one, and a wall in each room joins its tube to a side
// of the box. It is contractible, yet no edge is free: no collapse can
// start, and only the homology decides.
boxSet bingsHouse() {
  boxSet s;
  addRectangle(s, 2, 4, 0, 8, 0, 4, 1, 3, 1, 3);  // roof with the hole of tube A
  addRectangle(s, 2, 0, 0, 8, 0, 4, 5, 7, 1, 3);  // bottom with the hole of tube B
  addRectangle(s, 2, 2, 0, 8, 0, 4, 1, 3, 1, 3);  // floor with both holes
  for (const box& q : boxSet(s))
    if (q.lo[2] == 2 && q.lo[0] >= 5 && q.hi[0] <= 7 && q.lo[1] >= 1 && q.hi[1] <= 3) s.erase(q);
  addRectangle(s, 1, 0, 0, 8, 0, 4);  // front and back
  addRectangle(s, 1, 4, 0, 8, 0, 4);
  addRectangle(s, 0, 0, 0, 4, 0, 4);  // sides
  addRectangle(s, 0, 8, 0, 4, 0, 4);
  for (int x : {1, 3}) addRectangle(s, 0, x, 1, 3, 2, 4);  // tube A, z in [2, 4]
  for (int y : {1, 3}) addRectangle(s, 1, y, 1, 3, 2, 4);
  for (int x : {5, 7}) addRectangle(s, 0, x, 1, 3, 0, 2);  // tube B, z in [0, 2]
  for (int y : {1, 3}) addRectangle(s, 1, y, 5, 7, 0, 2);
  addRectangle(s, 1, 2, 0, 1, 2, 4);  // the wall of the upper room
  addRectangle(s, 1, 2, 7, 8, 0, 2);  // the wall of the lower room
  return s;
}

class BingsHouse : public withModulus {};

TEST_F(BingsHouse, AcyclicWithoutCollapsing) {
  const boxSet squares = bingsHouse();
  const boxSet closed = closure(squares);
  ASSERT_EQ(bettiNumbers(closed, 2), (std::vector<int>{1, 0, 0}));
  std::map<box, int> squaresOfEdge;
  for (const box& q : squares)
    for (const auto& f : signedFaces(q)) ++squaresOfEdge[f.first];
  for (const auto& [edge, n] : squaresOfEdge) ASSERT_GE(n, 2);

  for (int p : {0, 2, 3}) {
    coefModulus = p;
    seedRandom(static_cast<unsigned>(p) + 1);
    geometricComplex stuck = complexOf(squares);
    geometricComplex none;
    EXPECT_EQ(stuck.collapseFaces(none, none, true, false, false, nullptr, true), 0) << p;
    EXPECT_EQ(boxesOf(stuck), closed);
    EXPECT_TRUE(isHomologyOfPoint(homologyOf(stuck))) << p;
    geometricComplex X = complexOf(squares);
    EXPECT_TRUE(isAcyclicComplex(X)) << p;
  }
}

// Homology read off a chain complex given directly: an edge whose
// boundary is twice a vertex has H_0 = Z_2 over the integers, nothing
// over Z_3, and both cells free over Z_2.
class Torsion : public withModulus {};

TEST_F(Torsion, OrderOfAGeneratorAndTheModulus) {
  const std::vector<std::pair<int, std::vector<std::vector<int>>>> cases = {
      {0, {{2}, {}}}, {3, {{}, {}}}, {2, {{1}, {1}}}};
  for (const auto& [p, expected] : cases) {
    coefModulus = p;
    chainComplex c(2);
    c.raiseSize(0, 1);
    c.raiseSize(1, 1);
    c.addBoundary(1, 0, 0, 2);
    for (int q = 1; q >= 0; --q) c.simpleForm(q, true);
    EXPECT_EQ(termsByLevel(homologyOfSimpleForm(c)), expected) << p;
  }
}

TEST(ChainComplex, MessagesOfTheBoundaries) {
  chainComplex c(2);
  EXPECT_EQ(thrownText([&] { c.addBoundary(0, 0, 0, 1); }),
            "Trying to add a boundary for dimension out of range");
  EXPECT_EQ(thrownText([&] { c.addBoundary(2, 0, 0, 1); }),
            "Trying to add a boundary for dimension out of range");
  EXPECT_EQ(thrownText([&] { c.addBoundary(1, -1, 0, 1); }), "Incorrect row number.");
  geometricComplex cube = complexOf(closure({B({0, 0, 0}, {1, 1, 1})}));
  EXPECT_EQ(thrownText([&] { buildBoundaryMatrices(c, cube, true); }),
            "Trying to add a boundary for dimension out of range");
  chainComplex big(4);
  big.boundary(1).define(30, 30);
  EXPECT_EQ(thrownText([&] { buildBoundaryMatrices(big, cube, true); }),
            "Trying to define a matrix smaller than it really is");

  // Not quiet: dots per level on conOut, a line per reduced matrix on msgOut.
  geometricComplex square = complexOf(closure({B({0, 0}, {1, 1})}));
  chainComplex s(3);
  capturedChannel con(conOut), msg(msgOut);
  buildBoundaryMatrices(s, square, false);
  EXPECT_EQ(con.text.str(), ".. ");
  s.simpleForm(2, false);
  EXPECT_EQ(msg.text.str().rfind("Reducing D_2: ", 0), 0u);
  EXPECT_EQ(msg.text.str().back(), '\n');
}

// D_q of the complex by the independent face rule.
dense incidences(const geometricComplex& X, int q, int p) {
  dense d = zeros(q > 0 ? X.level(q - 1).count : 0, X.level(q).count);
  if (q == 0) return d;
  for (int j = 0; j < X.level(q).count; ++j)
    for (const auto& [f, sign] : signedFaces(boxOf(X.level(q)[j])))
      d[X.level(q - 1).numberOf(cellOf(f))][j] = sign;
  return reduced(d, p);
}

// The boundary matrices built from the faces of the complex, or while
// adding faces, are those of the independent face rule; and with
// generators the basis changes satisfy D_q G_q = G_(q-1) D_q' for the
// original D_q and the simple D_q'.
class BoundaryMatrices : public withModulus {};

TEST_F(BoundaryMatrices, FromFacesAndWithGenerators) {
  std::mt19937 gen(7);
  for (int trial = 0; trial < 12; ++trial) {
    const int p = std::vector<int>{0, 3, 7}[trial % 3];
    coefModulus = p;
    seedRandom(trial);
    const boxSet closed = closure(randomBoxes(gen, 3, 3, 10));
    geometricComplex X = complexOf(closed);
    const int len = X.dimensions();
    chainComplex c(len, true);
    buildBoundaryMatrices(c, X, true);

    // Built while closing the top cells under faces: the same matrices
    // up to the numbering of the cells, hence the same ranks.
    boxSet top;
    for (const box& b : closed)
      if (b.dimension() == len - 1) top.insert(b);
    geometricComplex Y = complexOf(top);
    Y.growDimensions(len - 1);
    chainComplex e(len);
    for (int q = len - 1; q >= 1; --q) Y.addFaces(q, &e);
    EXPECT_EQ(boxesOf(Y), closure(top));

    std::vector<dense> before;
    for (int q = 0; q < len; ++q) {
      before.push_back(denseOf(c.boundary(q)));
      EXPECT_EQ(before.back(), incidences(X, q, p)) << trial << " " << q;
      if (q > 0 && q < Y.dimensions()) {
        const dense added = denseOf(e.boundary(q));
        dense expected = incidences(Y, q, p);
        expected.resize(added.size(), std::vector<std::int64_t>(expected[0].size()));
        EXPECT_EQ(added, expected) << trial << " " << q;
      }
    }
    for (int q = len - 1; q >= 0; --q) c.simpleForm(q, true);
    for (int q = 1; q < len; ++q) {
      const dense G = denseOf(*c.generators(q)), Gb = denseOf(*c.generators(q - 1));
      EXPECT_TRUE(isSimple(c.boundary(q)));
      EXPECT_EQ(product(before[q], G, p), product(Gb, denseOf(c.boundary(q)), p)) << trial;
      EXPECT_EQ(rankOf(G, p), static_cast<int>(G.size()));
    }
  }
}

// Random complexes: the answer of isAcyclicComplex is that of the
// independent Betti numbers, over the integers and modulo primes.
class RandomAcyclicity : public withModulus {};

TEST_F(RandomAcyclicity, AgreesWithIndependentBettiNumbers) {
  std::mt19937 gen(21);
  int acyclic = 0;
  for (int trial = 0; trial < 150; ++trial) {
    const int p = std::vector<int>{0, 2, 3}[trial % 3];
    coefModulus = p;
    seedRandom(1000 + trial);
    // Few boxes close together: often connected, sometimes acyclic.
    const boxSet boxes = randomBoxes(gen, 2 + trial % 2, 2, 2 + trial % 5);
    const bool expected = hasHomologyOfPoint(bettiNumbers(closure(boxes), p));
    geometricComplex X = complexOf(boxes);
    EXPECT_EQ(isAcyclicComplex(X), expected) << trial;
    acyclic += expected;
  }
  EXPECT_GT(acyclic, 20);
  EXPECT_LT(acyclic, 130);
}

}  // namespace
}  // namespace tessel::homology
