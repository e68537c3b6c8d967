/*
 * Tests chain, a sparse vector of numbered coefficients kept in increasing order of number and
 * without zeros. Fixed cases cover adding, dropping, lookup, overflow, copies and moves; ChainSums
 * then runs random row operations next to dense vectors and compares the two after each step. The
 * global coefModulus selects the arithmetic, 0 for integers of limited range and p for residues 0
 * to p - 1, so a test that needs a modulus sets it before it makes the chains that use it.
 */
#include "homology/chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "tests/cubes/thrown_text.h"
#include "tests/homology/coefficients.h"

namespace tessel::homology {
namespace {

using terms = std::vector<std::pair<int, int>>;

class Chain : public withModulus {};

TEST_F(Chain, AddTermKeepsOrderAndDropsZeros) {
  chain c;
  c.addTerm(7, 3);
  c.addTerm(7, -3);
  EXPECT_TRUE(c.empty());
  c.addTerm(9, 2);
  c.addTerm(4, 3);
  c.addTerm(6, 0);  // nothing
  EXPECT_EQ(termsOf(c), (terms{{4, 3}, {9, 2}}));
  c.addTerm(6, -1);  // between the two
  c.addTerm(12, 5);
  c.addTerm(1, 1);
  EXPECT_EQ(termsOf(c), (terms{{1, 1}, {4, 3}, {6, -1}, {9, 2}, {12, 5}}));
  c.addTerm(9, 4);
  EXPECT_EQ(c.coefficientOf(9), modInteger(6));
  // The last term, then the first, then one in the middle.
  for (int n : {12, 1, 6}) c.dropTerm(n);
  c.dropTerm(100);  // absent: nothing
  EXPECT_EQ(termsOf(c), (terms{{4, 3}, {9, 6}}));
  c.addTerm(4, -3);  // two terms to one: back in place
  EXPECT_EQ(termsOf(c), (terms{{9, 6}}));
  c.dropTerm(9);
  EXPECT_TRUE(c.empty());
}

TEST_F(Chain, CoefficientOf) {
  chain c;
  EXPECT_EQ(c.coefficientOf(-1), modInteger(0));
  c.addTerm(9, 2);
  c.addTerm(4, 3);
  // The number -1 asks for the coefficient of the first term, here that of 4; on an empty chain
  // the answer is 0.
  EXPECT_EQ(c.coefficientOf(-1), modInteger(3));
  EXPECT_EQ(c.coefficientOf(5), modInteger(0));
  EXPECT_EQ(c.coefficientOf(9), modInteger(2));
  // Positions count from 0 in the sorted order, and -1 means absent.
  EXPECT_EQ(c.positionOf(9), 1);
  EXPECT_EQ(c.positionOf(10), -1);
}

TEST_F(Chain, CoefficientRulesAndOverflow) {
  chain c;
  c.addTerm(1, 30000);
  EXPECT_EQ(thrownText([&] { c.addTerm(1, 30000); }), "Number out of range (+).");
  // In big the first term scales well and only the second fails, at 20000 x 2 = 40000. In sum the
  // first term fails, at 30000 + 3000 = 33000. Both must leave c as it was, even when the failure
  // comes after a good term.
  chain big, sum;
  big.addTerm(0, 1);
  big.addTerm(3, 20000);
  sum.addTerm(1, 3000);
  sum.addTerm(3, 1);
  EXPECT_EQ(thrownText([&] { c.addScaled(big, 2); }), "Number out of range (*).");
  EXPECT_EQ(thrownText([&] { c.addScaled(sum, 1); }), "Number out of range (+).");
  EXPECT_EQ(termsOf(c), (terms{{1, 30000}}));  // a failed sum changes nothing
  EXPECT_EQ(thrownText([] { modInteger(40000); }), "Number out of range at assignment.");
  coefModulus = 7;
  EXPECT_EQ(modInteger(-1), modInteger(6));
  chain e;
  e.addTerm(2, 5);
  e.addTerm(2, 2);  // 7 = 0 mod 7
  EXPECT_TRUE(e.empty());
}

TEST_F(Chain, CopiesAreDeepAndMovesTakeTheArrays) {
  chain a;
  for (int n : {3, 1, 2}) a.addTerm(n, n);
  chain b(a);
  b.addTerm(2, 5);
  EXPECT_EQ(termsOf(a), (terms{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(termsOf(b), (terms{{1, 1}, {2, 7}, {3, 3}}));
  chain c(std::move(b));
  EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): the moved-from chain is empty
  EXPECT_EQ(termsOf(c), (terms{{1, 1}, {2, 7}, {3, 3}}));
  chain one;
  one.addTerm(8, 1);
  c = std::move(one);  // frees c's array, takes the term in place
  EXPECT_EQ(termsOf(c), (terms{{8, 1}}));
  c = a;
  // Assigning a chain to itself must not free the terms before they are copied.
  c = c;
  EXPECT_EQ(termsOf(c), termsOf(a));
  // Emptying a shows that c has its own copy of the terms.
  a = chain();
  EXPECT_EQ(termsOf(c), (terms{{1, 1}, {2, 2}, {3, 3}}));
  chain single(c);
  single = one;  // from an empty, moved-from chain
  EXPECT_TRUE(single.empty());
}

// Random chains of a few elements combined by addScaled, against dense
// vectors in 64-bit integers; the transposed chains of a matrix follow the
// row operations.
class ChainSums : public withModulus, public ::testing::WithParamInterface<int> {};

TEST_P(ChainSums, AgreeWithDenseVectors) {
  coefModulus = GetParam();
  const int p = GetParam();
  // The % of a negative number is not positive, so p is added before the second %: -3 mod 7 gives
  // 4.
  auto reduce = [p](std::int64_t v) { return p ? ((v % p) + p) % p : v; };
  const int rows = 6, cols = 12;
  std::mt19937 gen(7 + p);
  std::vector<std::vector<std::int64_t>> dense(rows, std::vector<std::int64_t>(cols, 0));
  // The same matrix twice, by rows and by columns; an entry has to go into both, and into dense,
  // to keep them in step.
  std::vector<chain> rowChains(rows), colChains(cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (gen() % 3 == 0) {
        const int v = static_cast<int>(gen() % 7) - 3;
        dense[r][c] = reduce(v);
        rowChains[r].addTerm(c, v);
        colChains[c].addTerm(r, v);
      }
  for (int step = 0; step < 300; ++step) {
    const int target = static_cast<int>(gen() % rows);
    int source = static_cast<int>(gen() % rows);
    // The source has to be another row here; adding a chain to itself is tried after the loop.
    if (source == target) source = (source + 1) % rows;
    const int q = static_cast<int>(gen() % 5) - 2;
    for (int c = 0; c < cols; ++c) dense[target][c] = reduce(dense[target][c] + q * dense[source][c]);
    // With a row number and the column chains, addScaled also changes the terms for target in the
    // columns, which are checked below.
    rowChains[target].addScaled(rowChains[source], q, target, colChains.data());
    // Entries stay small over the integers: start again when they grow.
    bool large = false;
    // Rows stay within 200, so with q at most 2 in size a sum is at most 600 and cannot overflow.
    // Residues never get this large.
    for (int c = 0; c < cols; ++c) large = large || dense[target][c] > 200 || dense[target][c] < -200;
    if (large) {
      for (int c = 0; c < cols; ++c) {
        rowChains[target].addTerm(c, static_cast<int>(-dense[target][c]));
        colChains[c].addTerm(target, static_cast<int>(-dense[target][c]));
        dense[target][c] = 0;
      }
    }
    // All rows and columns are compared, so that a change to a wrong line shows at the step that
    // made it.
    for (int r = 0; r < rows; ++r) {
      terms expected;
      for (int c = 0; c < cols; ++c)
        if (dense[r][c]) expected.emplace_back(c, static_cast<int>(dense[r][c]));
      ASSERT_EQ(termsOf(rowChains[r]), expected) << step;
    }
    for (int c = 0; c < cols; ++c) {
      terms expected;
      for (int r = 0; r < rows; ++r)
        if (dense[r][c]) expected.emplace_back(r, static_cast<int>(dense[r][c]));
      ASSERT_EQ(termsOf(colChains[c]), expected) << step;
    }
  }
  // A chain added to itself.
  chain twice(rowChains[0]);
  // The source is the chain being changed, so its terms must not be overwritten before they are
  // read.
  twice.addScaled(twice, 1);
  for (int c = 0; c < cols; ++c) EXPECT_EQ(static_cast<int>(twice.coefficientOf(c)), reduce(2 * dense[0][c]));
}

// With 2 each nonzero coefficient is 1 and equal terms cancel, which makes chains shrink often.
INSTANTIATE_TEST_SUITE_P(Moduli, ChainSums, ::testing::Values(0, 7, 2));

}  // namespace
}  // namespace tessel::homology
