#include "homology/chainmatrix.h"

#include <gtest/gtest.h>
#include <gmpxx.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "cubes/channels.h"
#include "homology/random.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/coefficients.h"
#include "tests/homology/dense_matrices.h"

namespace tessel::homology {
namespace {

using terms = std::vector<std::pair<int, int>>;

std::int64_t gcdOfEntries(const dense& a) {
  std::int64_t g = 0;
  for (const auto& row : a)
    for (std::int64_t v : row) g = std::gcd(g, v);
  return g;
}

// Entries -4 .. 4 in about two places of five.
dense randomMatrix(std::mt19937& gen, int rows, int cols, int p) {
  dense a = zeros(rows, cols);
  for (auto& row : a)
    for (auto& v : row)
      if (gen() % 5 < 2) v = static_cast<int>(gen() % 9) - 4;
  return reduced(a, p);
}

class ChainMatrix : public withModulus {};

TEST_F(ChainMatrix, SizesAndEntries) {
  chainMatrix m;
  m.addEntry(5, 2, 0);  // grows the matrix, adds nothing
  EXPECT_EQ(m.rowCount(), 6);
  EXPECT_EQ(m.columnCount(), 3);
  EXPECT_EQ(denseOf(m), zeros(6, 3));
  m.addEntry(1, 2, 4);
  m.addEntry(1, 2, 3);
  m.addEntry(0, 0, -2);
  m.addEntry(3, 2, 1);
  m.addEntry(3, 2, -1);  // the sum 0 leaves row and column
  dense expected = zeros(6, 3);
  expected[1][2] = 7;
  expected[0][0] = -2;
  EXPECT_EQ(denseOf(m), expected);
  EXPECT_TRUE(m.row(3).empty());
  // Growing moves the chains across.
  m.growRows(1000);
  m.growColumns(500);
  m.define(6, 40);
  m.addEntry(200, 39, 5);
  expected.resize(201, std::vector<std::int64_t>(40, 0));
  for (auto& row : expected) row.resize(40, 0);
  expected[200][39] = 5;
  EXPECT_EQ(denseOf(m), expected);
  EXPECT_EQ(termsOf(m.column(2)), (terms{{1, 7}}));

  EXPECT_EQ(thrownText([&] { m.define(200, 40); }),
            "Trying to define a matrix smaller than it really is");
  EXPECT_EQ(thrownText([&] { m.define(201, 39); }),
            "Trying to define a matrix smaller than it really is");
  EXPECT_EQ(thrownText([&] { m.addEntry(-1, 0, 1); }), "Incorrect row number.");
  EXPECT_EQ(thrownText([&] { m.addEntry(0, -1, 1); }), "Incorrect column number.");
  EXPECT_EQ(thrownText([&] { m.addRows(201, 0, 1); }), "Trying to add rows out of range.");
  EXPECT_EQ(thrownText([&] { m.addColumns(0, -1, 1); }), "Trying to add columns out of range.");
  EXPECT_EQ(thrownText([&] { m.reduceColumn(40, -1); }), "Trying to reduce a column out of range.");
  EXPECT_EQ(thrownText([&] { m.reduceColumn(-1, -1); }), "Trying to reduce a column out of range.");
  EXPECT_EQ(thrownText([&] { m.reduceRow(201, -1); }), "Trying to reduce a row out of range.");
}

TEST_F(ChainMatrix, ReduceColumnCases) {
  chainMatrix single;
  load(single, {{0, 5}, {0, 0}});
  EXPECT_EQ(single.reduceColumn(1, -1), -1);
  EXPECT_EQ(single.reduceColumn(0, -1), -1);
  EXPECT_EQ(denseOf(single), (dense{{0, 5}, {0, 0}}));

  // The column (2, 3): row 1 gets -1 x row 0, leaving 1; then row 0 gets
  // -2 x row 1, which clears it: [[2, 1], [3, 0]] -> [[2, 1], [1, -1]] ->
  // [[0, 3], [1, -1]].
  chainMatrix m;
  load(m, {{2, 1}, {3, 0}});
  EXPECT_EQ(m.reduceColumn(0, -1), 1);
  EXPECT_EQ(denseOf(m), (dense{{0, 3}, {1, -1}}));
}

// Least size first; on equal sizes the shortest crossing line, the earlier
// on ties; a preferred crossing index of the same size wins.
TEST_F(ChainMatrix, PivotChoice) {
  const dense a = {{1, 1, 1}, {-1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, 0, 0}};
  const struct {
    int preferred, pivot;
  } cases[] = {{-1, 1}, {2, 2}, {0, 0}, {3, 1}, {4, 4}, {7, 1}};
  for (const auto& c : cases) {
    chainMatrix m;
    load(m, a);
    EXPECT_EQ(m.reduceColumn(0, c.preferred), c.pivot) << c.preferred;
    EXPECT_EQ(termsOf(m.column(0)), (terms{{c.pivot, static_cast<int>(a[c.pivot][0])}}));
  }
  // Rows: the same rules with the columns crossing.
  chainMatrix m;
  load(m, {{4, 2, 2, 2}, {1, 0, 1, 0}, {0, 0, 1, 1}});
  EXPECT_EQ(m.reduceRow(0, -1), 1);  // column 1: size 2 and one entry
  EXPECT_EQ(termsOf(m.row(0)), (terms{{1, 2}}));
}

TEST_F(ChainMatrix, OverflowInReductions) {
  const struct {
    dense a;
    const char* message;
  } cases[] = {
      {{{1, 0}, {-32768, 0}}, "Number out of range (unary -)."},  // q = -32768
      {{{1, 20000}, {2, 0}}, "Number out of range (*)."},         // -2 x 20000
      {{{1, 10000}, {2, -30000}}, "Number out of range (+)."},    // -30000 - 20000
  };
  for (const auto& c : cases) {
    chainMatrix m;
    load(m, c.a);
    EXPECT_EQ(thrownText([&] { m.reduceColumn(0, -1); }), c.message);
  }
}

TEST_F(ChainMatrix, SimplifyReports) {
  const std::string progress0 = "           0\b\b\b\b\b\b\b\b\b\b\b\b";
  {
    chainMatrix m;
    load(m, {{4}});
    capturedChannel con(conOut), msg(msgOut);
    m.simplify(false);
    EXPECT_EQ(con.text.str(), progress0);
    EXPECT_EQ(msg.text.str(), "0 + 0 reductions made. ");
  }
  {
    // Row 0 holds a single unit: a free pivot for its column.
    chainMatrix m;
    load(m, {{1}, {5}});
    capturedChannel con(conOut), msg(msgOut);
    m.simplify(false);
    EXPECT_EQ(con.text.str(), progress0);
    EXPECT_EQ(msg.text.str(), "1 + 0 reductions made. ");
    EXPECT_EQ(denseOf(m), (dense{{1}, {0}}));
  }
  {
    chainMatrix m;
    load(m, {{2, 3}});
    capturedChannel con(conOut), msg(msgOut);
    m.simplify(false);
    EXPECT_EQ(msg.text.str(), "0 + 1 reductions made. ");
    // Column 1 -= column 0, then column 0 -= 2 x column 1: the gcd is left.
    EXPECT_EQ(denseOf(m), (dense{{0, 1}}));
  }
  for (const auto& [rows, cols] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
    chainMatrix m;
    m.define(rows, cols);
    capturedChannel con(conOut), msg(msgOut);
    m.simplify(false);
    EXPECT_EQ(con.text.str() + msg.text.str(), "");
  }
}

// The reductions take any number the source gives, the largest included.
TEST_F(ChainMatrix, SimplifyWithExtremeRandomNumbers) {
  for (randomSource source : {+[] { return RAND_MAX; }, +[] { return 0; }, +[] { return -5; }}) {
    const randomSource previous = replaceRandomSource(source);
    std::mt19937 gen(9);
    for (int trial = 0; trial < 30; ++trial) {
      const dense a = randomMatrix(gen, 1 + trial % 7, 1 + trial / 5, 0);
      chainMatrix m;
      load(m, a);
      m.simplify(true);
      EXPECT_TRUE(isSimple(m));
      EXPECT_EQ(entryCount(denseOf(m)), rankOf(a, 0));
    }
    replaceRandomSource(previous);
  }
}

// Random small matrices: simplify leaves at most one entry per line, keeps
// rows and columns in agreement, and changes neither the rank nor, over
// the integers, the gcd of the entries.
class RandomMatrices : public withModulus, public ::testing::WithParamInterface<int> {};

TEST_P(RandomMatrices, SimplifyKeepsRank) {
  const int p = GetParam();
  coefModulus = p;
  std::mt19937 gen(100 + p);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const int rows = 1 + static_cast<int>(gen() % 8), cols = 1 + static_cast<int>(gen() % 8);
    const dense a = randomMatrix(gen, rows, cols, p);
    chainMatrix m;
    load(m, a);
    seedRandom(static_cast<unsigned>(trial));
    m.simplify(true);
    const dense s = denseOf(m);
    ASSERT_TRUE(isSimple(m));
    ASSERT_EQ(entryCount(s), rankOf(a, p));
    if (!p) {
      ASSERT_EQ(gcdOfEntries(s), gcdOfEntries(a));
    }
  }
}

// D1 * D2 = 0 made from a split pair (S1 uses only the first r columns,
// S2 only the rows from r on) and random unimodular changes of the bases;
// linked as in a chain complex, simplifying D2 and then D1 keeps the
// product zero, the ranks, and leaves both simple.
TEST_P(RandomMatrices, LinkedPairKeepsZeroProduct) {
  const int p = GetParam();
  coefModulus = p;
  std::mt19937 gen(200 + p);
  auto small = [&] { return static_cast<int>(gen() % 5) - 2; };
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    const int m0 = 1 + static_cast<int>(gen() % 6), n = 2 + static_cast<int>(gen() % 6),
              k = 1 + static_cast<int>(gen() % 6), r = static_cast<int>(gen() % (n + 1));
    dense d1 = zeros(m0, n), d2 = zeros(n, k);
    for (int i = 0; i < m0; ++i)
      for (int j = 0; j < r; ++j) d1[i][j] = gen() % 2 ? small() : 0;
    for (int i = r; i < n; ++i)
      for (int j = 0; j < k; ++j) d2[i][j] = gen() % 2 ? small() : 0;
    // Row a of D2 += s row b and column b of D1 -= s column a, while the
    // entries stay small.
    for (int step = 0; step < 12; ++step) {
      const int a = static_cast<int>(gen() % n), b = static_cast<int>((a + 1 + gen() % (n - 1)) % n);
      const int s = gen() % 2 ? 1 : -1;
      dense e1 = d1, e2 = d2;
      bool large = false;
      for (int j = 0; j < k; ++j) large |= std::abs(e2[a][j] += s * e2[b][j]) > 40;
      for (int i = 0; i < m0; ++i) large |= std::abs(e1[i][b] -= s * e1[i][a]) > 40;
      if (!large) d1.swap(e1), d2.swap(e2);
    }
    d1 = reduced(d1, p);
    d2 = reduced(d2, p);
    ASSERT_EQ(product(d1, d2, p), zeros(m0, k));
    const int rank1 = rankOf(d1, p), rank2 = rankOf(d2, p);

    chainMatrix D1, D2;
    load(D1, d1);
    load(D2, d2);
    D1.addInverseRowOps(D2);
    D2.addInverseColumnOps(D1);
    seedRandom(static_cast<unsigned>(trial));
    D2.simplify(true);
    ASSERT_TRUE(isSimple(D2));
    ASSERT_EQ(product(denseOf(D1), denseOf(D2), p), zeros(m0, k));
    D1.simplify(true);
    ASSERT_TRUE(isSimple(D1));
    ASSERT_TRUE(isSimple(D2));
    const dense s1 = denseOf(D1), s2 = denseOf(D2);
    ASSERT_EQ(product(s1, s2, p), zeros(m0, k));
    ASSERT_EQ(entryCount(s1), rank1);
    ASSERT_EQ(entryCount(s2), rank2);
  }
}

