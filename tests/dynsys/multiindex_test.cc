/*
 * Tests the index tools behind higher derivatives: the table of set partitions, sorted index lists
 * with their factorials, the exponent form of such lists, and the enumeration of all lists up to a
 * length. Results are turned into strings or int vectors by small helpers and compared with
 * literal tables or with independent counts. The partition table is global and keeps its rows from
 * one test to the next, so the first test must run before anything else has asked for a partition.
 */
#include "dynsys/multiindex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/multipointer.h"

using rigo::dynsys::allIndexLists;
using rigo::dynsys::mergeIndexLists;
using rigo::dynsys::Partition;
using rigo::dynsys::subIndexRowCount;
using rigo::dynsys::subIndices;
using rigo::map::MultiExponent;
using rigo::map::Multipointer;

namespace {

Multipointer mp(std::vector<int> v) { return Multipointer(static_cast<int>(v.size()), v.data()); }

std::vector<int> entries(const Multipointer& m) { return std::vector<int>(m.begin(), m.end()); }

// A partition written as in the tables: blocks as runs of positions, e.g.
// "01,23".
std::string text(const Partition& p) {
  std::string s;
  for (const Multipointer& block : p) {
    if (!s.empty()) s += ',';
    // Positions are joined without a separator, which is unambiguous only while they are single
    // digits; the tests here stop at n = 8.
    for (int pos : block) s += std::to_string(pos);
  }
  return s;
}

std::vector<std::string> texts(const std::vector<Partition>& ps) {
  std::vector<std::string> out;
  for (const Partition& p : ps) out.push_back(text(p));
  return out;
}

// S(n, k) by inclusion and exclusion: the surjections of n positions onto
// k labelled blocks, divided by k!.
std::int64_t stirling2(int n, int k) {
  // For n = 4, k = 2 the sum is 16 - 2 + 0 = 14, and 14 / 2! = 7, the number of partitions in
  // expected42.
  std::int64_t sum = 0, choose = 1, kFactorial = 1;
  for (int i = 0; i <= k; ++i) {
    std::int64_t power = 1;
    for (int t = 0; t < n; ++t) power *= (k - i);
    sum += (i % 2 ? -1 : 1) * choose * power;
    // Steps from C(k, i) to C(k, i + 1). Multiplying before dividing keeps the integer division
    // exact.
    choose = choose * (k - i) / (i + 1);
  }
  for (int t = 2; t <= k; ++t) kFactorial *= t;
  return sum / kFactorial;
}

}  // namespace

// Runs first in the file: the table starts empty and grows row by row.
TEST(SubIndices, TableRowsInOrderFromAFreshTable) {
  EXPECT_EQ(subIndexRowCount, 0);
  EXPECT_EQ(texts(subIndices(1, 1)), (std::vector<std::string>{"0"}));
  EXPECT_EQ(subIndexRowCount, 1);

  // The order follows from row 3: first its partitions into k - 1 blocks with position 3 as a new
  // block ("012" gives "012,3"), then its partitions into k blocks with 3 added to each block in
  // turn ("01,2" gives "013,2" and "01,23").
  const std::vector<std::string> expected42{"012,3", "013,2", "01,23", "023,1", "02,13", "03,12", "0,123"};
  EXPECT_EQ(texts(subIndices(4, 2)), expected42);
  // Asking for row 4 also filled rows 2 and 3.
  EXPECT_EQ(subIndexRowCount, 4);

  struct Row {
    int n, k;
    std::vector<std::string> partitions;
  };
  const Row rows[] = {
      {2, 1, {"01"}},
      {2, 2, {"0,1"}},
      {3, 1, {"012"}},
      {3, 2, {"01,2", "02,1", "0,12"}},
      {3, 3, {"0,1,2"}},
      {4, 2, expected42},
      {4, 3, {"01,2,3", "02,1,3", "0,12,3", "03,1,2", "0,13,2", "0,1,23"}},
      {4, 4, {"0,1,2,3"}},
  };
  for (const Row& r : rows) EXPECT_EQ(texts(subIndices(r.n, r.k)), r.partitions) << r.n << "," << r.k;
}

