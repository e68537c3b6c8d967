/*
 * Tests the storage scheme for derivatives of several orders: multi-indices, the container
 * addressed by component and multi-index, and its numeric variant. A component owns one contiguous
 * block, in which the levels follow each other by length and the multi-indices of a level stand in
 * lexicographic order. nextMultipointer steps through a level in that order, and index and
 * position turn a multi-index into an offset. The tests therefore check the walk and the offsets
 * against each other and against binomial counts from GMP.
 */
#include "formulas/cn_container.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "formulas/cn_coeff.h"
#include "formulas/multipointer.h"
#include "numerics/intervals/interval.h"

using rigo::Interval;
using rigo::map::CnCoeff;
using rigo::map::CnContainer;
using rigo::map::Multipointer;

namespace {

long exactBinomial(long n, long k) {
  mpz_class b;
  mpz_bin_uiui(b.get_mpz_t(), n, k);
  return b.get_si();
}

Multipointer multi(std::initializer_list<int> entries) {
  const std::vector<int> v(entries);
  // v is gone after the return, so the tests rely on the constructor having copied its entries.
  return Multipointer(static_cast<int>(v.size()), v.data());
}

std::vector<int> entriesOf(const Multipointer& m) { return std::vector<int>(m.begin(), m.end()); }

TEST(Multipointer, CopiesAreDeepAndAssignmentReallocatesOnlyForOtherLengths) {
  Multipointer a = multi({0, 1, 2});
  Multipointer b(a);
  b[0] = 2;
  EXPECT_EQ(entriesOf(a), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b.length(), 3);

  Multipointer c = multi({1});
  // Comparing addresses shows whether the array was kept.
  const int* before = c.begin();
  c = multi({2});
  EXPECT_EQ(c.begin(), before);  // same length: in place
  c = a;
  EXPECT_EQ(entriesOf(c), entriesOf(a));
  EXPECT_NE(c.begin(), a.begin());
  EXPECT_EQ(Multipointer(0).length(), 0);
}

// For each dimension and level the walk from (0,...,0) visits every
// non-decreasing multi-index over 0..d-1 once, in lexicographic order, and
// index() counts 0, 1, 2, ... along it.
TEST(CnContainer, NextMultipointerWalksALevelInTheOrderOfIndex) {
  for (int d = 1; d <= 4; ++d) {
    const CnContainer<std::string> c(d, 4);
    for (int level = 0; level <= 4; ++level) {
      Multipointer m(level);
      for (int i = 0; i < level; ++i) m[i] = 0;
      std::vector<int> previous;
      int count = 0;
      bool more = true;
      while (more) {
        const std::vector<int> e = entriesOf(m);
        for (int i = 0; i < level; ++i) {
          ASSERT_GE(e[i], 0);
          ASSERT_LT(e[i], d);
          if (i > 0) {
            ASSERT_LE(e[i - 1], e[i]);
          }
        }
        // Strict growth rules out repeats, so reaching the expected count below means that no
        // multi-index was skipped.
        if (count > 0) {
          ASSERT_LT(previous, e) << "d=" << d << " level=" << level;
        }
        ASSERT_EQ(c.index(m), count) << "d=" << d << " level=" << level;
        previous = e;
        ++count;
        more = c.nextMultipointer(m);
      }
      // There are C(d + level - 1, level) non-decreasing tuples: for d = 3 and level 2, C(4, 2) =
      // 6.
      const long expected = level == 0 ? 1 : exactBinomial(d + level - 1, level);
      EXPECT_EQ(count, expected) << "d=" << d << " level=" << level;
    }
  }
}

TEST(CnContainer, NextMultipointerExamples) {
  const CnContainer<int> c(3, 2);
  Multipointer m = multi({0, 0});
  std::vector<std::vector<int>> seen;
  while (c.nextMultipointer(m)) seen.push_back(entriesOf(m));
  // The start {0, 0} is not listed, because the loop advances before it records.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}}));

  const CnContainer<int> one(1, 3);
  Multipointer single = multi({0, 0, 0});
  // With one variable a level has a single multi-index, so there is no step to take. The empty
  // multi-index below has no successor either.
  EXPECT_FALSE(one.nextMultipointer(single));
  Multipointer empty(0);
  EXPECT_FALSE(c.nextMultipointer(empty));
}

TEST(CnContainer, IndexOfShortAndTooLongMultiIndices) {
  const CnContainer<int> rank0(3, 0);
  EXPECT_EQ(rank0.index(Multipointer(0)), 0);
  const CnContainer<int> rank1(3, 1);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(rank1.index(multi({v})), v);
  const CnContainer<int> rank2(3, 2);
  // The order is 00, 01, 02, 11, 12, 22, counted from 0.
  EXPECT_EQ(rank2.index(multi({1, 2})), 4);
  EXPECT_EQ(rank2.index(multi({2, 2})), 5);
  try {
    // A multi-index longer than the rank has no place in the container and must be refused.
    rank1.index(multi({0, 1}));
    FAIL() << "no error";
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "CnContainer::index(Multipointer): requested level is to large");
  }
}

