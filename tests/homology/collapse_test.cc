#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cubes/channels.h"
#include "homology/acyclic.h"
#include "homology/geometriccomplex.h"
#include "homology/random.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/coefficients.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

int collapseAll(geometricComplex& X) {
  geometricComplex none;
  return X.collapseFaces(none, none, true, false, false, nullptr, true);
}

TEST(FindValueRandomly, FindsAnEntryOrNone) {
  multitable<int> t(32);
  EXPECT_EQ(findValueRandomly(t, 1, 0), -1);
  EXPECT_EQ(findValueRandomly(t, 1, -3), -1);
  std::mt19937 gen(3);
  for (int n : {1, 2, 16, 17, 18, 33, 100, 1000}) {
    t.fillFirst(0, n);
    for (int trial = 0; trial < 20; ++trial)
      ASSERT_EQ(findValueRandomly(t, 1, n), -1) << n;  // probes, then the full scan
    const int k = static_cast<int>(gen() % n);
    t[k] = 1;
    for (int trial = 0; trial < 20; ++trial) ASSERT_EQ(findValueRandomly(t, 1, n), k) << n;
    t[k] = 0;
  }
  // Entries beyond n are never looked at; missing pieces are reported.
  t.fillFirst(0, 10);
  t[40] = 1;
  EXPECT_EQ(findValueRandomly(t, 1, 10), -1);
  multitable<int> gaps(32);
  gaps[70] = 0;
  EXPECT_EQ(thrownText([&] { findValueRandomly(gaps, 1, 71); }),
            "Non-existent table entry requested.");
}

// A filled square alone collapses to one vertex: its faces are added level
// by level, one collapse at the squares, three at the edges.
TEST(Collapse, FilledSquareGoesDownToOneVertex) {
  geometricComplex X = complexOf({B({0, 0}, {1, 1})});
  geometricComplex none;
  EXPECT_EQ(X.collapseLevel(2, none, none, true, false, false, true), 1);
  EXPECT_EQ(X.dimensions(), 2);
  EXPECT_EQ(X.level(1).count, 3);
  EXPECT_EQ(X.collapseLevel(1, none, none, true, false, false, true), 3);
  EXPECT_EQ(X.dimensions(), 1);
  EXPECT_EQ(X.cellCount(), 1);
  EXPECT_EQ(none.dimensions(), 0);

  geometricComplex cube = complexOf({B({0, 0, 0}, {1, 1, 1})});
  EXPECT_EQ(collapseAll(cube), 13);  // 27 cells, all but one in pairs
  EXPECT_EQ(cube.cellCount(), 1);
}

TEST(Collapse, CyclesAndSeparatePointsDoNotCollapse) {
  const boxSet ring = {B({0, 0}, {1, 0}), B({0, 1}, {1, 1}), B({0, 0}, {0, 1}), B({1, 0}, {1, 1})};
  geometricComplex X = complexOf(ring);
  EXPECT_EQ(collapseAll(X), 0);
  EXPECT_EQ(X.cellCount(), 8);  // the vertices were added, none is free
  geometricComplex two = complexOf({B({0, 0}, {0, 0}), B({3, 0}, {3, 0})});
  EXPECT_EQ(collapseAll(two), 0);
  EXPECT_EQ(two.cellCount(), 2);
  geometricComplex empty;
  EXPECT_EQ(collapseAll(empty), 0);
  EXPECT_TRUE(empty.isEmpty());
}

// One complex without cells serves as both A and K: no cell is written
// into it (its empty levels may go).
TEST(Collapse, SharedEmptyComplexGetsNoCell) {
  for (int levels : {0, 2, 4}) {
    geometricComplex X = complexOf({B({0, 0, 0}, {1, 1, 1}), B({2, 0, 0}, {3, 0, 0})});
    geometricComplex shared;
    if (levels) shared.growDimensions(levels - 1);
    X.collapseFaces(shared, shared, true, true, false, nullptr, true);
    EXPECT_EQ(shared.cellCount(), 0) << levels;
    EXPECT_EQ(X.cellCount(), 2) << levels;
  }
}

// A kept edge stays with its vertices, whatever the order of collapses.
TEST(Collapse, KeptCellsStay) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    seedRandom(seed);
    geometricComplex X = complexOf({B({0, 0}, {1, 1})});
    geometricComplex A, K = complexOf({B({0, 0}, {1, 0})});
    X.collapseFaces(A, K, true, false, false, nullptr, true);
    EXPECT_EQ(boxesOf(X), closure({B({0, 0}, {1, 0})})) << seed;
    EXPECT_TRUE(K.isEmpty());
  }
}

// Relative to one edge, a filled square collapses away entirely.
TEST(Collapse, RelativeToAnEdgeNothingStays) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    seedRandom(seed);
    geometricComplex X = complexOf({B({0, 0}, {1, 1})});
    geometricComplex A = complexOf({B({0, 0}, {1, 0})}), K;
    EXPECT_EQ(X.collapseFaces(A, K, true, false, true, nullptr, true), 3) << seed;
    EXPECT_TRUE(X.isEmpty());
  }
}