// Every entry up to n = 8 lists each partition into exactly k blocks once,
// blocks ascending and ordered by their smallest position: S(n, k) of them,
// the Bell number per row.
TEST(SubIndices, EntriesAreTheSetPartitionsCountedByStirlingAndBell) {
  const std::int64_t bell[] = {1, 1, 2, 5, 15, 52, 203, 877, 4140};
  for (int n = 1; n <= 8; ++n) {
    std::int64_t rowTotal = 0;
    for (int k = 1; k <= n; ++k) {
      const std::vector<Partition>& entry = subIndices(n, k);
      EXPECT_EQ(static_cast<std::int64_t>(entry.size()), stirling2(n, k)) << n << "," << k;
      rowTotal += static_cast<std::int64_t>(entry.size());
      std::set<std::string> seen;
      for (const Partition& p : entry) {
        ASSERT_EQ(static_cast<int>(p.size()), k);
        // The block that claimed each position, or -1. No position claimed twice and none left at
        // -1 together mean that the blocks are disjoint and cover all n positions.
        std::vector<int> owner(n, -1);
        int previousFirst = -1;
        for (int b = 0; b < k; ++b) {
          ASSERT_GT(p[b].length(), 0);
          EXPECT_GT(p[b][0], previousFirst) << text(p);
          previousFirst = p[b][0];
          for (int i = 0; i < p[b].length(); ++i) {
            if (i > 0) {
              EXPECT_LT(p[b][i - 1], p[b][i]) << text(p);
            }
            // These two are ASSERTs because the value is used as an index into owner next.
            ASSERT_GE(p[b][i], 0);
            ASSERT_LT(p[b][i], n);
            EXPECT_EQ(owner[p[b][i]], -1) << text(p);
            owner[p[b][i]] = b;
          }
        }
        for (int pos = 0; pos < n; ++pos) EXPECT_NE(owner[pos], -1) << text(p);
        // With blocks in ascending order of their first position a partition has just one
        // spelling, so a repeated string means a repeated partition.
        EXPECT_TRUE(seen.insert(text(p)).second) << "repeated " << text(p);
      }
    }
    EXPECT_EQ(rowTotal, bell[n]) << n;
    std::vector<int> all;
    for (int p = 0; p < n; ++p) all.push_back(p);
    EXPECT_EQ(entries(subIndices(n, 1).front().front()), all);
    EXPECT_EQ(static_cast<int>(subIndices(n, n).front().size()), n);
  }
}

TEST(SubIndices, ArgumentsOutsideOneToNAreRefusedWithoutTouchingTheTable) {
  // Makes sure the table holds rows even when this test runs alone.
  subIndices(4, 1);
  const int rows = subIndexRowCount;
  const std::size_t size = rigo::dynsys::subIndexTable.size();
  // {12, 13} asks for a row beyond those built by these tests, so arguments checked only after
  // growing the table would change the counts below.
  for (auto [n, k] : {std::pair{3, 0}, {2, 3}, {0, 0}, {-1, 1}, {12, 13}}) {
    try {
      subIndices(n, k);
      ADD_FAILURE() << n << "," << k;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "subIndices: wrong arguments! Call with 1<= second <= first");
    }
  }
  EXPECT_EQ(subIndexRowCount, rows);
  EXPECT_EQ(rigo::dynsys::subIndexTable.size(), size);
}