TEST(CnContainer, PositionsOfComponentsAndLevels) {
  const CnContainer<int> r1(3, 1);
  // With d = 3 and rank 1 a block has 1 + 3 = 4 entries. Component 2 starts at 2 * 4 = 8, and {1}
  // follows its value entry at 8 + 1 + 1 = 10.
  EXPECT_EQ(r1.size(), 12);
  EXPECT_EQ(r1.position(2, Multipointer(0)), 8);
  EXPECT_EQ(r1.position(2, multi({1})), 10);
  const CnContainer<int> r2(3, 2);
  EXPECT_EQ(r2.size(), 30);
  // At rank 2 a block has 1 + 3 + 6 = 10 entries, so this is 10 for component 1, 4 for the shorter
  // levels and 2 for {0, 2} within its level.
  EXPECT_EQ(r2.position(1, multi({0, 2})), 16);

  // Every (component, multi-index) up to the rank has its own position, and
  // together they fill the container.
  for (int d = 1; d <= 4; ++d) {
    for (int r = 0; r <= 3; ++r) {
      const CnContainer<int> c(d, r);
      // One block holds all levels up to r, C(d + r, d) entries in total.
      ASSERT_EQ(c.size(), d * exactBinomial(d + r, d));
      std::set<int> positions;
      for (int comp = 0; comp < d; ++comp) {
        for (int level = 0; level <= r; ++level) {
          Multipointer m(level);
          for (int i = 0; i < level; ++i) m[i] = 0;
          // The body runs before the first step, so that the starting multi-index is counted too.
          do {
            const int p = c.position(comp, m);
            EXPECT_GE(p, comp * c.blockSize());
            EXPECT_LT(p, (comp + 1) * c.blockSize());
            // insert reports false for a position that was already taken.
            EXPECT_TRUE(positions.insert(p).second) << "d=" << d << " r=" << r << " p=" << p;
          } while (c.nextMultipointer(m));
        }
      }
      // As many distinct positions as entries, all within the bounds checked above, leave no gap.
      EXPECT_EQ(static_cast<int>(positions.size()), c.size());
    }
  }
}

TEST(CnContainer, AssignmentCopiesInPlaceOrReallocates) {
  CnContainer<std::string> a(3, 1);
  // Strings make a shallow copy show up, since each element owns its text.
  for (int i = 0; i < a.size(); ++i) a.m_elements[i] = "t" + std::to_string(i);

  CnContainer<std::string> sameShape(3, 1);
  const std::string* array = sameShape.m_elements;
  sameShape = a;
  EXPECT_EQ(sameShape.m_elements, array);
  EXPECT_EQ(sameShape.m_elements[11], "t11");

  // This one has 1 * 2 = 2 entries, so the assignment has to replace the array along with
  // dimension and rank.
  CnContainer<std::string> other(1, 1);
  other = a;
  EXPECT_EQ(other.m_dimension, 3);
  EXPECT_EQ(other.m_rank, 1);
  EXPECT_EQ(other.size(), 12);
  EXPECT_EQ(other.m_elements[7], "t7");

  CnContainer<std::string> copy(a);
  copy.m_elements[0] = "changed";
  EXPECT_EQ(a.m_elements[0], "t0");

  // Node-pointer containers start null and copy pointers as they are.
  CnContainer<int*> pointers(2, 1);
  for (int i = 0; i < pointers.size(); ++i) EXPECT_EQ(pointers.m_elements[i], nullptr);
  int target = 0;
  pointers.m_elements[3] = &target;
  // The target has 3 entries and the source 6, so entry 3 exists only after reallocation.
  CnContainer<int*> pointerCopy(1, 2);
  pointerCopy = pointers;
  EXPECT_EQ(pointerCopy.m_elements[3], &target);

  CnContainer<std::string> moved(std::move(copy));
  EXPECT_EQ(moved.m_elements[0], "changed");
  EXPECT_EQ(moved.size(), 12);
}

// Intervals are compared end by end for exact agreement, not for overlap.
template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>) {
    return a == b;
  } else {
    return a.left() == b.left() && a.right() == b.right();
  }
}

template <typename T>
class CnCoeffTest : public ::testing::Test {};
using Scalars = ::testing::Types<double, Interval>;
TYPED_TEST_SUITE(CnCoeffTest, Scalars);

TYPED_TEST(CnCoeffTest, ZeroEntriesAndValuesAtTheComponentStride) {
  CnCoeff<TypeParam> c(3, 2);
  ASSERT_EQ(c.size(), 30);
  // Entry i holds i + 1, so a value read below reveals its position: blocks of 10 put the
  // components' values at 0, 10 and 20.
  for (int i = 0; i < c.size(); ++i) c.m_elements[i] = TypeParam(i + 1.0);
  const auto v = c.values();
  EXPECT_TRUE(same(v[0], TypeParam(1.0)));
  EXPECT_TRUE(same(v[1], TypeParam(11.0)));
  EXPECT_TRUE(same(v[2], TypeParam(21.0)));
  c.setToZero();
  for (int i = 0; i < c.size(); ++i) EXPECT_TRUE(same(c.m_elements[i], TypeParam(0.0)));

  // A set of dimension 2 has no component 2: its entry stays zero.
  CnCoeff<TypeParam> small(2, 1);
  // Here the size is 2 * 3 = 6 and component 1 starts at 3, while values() still yields three
  // entries.
  for (int i = 0; i < small.size(); ++i) small.m_elements[i] = TypeParam(5.0);
  const auto w = small.values();
  EXPECT_TRUE(same(w[1], TypeParam(5.0)));
  EXPECT_TRUE(same(w[2], TypeParam(0.0)));

  CnCoeff<TypeParam> copy(c);
  copy.m_elements[0] = TypeParam(9.0);
  EXPECT_TRUE(same(c.m_elements[0], TypeParam(0.0)));
}

}  // namespace