// Limits stop the collapse: with none for vertices and edges only the
// squares go, leaving a path that is not one cell but is acyclic.
TEST(Collapse, LimitsStopAboveTheVertices) {
  geometricComplex X = complexOf(closure({B({0, 0}, {1, 1})}));
  geometricComplex none;
  const std::vector<int> limits = {0, 0, 1};
  EXPECT_EQ(X.collapseFaces(none, none, true, false, false, &limits, true), 1);
  EXPECT_EQ(X.cellCount(), 7);
  const std::vector<chain> H = homologyOf(X);
  EXPECT_EQ(H[0].length(), 1);
  EXPECT_EQ(H[1].length(), 0);
  EXPECT_TRUE(isHomologyOfPoint(H));
  EXPECT_TRUE(isAcyclicComplex(X));

  geometricComplex Y = complexOf({B({0, 0}, {1, 1})});
  const std::vector<int> nothing = {0, 0, 0};  // no level gets a limit
  EXPECT_EQ(Y.collapseFaces(none, none, true, false, false, &nothing, true), 0);
  EXPECT_EQ(Y.cellCount(), 1);
}

// The trace: quoted texts, "D 0"/"D 100", a line per face seen (1) and a
// line per face and per cell removed (0); the removed pairs are a face and
// a cell that has it, and replaying the trace gives what is left.
TEST(Collapse, TraceOfACollapse) {
  const int style = cellOutputStyle;
  cellOutputStyle = 0;
  seqOut.show = true;
  std::ostringstream seq;
  std::ostream* console = seqOut.console;
  seqOut.console = &seq;
  capturedChannel con(conOut);
  geometricComplex X = complexOf({B({0, 0}, {1, 1}), B({1, 0}, {2, 0})});
  geometricComplex none;
  const int collapses = X.collapseFaces(none, none, true, false, false, nullptr, false);
  seqOut.console = console;
  seqOut.show = false;
  cellOutputStyle = style;

  EXPECT_EQ(con.text.str(), "2\b*\b.1\b*\b. ");
  std::istringstream lines(seq.str());
  std::string line;
  std::vector<std::string> removed;
  int quoted = 0, begins = 0, ends = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    if (line[0] == '"') {
      ++quoted;
    } else if (line == "D 0") {
      ++begins;
    } else if (line == "D 100") {
      ++ends;
    } else {
      ASSERT_TRUE(line[0] == '0' || line[0] == '1') << line;
      ASSERT_EQ(line[1], '[') << line;
      if (line[0] == '0') removed.push_back(line.substr(1));
    }
  }
  EXPECT_EQ(quoted, 6);
  EXPECT_EQ(begins, 4);
  EXPECT_EQ(ends, 4);
  ASSERT_EQ(static_cast<int>(removed.size()), 2 * collapses);
  EXPECT_EQ(collapses, 5);
  std::map<std::string, box> all;
  for (const box& b : closure({B({0, 0}, {1, 1}), B({1, 0}, {2, 0})})) {
    std::ostringstream t;
    t << cellOf(b);
    all[t.str()] = b;
  }
  for (std::size_t i = 0; i < removed.size(); i += 2) {
    ASSERT_TRUE(all.count(removed[i])) << removed[i];
    ASSERT_TRUE(all.count(removed[i + 1])) << removed[i + 1];
    bool isFace = false;
    for (const auto& f : signedFaces(all[removed[i + 1]])) isFace |= f.first == all[removed[i]];
    EXPECT_TRUE(isFace) << removed[i] << " " << removed[i + 1];
    all.erase(removed[i]);
    all.erase(removed[i + 1]);
  }
  ASSERT_EQ(all.size(), 1u);
  std::ostringstream left;
  left << X.level(0)[0];
  EXPECT_EQ(all.begin()->first, left.str());
}

// Random closed complexes in the plane and in space: collapses keep the
// Euler characteristic, and the homology of what is left, over the
// integers and over Z_p, has the Betti numbers of the original complex
// computed independently.
class RandomComplexes : public withModulus {};

TEST_F(RandomComplexes, CollapsesKeepEulerCharacteristicAndHomology) {
  std::mt19937 gen(11);
  int stuck = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const int d = 2 + trial % 2;
    const int p = std::vector<int>{0, 2, 3, 5}[trial % 4];
    coefModulus = p;
    seedRandom(trial);
    const boxSet original = closure(randomBoxes(gen, d, 4, d == 2 ? 12 : 25));
    const std::vector<int> betti = bettiNumbers(original, p);
    geometricComplex X = complexOf(original);
    collapseAll(X);
    const boxSet left = boxesOf(X);
    EXPECT_EQ(eulerCharacteristic(left), eulerCharacteristic(original)) << trial;
    EXPECT_EQ(closure(left), left) << trial;  // still a complex
    for (const box& b : left) EXPECT_TRUE(original.count(b)) << trial;
    const std::vector<chain> H = homologyOf(X);
    std::vector<int> free(betti.size(), 0);
    for (std::size_t q = 0; q < H.size(); ++q)
      for (int i = 0; i < H[q].length(); ++i) {
        EXPECT_EQ(static_cast<int>(H[q].coefficient(i)), 1);  // no torsion in R^2, R^3
        ++free[q];
      }
    EXPECT_EQ(free, betti) << trial << " p=" << p;
    stuck += X.cellCount() > 1;
  }
  EXPECT_GT(stuck, 0);  // some complexes keep their cycles
}

}  // namespace
}  // namespace tessel::homology
