/*
 * Tests the container of second-order coefficients, its arithmetic and its split, with GMP
 * rationals as the reference. Interval inputs come from a deterministic generator, their ends are
 * converted to rationals without rounding, and the interval results must contain the exact answer.
 * For operands of different dimensions the tests pin the error text and, where an operation works
 * in place, that its operands stay unchanged.
 */
#include "formulas/c2_coeff.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "tests/formulas/field_oracle.h"

using rigo::Interval;
using rigo::map::C2Coeff;

namespace {

// An exact interval of rationals, and interval arithmetic on it.
struct QInterval {
  mpq_class lo, hi;
};
// Each finite double is a rational number, so this conversion loses nothing.
QInterval exact(const Interval& x) { return {mpq_class(x.left()), mpq_class(x.right())}; }
QInterval operator+(const QInterval& a, const QInterval& b) { return {a.lo + b.lo, a.hi + b.hi}; }
QInterval operator*(const QInterval& a, const QInterval& b) {
  // With mixed signs the extremes can come from any pair of ends: [-1, 2] * [-3, 1] gives 3, -1,
  // -6 and 2, hence [-6, 3].
  const mpq_class p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}
// Containment is asked for and not equality, because outward rounding may widen x.
bool encloses(const Interval& x, const QInterval& q) {
  return mpq_class(x.left()) <= q.lo && q.hi <= mpq_class(x.right());
}

// Entry e: an interval around a rational that no double holds, of mixed
// signs, some containing zero.
Interval sample(int e, int salt) {
  const mpq_class c(((e * 7 + salt * 5) % 23) - 11, 3 + (e + salt) % 5);
  const Interval around = field_oracle::enclose(c);
  // The margin cycles through 0, 0.375 and 0.75. For e = 1 and salt = 1 the centre is 1/5 and the
  // result about [-0.175, 0.575], which contains zero.
  const double w = (e % 3) * 0.375;
  return Interval(around.left() - w, around.right() + w);
}

C2Coeff filled(int d, int salt) {
  C2Coeff c(d);
  for (int e = 0; e < c.size(); ++e) c.m_elements[e] = sample(e, salt);
  return c;
}

// Exceptions not derived from runtime_error pass through and fail the calling test.
std::string message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

bool sameEntries(const C2Coeff& a, const C2Coeff& b) {
  if (a.m_dimension != b.m_dimension) return false;
  for (int e = 0; e < a.size(); ++e) {
    const Interval& x = a.m_elements[e];
    const Interval& y = b.m_elements[e];
    if (x.left() != y.left() || x.right() != y.right()) return false;
  }
  return true;
}

TEST(C2Coeff, EntriesOfUnorderedPairsColumnByColumn) {
  C2Coeff c(3);
  EXPECT_EQ(c.size(), 18);
  EXPECT_EQ(c.position(2, 0, 1), 13);
  EXPECT_EQ(c.position(2, 1, 0), 13);
  // For i <= j the offset of a pair is j * (j + 1) / 2 + i, so (0, 2) lies at 3, after (1, 1) at
  // 2. CnContainer orders its pairs lexicographically, so offsets can't be carried over between
  // the two.
  const int pairs[][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (int i = 0; i < 3; ++i) {
    for (int p = 0; p < 6; ++p) EXPECT_EQ(c.position(i, pairs[p][0], pairs[p][1]), 6 * i + p);
  }
  // Both orders of the pair reach the same entry, 6 * 1 + 3 = 9.
  c(1, 2, 0) = Interval(4.0, 5.0);
  EXPECT_EQ(c(1, 0, 2).left(), 4.0);
  EXPECT_EQ(c.m_elements[9].right(), 5.0);

  c.setToZero();
  for (int e = 0; e < c.size(); ++e) {
    EXPECT_EQ(c.m_elements[e].left(), 0.0);
    EXPECT_EQ(c.m_elements[e].right(), 0.0);
  }
}

TEST(C2Coeff, CopiesAndAssignments) {
  const C2Coeff a = filled(3, 1);
  C2Coeff sameDimension(3);
  // The address tells whether the assignment reused the array or replaced it.
  const Interval* array = sameDimension.m_elements;
  sameDimension = a;
  EXPECT_EQ(sameDimension.m_elements, array);
  EXPECT_TRUE(sameEntries(sameDimension, a));

  C2Coeff other(2);
  // Dimension 2 has 2 * 3 = 6 entries, too few for the 18 of a.
  other = a;
  EXPECT_EQ(other.m_dimension, 3);
  EXPECT_TRUE(sameEntries(other, a));

  C2Coeff copy(a);
  // Values from sample() stay within -5..5, so 100 can only come from this write.
  copy.m_elements[0] = Interval(100.0, 100.0);
  EXPECT_NE(a.m_elements[0].left(), 100.0);
  C2Coeff moved(std::move(copy));
  EXPECT_EQ(moved.m_elements[0].left(), 100.0);
}

TEST(C2Coeff, SumEnclosesTheExactSum) {
  C2Coeff a = filled(3, 2);
  const C2Coeff b = filled(3, 3);
  // The sum overwrites a, so the operand is saved for the exact reference.
  const C2Coeff before(a);
  a += b;
  for (int e = 0; e < a.size(); ++e) {
    EXPECT_TRUE(encloses(a.m_elements[e], exact(before.m_elements[e]) + exact(b.m_elements[e]))) << e;
  }

  const C2Coeff small = filled(2, 1);
  const C2Coeff kept(a);
  EXPECT_EQ(message([&] { a += small; }), "incompatible dimensions in C2Coeff::operator+=");
  EXPECT_TRUE(sameEntries(a, kept));
}

TEST(C2Coeff, SplitIntoPointAndRemainderThatEncloseTheEntry) {
  C2Coeff x = filled(3, 4);
  const C2Coeff original(x);
  C2Coeff rem(3);
  split(x, rem);
  for (int e = 0; e < x.size(); ++e) {
    const Interval& c = x.m_elements[e];
    EXPECT_EQ(c.left(), c.right()) << e;
    const mpq_class cq(c.left());
    // The sum is formed in rationals, so rounding in the check can't hide a remainder that is too
    // narrow.
    EXPECT_LE(cq + mpq_class(rem.m_elements[e].left()), mpq_class(original.m_elements[e].left())) << e;
    EXPECT_GE(cq + mpq_class(rem.m_elements[e].right()), mpq_class(original.m_elements[e].right())) << e;
    EXPECT_GE(c.left(), original.m_elements[e].left());
    EXPECT_LE(c.left(), original.m_elements[e].right());
  }

  C2Coeff y = filled(3, 5);
  C2Coeff wrong = filled(2, 5);
  // split writes to both arguments, so it has to compare the dimensions before its first write.
  const C2Coeff yBefore(y), wrongBefore(wrong);
  EXPECT_EQ(message([&] { split(y, wrong); }), "Incompatible vectors in function split");
  EXPECT_TRUE(sameEntries(y, yBefore));
  EXPECT_TRUE(sameEntries(wrong, wrongBefore));
}

TEST(C2Coeff, MatrixTimesCoefficientsEnclosesTheExactProduct) {
  Matrix<Interval, 3, 3> A;
  for (int k = 0; k < 3; ++k) {
    for (int l = 0; l < 3; ++l) A[k][l] = sample(3 * k + l, 7);
  }
  const C2Coeff c = filled(3, 6);
  const C2Coeff p = A * c;
  ASSERT_EQ(p.m_dimension, 3);
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 3; ++i) {
      // The pairs are unordered, so j starts at i.
      for (int j = i; j < 3; ++j) {
        QInterval sum{0, 0};
        for (int l = 0; l < 3; ++l) sum = sum + exact(A[k][l]) * exact(c(l, i, j));
        EXPECT_TRUE(encloses(p(k, i, j), sum)) << k << ";" << i << "," << j;
      }
    }
  }

  // Factors 0 and 1 must not widen the ends, hence the exact comparison.
  EXPECT_TRUE(sameEntries(Matrix<Interval, 3, 3>::unitMatrix(3) * c, c));
  const C2Coeff zero = Matrix<Interval, 3, 3>() * c;
  for (int e = 0; e < zero.size(); ++e) {
    EXPECT_EQ(zero.m_elements[e].left(), 0.0);
    EXPECT_EQ(zero.m_elements[e].right(), 0.0);
  }
  const C2Coeff small = filled(2, 1);
  EXPECT_EQ(message([&] { (void)(A * small); }), "operator* - incompatible dimensions of matrix and C2Coeff");
}

}  // namespace