TEST(MultiIndex, MergeSelectAndFactorials) {
  EXPECT_EQ(entries(mergeIndexLists(mp({0, 2}), mp({1, 2}))), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(entries(mergeIndexLists(mp({}), mp({3}))), (std::vector<int>{3}));
  EXPECT_EQ(entries(mergeIndexLists(mp({1, 4, 5}), mp({}))), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(entries(mergeIndexLists(mp({0, 3, 3}), mp({1, 3, 7}))), (std::vector<int>{0, 1, 3, 3, 3, 7}));

  EXPECT_EQ(entries(mp({0, 0, 2}).selectEntries(mp({0, 2}))), (std::vector<int>{0, 2}));
  // The argument lists positions, and the result follows their order: positions 2 and 0 of {4, 5,
  // 6} give {6, 4}, unsorted.
  EXPECT_EQ(entries(mp({4, 5, 6}).selectEntries(mp({2, 0}))), (std::vector<int>{6, 4}));
  EXPECT_EQ(mp({4, 5}).selectEntries(mp({})).length(), 0);

  struct Case {
    std::vector<int> entries;
    int factorial;
  };
  // The result is the product of the factorials of run lengths: {0, 0, 2, 2, 2} gives 2! * 3! =
  // 12. Only neighbouring equal entries form a run, so {0, 1, 0} gives 1; the list must be sorted
  // for the true multiplicity.
  for (const Case& c : {Case{{0, 0, 2, 2, 2}, 12}, {{0, 1, 0}, 1}, {{}, 1}, {{3}, 1}, {{1, 1, 1, 1, 1}, 120}}) {
    EXPECT_EQ(mp(c.entries).multiplicityFactorial(), c.factorial);
  }
  // 12! fits in an int, 13! does not.
  EXPECT_EQ(mp(std::vector<int>(12, 0)).multiplicityFactorial(), 479001600);
  EXPECT_THROW(mp(std::vector<int>(13, 0)).multiplicityFactorial(), std::overflow_error);
  // Runs of 10 and 10: (10!)^2 overflows although each run alone fits.
  std::vector<int> twoRuns(10, 0);
  twoRuns.insert(twoRuns.end(), 10, 1);
  EXPECT_THROW(mp(twoRuns).multiplicityFactorial(), std::overflow_error);
}

TEST(MultiIndex, ExponentFormRoundTrip) {
  // Entry i of the exponent form counts how often i occurs in the list, here in dimension 3.
  const MultiExponent e(3, mp({0, 0, 2}));
  EXPECT_EQ(std::vector<int>(e.begin(), e.end()), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(e.sumEntries(), 3);
  EXPECT_EQ(e.exponentFactorial(), 2);
  EXPECT_EQ(entries(Multipointer(e)), (std::vector<int>{0, 0, 2}));

  // Counting forgets the order, so the way back yields the sorted list. The factorial no longer
  // depends on neighbours: 1! * 3! = 6.
  const MultiExponent unsorted(4, mp({3, 1, 3, 3}));
  EXPECT_EQ(std::vector<int>(unsorted.begin(), unsorted.end()), (std::vector<int>{0, 1, 0, 3}));
  EXPECT_EQ(unsorted.exponentFactorial(), 6);
  EXPECT_EQ(entries(Multipointer(unsorted)), (std::vector<int>{1, 3, 3, 3}));

  const MultiExponent none(2, mp({}));
  EXPECT_EQ(none.sumEntries(), 0);
  EXPECT_EQ(none.exponentFactorial(), 1);
  EXPECT_EQ(Multipointer(none).length(), 0);

  EXPECT_THROW(MultiExponent(1, mp(std::vector<int>(13, 0))).exponentFactorial(), std::overflow_error);
}

TEST(MultiIndex, AssignmentReallocatesOnlyForADifferentLength) {
  Multipointer a = mp({7});
  const Multipointer three = mp({1, 2, 3});
  a = three;
  EXPECT_EQ(entries(a), (std::vector<int>{1, 2, 3}));
  // The copy has storage of its own.
  EXPECT_NE(a.begin(), three.begin());

  const int* storage = a.begin();
  a = mp({4, 5, 6});
  // With equal lengths the entries are copied into the existing storage, so pointers into a stay
  // valid.
  EXPECT_EQ(a.begin(), storage);
  EXPECT_EQ(entries(a), (std::vector<int>{4, 5, 6}));

  const Multipointer& self = a;
  a = self;
  EXPECT_EQ(entries(a), (std::vector<int>{4, 5, 6}));
}

TEST(AllIndexLists, EveryListOfEachLengthInLexicographicOrder) {
  std::vector<std::vector<Multipointer>> t;
  // Element i holds the lists of length i + 1: 2 lists of length 1, then 2^2 = 4 of length 2.
  allIndexLists(2, 2, t);
  ASSERT_EQ(t.size(), 2u);
  std::vector<std::vector<int>> level1, level2;
  for (const Multipointer& m : t[0]) level1.push_back(entries(m));
  for (const Multipointer& m : t[1]) level2.push_back(entries(m));
  EXPECT_EQ(level1, (std::vector<std::vector<int>>{{0}, {1}}));
  EXPECT_EQ(level2, (std::vector<std::vector<int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));

  std::vector<std::vector<Multipointer>> u;
  allIndexLists(3, 3, u);
  ASSERT_EQ(u.size(), 3u);
  EXPECT_EQ(u[2].size(), 27u);
  for (std::size_t q = 0; q < u[2].size(); ++q) {
    // Reads the list as a number in base 3, which must equal its place: {1, 0, 2} is 9 + 0 + 2 =
    // 11. This checks order and completeness at once.
    const int code = u[2][q][0] * 9 + u[2][q][1] * 3 + u[2][q][2];
    EXPECT_EQ(code, static_cast<int>(q));
  }

  // Shrinking drops the longer elements and keeps the rest.
  allIndexLists(3, 1, u);
  ASSERT_EQ(u.size(), 1u);
  // The call appends to what is there: three lists of length 1 from before and three new ones.
  EXPECT_EQ(u[0].size(), 6u);
}
