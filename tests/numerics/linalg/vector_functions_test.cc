/*
 * Tests the free functions on interval vectors and matrices: splitting, intersection and hull,
 * inclusion, midpoints, widths, widening, transposition and exit times. Where the result is a
 * double, exact ends are required; elsewhere rational arithmetic decides whether the true value is
 * enclosed. Several tests set the rounding direction before the call, because the result must hold
 * whatever direction the caller left in force.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "exact_oracle.h"
#include "numerics/linalg/vector_functions.h"

using namespace oracle;
using rigo::rounding::DoubleRounding;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// mid + remainder must contain the element that was split.
::testing::AssertionResult splitEncloses(const Interval& x, const Interval& m, const Interval& r) {
  // The sum is formed in rationals, so no rounding can hide a gap. The middle part must also be a
  // single point, or its left end could not stand for it.
  const mpq_class c = q(m.left());
  if (m.left() == m.right() && c + q(r.left()) <= q(x.left()) && c + q(r.right()) >= q(x.right())) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "[" << x.left() << ", " << x.right() << "] not in [" << m.left() << ", "
                                       << m.right() << "] + [" << r.left() << ", " << r.right() << "]";
}

TEST(VectorFunctions, SplitEnclosesExactly) {
  IVector x = ivec(1, 2, 0.1, 0.3, 5, 5);
  // split overwrites its argument with the midpoints, so the original is kept for the comparison.
  const IVector x0 = x;
  IVector rem(3, true);
  DoubleRounding::setDownward();  // split rounds upward whatever came before
  split(x, rem);
  EXPECT_TRUE(isInterval(x[0], 1.5, 1.5));
  EXPECT_TRUE(isInterval(rem[0], -0.5, 0.5));
  EXPECT_TRUE(isInterval(x[2], 5, 5));
  // A point has nothing left over after the split, so its remainder must be exactly zero.
  EXPECT_TRUE(isInterval(rem[2], 0, 0));
  EXPECT_EQ(DoubleRounding::current(), FE_UPWARD);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(splitEncloses(x0[i], x[i], rem[i])) << i;

  Inputs in(31);
  for (int trial = 0; trial < 200; ++trial) {
    IMatrix a = in.matrix(), ar(3, 3, true);
    const IMatrix a0 = a;
    split(a, ar);
    for (int k = 0; k < 9; ++k) {
      EXPECT_TRUE(splitEncloses(a0[k / 3][k % 3], a[k / 3][k % 3], ar[k / 3][k % 3]));
    }
  }
}

TEST(VectorFunctions, IntersectionAndHull) {
  const IVector a = ivec(0, 2, 0, 2, 0, 2);
  try {
    (void)intersection(a, ivec(1, 3, 3, 4, 0, 1));
    // The middle components [0, 2] and [3, 4] are disjoint. One empty component makes the whole
    // intersection empty, although the other two overlap.
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Empty intersection of intervalVectors");
  }
  // Sharing a single point is enough: [0, 2] and [2, 3] meet in [2, 2].
  const IVector touching = intersection(a, ivec(2, 3, -1, 1, 0.5, 1.5));
  EXPECT_TRUE(isInterval(touching[0], 2, 2));
  EXPECT_TRUE(isInterval(touching[1], 0, 1));
  EXPECT_TRUE(isInterval(touching[2], 0.5, 1.5));
  const IVector h = hull(a, ivec(2, 3, -1, 1, 0.5, 1.5));
  EXPECT_TRUE(isInterval(h[0], 0, 3));
  EXPECT_TRUE(isInterval(h[1], -1, 2));
  EXPECT_TRUE(isInterval(h[2], 0, 2));
}

TEST(VectorFunctions, InclusionTests) {
  const IVector u = ivec(0, 1, 2, 3, 4, 5);
  // Equal ends count as inside, whereas the strict form needs room on both sides in every
  // component.
  EXPECT_TRUE(isInside(u, u));
  EXPECT_FALSE(isStrictlyInside(u, u));
  const IVector big = ivec(-1, 2, 1, 4, 3, 6);
  EXPECT_TRUE(isStrictlyInside(u, big));
  EXPECT_FALSE(isInside(big, u));
  // A NaN end compares false with everything, so such a box is not reported as contained.
  EXPECT_FALSE(isInside(ivec(0, 1, 2, 3, 4, nan), big));
  EXPECT_FALSE(isStrictlyInside(ivec(0, 1, 2, 3, 3, 5), big));  // touches in the last element
}

TEST(VectorFunctions, EndsMidpointsAndAbsoluteValues) {
  const IVector u = ivec(1, 2, -3, 2, -3, -2);
  const IVector l = leftPoints(u), r = rightPoints(u), a = abs(u);
  EXPECT_TRUE(isInterval(l[1], -3, -3));
  EXPECT_TRUE(isInterval(r[1], 2, 2));
  EXPECT_TRUE(isInterval(a[0], 1, 2));
  // [-3, 2] contains 0, so its absolute values start at 0 and reach the larger of 3 and 2.
  EXPECT_TRUE(isInterval(a[1], 0, 3));
  EXPECT_TRUE(isInterval(a[2], 2, 3));
  const DVector da = abs(DVector(-1.5, 0, 2));
  EXPECT_EQ(da[0], 1.5);
  EXPECT_EQ(da[2], 2.0);

  IMatrix m;
  m[2][1] = Interval(1, 2);
  for (int direction = 0; direction < 2; ++direction) {
    direction == 0 ? DoubleRounding::setDownward() : DoubleRounding::setUpward();
    EXPECT_TRUE(isInterval(mid(u)[0], 1.5, 1.5));
    EXPECT_TRUE(isInterval(mid(m)[2][1], 1.5, 1.5));
  }
}

TEST(VectorFunctions, WidthsEncloseTheExactWidth) {
  const IVector u = ivec(0.1, 1.3, 0, 0.5, 2, 2);
  const IVector d = diam(u);
  // The exact difference of the two doubles, which are themselves only near 1.3 and 0.1.
  const mpq_class w = q(1.3) - q(0.1);
  EXPECT_TRUE(contains(d[0], w));
  EXPECT_LT(d[0].left(), d[0].right());  // the width is no double
  EXPECT_TRUE(isInterval(d[2], 0, 0));

  for (int direction = 0; direction < 2; ++direction) {
    direction == 0 ? DoubleRounding::setDownward() : DoubleRounding::setNearest();
    // maxDiam returns a single point that has to be an upper bound. With w between two doubles, a
    // subtraction rounded downward would fall below it.
    const Interval m = maxDiam(u);
    EXPECT_EQ(m.left(), m.right());
    EXPECT_GE(q(m.right()), w);
  }
  EXPECT_TRUE(isInterval(maxDiam(ivec(0, 1, 0, 0.5, 2, 2)), 1, 1));
  EXPECT_TRUE(isInterval(maxDiam(IVector()), 0, 0));
}

// Each widened end rounds its own way whatever direction is in force.
TEST(VectorFunctions, WidenRoundsOutward) {
  // The upper end 0.5 is applied on both sides and the lower end -1 has no effect: [1, 2] becomes
  // [1 - 0.5, 2 + 0.5].
  const IVector w = widen(ivec(1, 2, 0, 0, 0, 0), Interval(-1, 0.5));
  EXPECT_TRUE(isInterval(w[0], 0.5, 2.5));
  EXPECT_TRUE(isInterval(w[1], -0.5, 0.5));

  const IVector tenth = ivec(0.1, 0.1, -0.1, 0.3, 0, 0);
  const Interval s(0, 0.2);
  for (int direction = 0; direction < 3; ++direction) {
    if (direction == 0) DoubleRounding::setUpward();
    if (direction == 1) DoubleRounding::setDownward();
    if (direction == 2) DoubleRounding::setNearest();
    const IVector r = widen(tenth, s);
    for (int i = 0; i < 2; ++i) {
      // Neither end is moved by an exact double sum in general, so the lower one has to round down
      // and the upper one up to contain this range.
      EXPECT_TRUE(contains(r[i], {q(tenth[i].left()) - q(0.2), q(tenth[i].right()) + q(0.2)})) << direction;
    }
  }
}

TEST(VectorFunctions, TransposeSwapsIndices) {
  Inputs in(32);
  const IMatrix a = in.matrix();
  const IMatrix t = transpose(a), tt = transpose(t);
  DMatrix d;
  // The entries 0 to 8 are distinct, so a misplaced one shows: d[1][2] = 5 must turn up at
  // dt[2][1].
  for (int k = 0; k < 9; ++k) d[k / 3][k % 3] = k;
  const DMatrix dt = transpose(d);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(isInterval(t[i][j], a[j][i].left(), a[j][i].right()));
      EXPECT_TRUE(isInterval(tt[i][j], a[i][j].left(), a[i][j].right()));
      EXPECT_EQ(dt[i][j], d[j][i]);
    }
  }
}

// Per component, x = [1, 1] in b = [0, 5] leaves after 1 with velocity
// [2, 4] and after 0.5 with [-2, -1].
TEST(VectorFunctions, ExitTimeIsTheEarliestComponent) {
  const IVector x = ivec(1, 1, 1, 1, 1, 1), b = ivec(0, 5, 0, 5, 0, 5);
  // No valid index, so the check below proves that exitTime wrote its result.
  int index = -1;
  // Component 0 has 4 to go at a speed of at most 4, which takes 1; component 1 has 1 to go at a
  // speed of at most 2, which takes 0.5. Component 2 ties with component 1, and the lower index is
  // reported.
  const Interval t = exitTime(x, ivec(2, 4, -2, -1, -2, -1), b, index);
  EXPECT_TRUE(isInterval(t, 0.5, 0.5));
  EXPECT_EQ(index, 1);  // the first that attains it
  // The overload without an index, now with the earliest exit in component 0.
  EXPECT_TRUE(isInterval(exitTime(x, ivec(-2, -1, 2, 4, 2, 4), b), 0.5, 0.5));
  exitTime(x, ivec(2, 4, 2, 4, 2, 4), b, index);
  EXPECT_EQ(index, 0);
}

}  // namespace