// Matrices that start as identities and take the same row (H) and column
// (G) operations record the changes of bases: the simple form is H D G.
TEST_P(RandomMatrices, SameOperationsRecordTheBases) {
  const int p = GetParam();
  coefModulus = p;
  std::mt19937 gen(300 + p);
  int completed = 0;
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    const int rows = 1 + static_cast<int>(gen() % 6), cols = 1 + static_cast<int>(gen() % 6);
    const dense a = randomMatrix(gen, rows, cols, p);
    dense h = zeros(rows, rows), g = zeros(cols, cols);
    for (int i = 0; i < rows; ++i) h[i][i] = 1;
    for (int i = 0; i < cols; ++i) g[i][i] = 1;
    chainMatrix D, H, G;
    load(D, a);
    load(H, h);
    load(G, g);
    D.addSameRowOps(H);
    D.addSameColumnOps(G);
    seedRandom(static_cast<unsigned>(trial));
    // Over the integers the recorded bases may outgrow 16 bits.
    const std::string thrown = thrownText([&] { D.simplify(true); });
    if (!thrown.empty()) {
      ASSERT_EQ(p, 0);
      ASSERT_EQ(thrown.rfind("Number out of range", 0), 0u) << thrown;
      continue;
    }
    ASSERT_TRUE(isSimple(D));
    ASSERT_EQ(denseOf(D), product(product(denseOf(H), a, p), denseOf(G), p));
    ++completed;
  }
  EXPECT_GE(completed, 140);
}

INSTANTIATE_TEST_SUITE_P(Moduli, RandomMatrices, ::testing::Values(0, 7, 3));

}  // namespace
}  // namespace tessel::homology
