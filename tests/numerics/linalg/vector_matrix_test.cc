/*
 * Tests the vector and matrix containers themselves: construction, memory layout, compound
 * assignment, ordering, norm and the variant whose length is set at run time. Compound operators
 * change their operand, so the tests keep the starting value and compare against it. Particular
 * care goes to operands that alias the container, to failures that must leave it unchanged, and to
 * copies that must not share storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "exact_oracle.h"

using namespace oracle;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Containers, ConstructorsAndConversions) {
  const IVector zero;
  const IVector zeroToo(3);
  const double data[3] = {1.5, -2.0, 0.25};
  const DVector d(3, data);
  // The conversion turns each double into the interval with both ends equal to it.
  const IVector fromDouble = d;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(isInterval(zero[i], 0.0, 0.0));
    EXPECT_TRUE(isInterval(zeroToo[i], 0.0, 0.0));
    EXPECT_EQ(d[i], data[i]);
    EXPECT_TRUE(isInterval(fromDouble[i], data[i], data[i]));
  }
  // The containers hold their elements and nothing else, without padding.
  EXPECT_EQ(sizeof(IVector), 3 * sizeof(Interval));
  EXPECT_EQ(sizeof(IMatrix), 9 * sizeof(Interval));

  DMatrix a;
  // Values from -4.5 to 3.5 in steps of 1 are exact doubles and differ, so a swapped element would
  // be noticed.
  for (int k = 0; k < 9; ++k) a[k / 3][k % 3] = k - 4.5;
  const IMatrix ia = a;
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(isInterval(ia[k / 3][k % 3], k - 4.5, k - 4.5));
  // Element (1, 2) lies 1 * 3 + 2 = 5 places after the first.
  EXPECT_EQ(&ia[1][2] - &ia[0][0], 5);  // row by row
}

TEST(Containers, UnitMatrixClampsToTheDiagonal) {
  struct Case {
    int n;
    int ones;
  };
  // The number of ones is n limited to the range 0 to 3, so negative and oversized arguments are
  // valid input.
  for (const Case c : {Case{3, 3}, Case{2, 2}, Case{0, 0}, Case{-4, 0}, Case{4, 3}, Case{1000, 3}}) {
    SCOPED_TRACE(c.n);
    const IMatrix m = IMatrix::unitMatrix(c.n);
    const DMatrix dm = DMatrix::unitMatrix(c.n);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const double e = (i == j && i < c.ones) ? 1.0 : 0.0;
        EXPECT_TRUE(isInterval(m[i][j], e, e)) << i << "," << j;
        EXPECT_EQ(dm[i][j], e);
      }
    }
  }
}

TEST(Containers, AssigningAScalarFillsEveryElement) {
  IVector v = ivec(1, 2, 3, 4, 5, 6);
  // The argument refers to element 1, which is [3, 4], while the assignment overwrites the
  // elements around it.
  v = v[1];  // the scalar may live in the vector itself
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(isInterval(v[i], 3, 4));

  IMatrix m = IMatrix::unitMatrix(3);
  m = m[0][0];
  for (const Interval& e : m) EXPECT_TRUE(isInterval(e, 1, 1));
  m.setToZero();
  for (const Interval& e : m) EXPECT_TRUE(isInterval(e, 0, 0));
  v.setToZero();
  for (const Interval& e : v) EXPECT_TRUE(isInterval(e, 0, 0));
}

// A scalar taken from the vector itself must act with its value from before
// the operation on every element.
TEST(Containers, CompoundScalarOperationsUseTheScalarsValueBefore) {
  const IVector start = ivec(2, 2, 4, 4, 6, 6);
  struct Case {
    const char* name;
    // Lambdas without captures convert to a plain function pointer, which keeps the table simple.
    void (*apply)(IVector&);
    double expected[3];
  };
  // Dividing (2, 4, 6) by its own first element must give (1, 2, 3). Reading v[0] again after it
  // had become 1 would leave 4 and 6 undivided.
  const Case cases[] = {
      {"/=", [](IVector& v) { v /= v[0]; }, {1, 2, 3}},
      {"*=", [](IVector& v) { v *= v[0]; }, {4, 8, 12}},
      {"+=", [](IVector& v) { v += v[0]; }, {4, 6, 8}},
      {"-=", [](IVector& v) { v -= v[0]; }, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IVector v = start;
    c.apply(v);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(isInterval(v[i], c.expected[i], c.expected[i])) << i;
  }
  IMatrix m = IMatrix::unitMatrix(3);
  m[0][0] = Interval(2, 2);
  m[1][1] = Interval(2, 2);
  // m[0][0] goes from 2 to 4; reusing the new value would make m[1][1] 8 instead of 4.
  m *= m[0][0];
  EXPECT_TRUE(isInterval(m[1][1], 4, 4));

  DVector d(2, 4, 6);
  d /= d[0];
  EXPECT_EQ(d[2], 3.0);
}

TEST(Containers, CompoundOperationsEncloseTheExactResults) {
  Inputs in(11);
  for (int trial = 0; trial < 300; ++trial) {
    // The periods 2 and 3 produce each pairing of the two flags within six trials.
    const IVector u = in.vector(trial % 2 == 0), v = in.vector(trial % 3 == 0);
    const Interval s = in.interval(), t = in.divisor();
    // Every operator gets its own copy, so u stays available for the exact formula.
    IVector sum = u, diff = u, scaled = u, quot = u, plus = u, minus = u;
    sum += v;
    diff -= v;
    scaled *= s;
    quot /= t;
    plus += s;
    minus -= s;
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(contains(sum[i], add(exact(u[i]), exact(v[i]))));
      EXPECT_TRUE(contains(diff[i], sub(exact(u[i]), exact(v[i]))));
      EXPECT_TRUE(contains(scaled[i], mul(exact(u[i]), exact(s))));
      EXPECT_TRUE(contains(quot[i], div(exact(u[i]), exact(t))));
      EXPECT_TRUE(contains(plus[i], add(exact(u[i]), exact(s))));
      EXPECT_TRUE(contains(minus[i], sub(exact(u[i]), exact(s))));
    }
    IMatrix a = in.matrix(trial % 2 == 0), b = in.matrix();
    const IMatrix a0 = a;
    a += b;
    // Starts from the saved matrix, since a already holds the sum.
    IMatrix c = a0;
    c *= s;
    for (int k = 0; k < 9; ++k) {
      EXPECT_TRUE(contains(a[k / 3][k % 3], add(exact(a0[k / 3][k % 3]), exact(b[k / 3][k % 3]))));
      EXPECT_TRUE(contains(c[k / 3][k % 3], mul(exact(a0[k / 3][k % 3]), exact(s))));
    }
  }
}

TEST(Containers, DivisionByAnIntervalContainingZeroThrowsAndChangesNothing) {
  for (const Interval& d : {Interval(-1, 2), Interval(0, 3), Interval(-2, 0), Interval(0, 0)}) {
    IVector v = ivec(1, 2, 3, 4, 5, 6);
    try {
      v /= d;
      ADD_FAILURE() << "no exception";
    } catch (const rigo::intervals::IntervalError<double>& e) {
      EXPECT_TRUE(saysMessage(e, "Error ***  Possible division by zero in operator /="));
      EXPECT_EQ(e.left(), d.left());
      EXPECT_EQ(e.right(), d.right());
    }
    // The divisor is tested before any element is touched, so the vector still has its old values
    // after the throw.
    EXPECT_TRUE(isInterval(v[0], 1, 2));
    EXPECT_TRUE(isInterval(v[2], 5, 6));
  }
}

TEST(Containers, DecreasingOrderSwapsOnlyCertainlyGreaterElements) {
  Vector<int, 3> order(3, true);
  // order lists the indices, largest element first. [5, 6] is certainly greater than the other two
  // and moves to the front; [0, 2] and [1, 3] overlap, so neither is certainly greater and they
  // keep their index order.
  ivec(0, 2, 1, 3, 5, 6).decreasingOrder(order);
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[2], 1);

  ivec(1, 1, 2, 2, 3, 3).decreasingOrder(order);
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 1);
  EXPECT_EQ(order[2], 0);

  DVector(1, 3, 2).decreasingOrder(order);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 0);

  DVector(5, 5, 5).decreasingOrder(order);  // ties keep their index order
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[1], 1);
  EXPECT_EQ(order[2], 2);
}

// sqrt(sum x_i^2) over the box: checked through squares, exactly.
TEST(Containers, EuclideanNormEnclosesTheExactRange) {
  EXPECT_TRUE(contains(ivec(3, 3, 4, 4, 0, 0).euclideanNorm(), q(5)));
  // The square of [-1, 1] is [0, 1]; multiplying the interval by itself as if the factors were
  // independent would reach down to -1.
  EXPECT_TRUE(isInterval(ivec(-1, 1, 0, 0, 0, 0).euclideanNorm(), 0, 1));
  EXPECT_EQ(DVector(3, 4, 0).euclideanNorm(), 5.0);

  Inputs in(12);
  for (int trial = 0; trial < 300; ++trial) {
    const IVector v = in.vector(trial % 2 == 0);
    // lo and hi bound the sum of squares over the box. A component that contains 0 adds nothing to
    // lo, otherwise the end nearer to 0 counts; hi takes the larger square.
    mpq_class lo = 0, hi = 0;
    for (int i = 0; i < 3; ++i) {
      const mpq_class l = q(v[i].left()), r = q(v[i].right());
      if (l > 0) lo += l * l;
      if (r < 0) lo += r * r;
      // The explicit conversions are needed because GMP products are expression objects, not
      // mpq_class values that std::max could compare.
      hi += std::max(mpq_class(l * l), mpq_class(r * r));
    }
    const Interval n = v.euclideanNorm();
    // Squaring keeps the order only for non-negative numbers, so this must hold before the squares
    // below mean anything.
    ASSERT_GE(n.left(), 0.0);
    EXPECT_LE(q(n.left()) * q(n.left()), lo);
    EXPECT_GE(q(n.right()) * q(n.right()), hi);
  }
}

TEST(Containers, ScaleToUnitLength) {
  IVector zero;
  // A vector whose length may be 0 cannot be scaled: the call returns false and leaves the
  // elements as they were.
  EXPECT_FALSE(zero.scaleToUnitLength());
  EXPECT_TRUE(isInterval(zero[0], 0, 0));

  IVector straddling = ivec(-1, 1, 0, 0, 0, 0);
  EXPECT_FALSE(straddling.scaleToUnitLength());
  EXPECT_TRUE(isInterval(straddling[0], -1, 1));

  IVector v = ivec(3, 3, 4, 4, 0, 0);
  ASSERT_TRUE(v.scaleToUnitLength());
  EXPECT_TRUE(contains(v[0], mpq_class(3, 5)));
  EXPECT_TRUE(contains(v[1], mpq_class(4, 5)));
  EXPECT_TRUE(isInterval(v[2], 0, 0));

  DVector dzero(0, 0, 0), dnan(nan, 1, 1), d(0, 3, 4);
  EXPECT_FALSE(dzero.scaleToUnitLength());
  // A NaN length counts as a failure too, and the finite elements stay unchanged.
  EXPECT_FALSE(dnan.scaleToUnitLength());
  EXPECT_EQ(dnan[1], 1.0);
  ASSERT_TRUE(d.scaleToUnitLength());
  EXPECT_NEAR(d[1], 0.6, 1e-15);
}

TEST(Containers, RunTimeLengthIntVectorOwnsItsArray) {
  int values[4] = {3, 1, 4, 1};
  Vector<int, 0> v(4, values);
  // Changing the source array afterwards shows that the constructor copied its values.
  values[0] = 99;
  EXPECT_EQ(v.dimension(), 4);
  EXPECT_EQ(v[0], 3);

  Vector<int, 0> copy = v;
  copy[1] = 7;
  EXPECT_EQ(v[1], 1);
  EXPECT_NE(copy.begin(), v.begin());

  Vector<int, 0> same(4);
  const int* array = same.begin();
  same = v;  // equal lengths: the array is kept
  EXPECT_EQ(same.begin(), array);
  EXPECT_EQ(same[3], 1);

  Vector<int, 0> shorter(2);
  // With unequal lengths the target takes over the length of the source, here growing from 2 to 4.
  shorter = v;
  EXPECT_EQ(shorter.dimension(), 4);
  EXPECT_EQ(shorter[2], 4);
  // Self-assignment must not lose the array before it has been read.
  shorter = shorter;
  EXPECT_EQ(shorter[0], 3);

  Vector<int, 0> empty(0);
  // Length 0 is valid and replaces the four elements.
  v = empty;
  EXPECT_EQ(v.dimension(), 0);
}

}  // namespace
