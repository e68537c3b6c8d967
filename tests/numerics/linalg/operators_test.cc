/*
 * Compares the interval and double operators of 3-vectors and 3x3 matrices with reference results
 * in rational arithmetic. Seeded random operands go through the library operator and through the
 * same formula on Range values, and the interval that comes back must contain the exact range.
 * Tests with fixed values then cover what containment cannot show: results that must not widen,
 * the content of division errors, the meaning of comparisons, and the summation order of the
 * double forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exact_oracle.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector_ops.h"

using namespace oracle;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// The sum starts from an exact 0 and gives the exact hull only if no variable occurs twice. For
// [-1, 1] times itself it would give [-1, 1], although the squares fill [0, 1].
Range dot(const IVector& u, const IVector& v) {
  Range r{0, 0};
  for (int k = 0; k < 3; ++k) r = add(r, mul(exact(u[k]), exact(v[k])));
  return r;
}

IVector column(const IMatrix& b, int j) { return IVector(b[0][j], b[1][j], b[2][j]); }
IVector row(const IMatrix& a, int i) { return IVector(a[i][0], a[i][1], a[i][2]); }

// Each variable occurs once in every element of these products, so the
// exact hull is the sum of the hulls of the single products.
TEST(Operators, ProductsEncloseTheExactHull) {
  Inputs in(21);
  for (int trial = 0; trial < 400; ++trial) {
    const bool points = trial % 2 == 0;  // points make every rounding count
    const IMatrix a = in.matrix(points), b = in.matrix(points);
    const IVector u = in.vector(points), v = in.vector(points);
    EXPECT_TRUE(contains(u * v, dot(u, v)));
    const IVector au = a * u;
    const IMatrix ab = a * b;
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(contains(au[i], dot(row(a, i), u))) << i;
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(ab[i][j], dot(row(a, i), column(b, j)))) << i << j;
    }
  }
}

TEST(Operators, ElementwiseOperationsEncloseTheExactResults) {
  Inputs in(22);
  for (int trial = 0; trial < 400; ++trial) {
    const bool points = trial % 2 == 0;
    const IVector u = in.vector(points), v = in.vector(points);
    // t comes from divisor() and not interval(), because u / t and a / t throw when the divisor
    // contains 0.
    const Interval s = points ? in.point() : in.interval(), t = in.divisor();
    const double d = in.number();
    const int n = static_cast<int>(in.number() * 1000);
    // 2^60 + 1 needs 61 significant bits and a double has 53, so near it doubles lie 256 apart. An
    // operator that just rounded it to 2^60 would miss the exact product with a point such as [1,
    // 1].
    const long big = (1L << 60) + 1;  // no double holds it
    const IVector sum = u + v, diff = u - v, plus = u + s, minus = u - s, neg = -u;
    const IVector sl = s * u, sr = u * s, dl = d * u, dr = u * d, nl = n * u, nr = u * n, bl = big * u;
    const IVector qs = u / t, qd = u / d, qb = u / big;
    // Built from decimal digits, so the reference value does not pass through a double and keeps
    // its last bit.
    const mpq_class bigq(std::to_string(big));
    for (int i = 0; i < 3; ++i) {
      const Range x = exact(u[i]);
      EXPECT_TRUE(contains(sum[i], add(x, exact(v[i]))));
      EXPECT_TRUE(contains(diff[i], sub(x, exact(v[i]))));
      EXPECT_TRUE(contains(plus[i], add(x, exact(s))));
      EXPECT_TRUE(contains(minus[i], sub(x, exact(s))));
      // Negation swaps the ends and flips their signs without rounding, so equality is required
      // here and not mere containment.
      EXPECT_TRUE(isInterval(neg[i], -u[i].right(), -u[i].left()));
      EXPECT_TRUE(contains(sl[i], mul(exact(s), x)));
      EXPECT_TRUE(contains(sr[i], mul(exact(s), x)));
      // A plain number enters the exact formula as a range whose two ends coincide.
      EXPECT_TRUE(contains(dl[i], mul({q(d), q(d)}, x)));
      EXPECT_TRUE(contains(dr[i], mul({q(d), q(d)}, x)));
      EXPECT_TRUE(contains(nl[i], mul({n, n}, x)));
      EXPECT_TRUE(contains(nr[i], mul({n, n}, x)));
      EXPECT_TRUE(contains(bl[i], mul({bigq, bigq}, x)));
      EXPECT_TRUE(contains(qs[i], div(x, exact(t))));
      EXPECT_TRUE(contains(qd[i], div(x, {q(d), q(d)})));
      EXPECT_TRUE(contains(qb[i], div(x, {bigq, bigq})));
    }
    const IMatrix a = in.matrix(points), b = in.matrix(points);
    const IMatrix msum = a + b, ms = s * a, sm = a * s, mq = a / t;
    for (int k = 0; k < 9; ++k) {
      // Row by row, so k = 5 is element (1, 2).
      const int i = k / 3, j = k % 3;
      EXPECT_TRUE(contains(msum[i][j], add(exact(a[i][j]), exact(b[i][j]))));
      EXPECT_TRUE(contains(ms[i][j], mul(exact(s), exact(a[i][j]))));
      EXPECT_TRUE(contains(sm[i][j], mul(exact(s), exact(a[i][j]))));
      EXPECT_TRUE(contains(mq[i][j], div(exact(a[i][j]), exact(t))));
    }
  }
}

// The results before the 0.1 case are doubles, so widening by even one unit in the last place is
// an error.
TEST(Operators, ExactCases) {
  const IVector u = ivec(1, 2, -4, -2, 0, 0);
  const IVector byInt = u / 2;
  EXPECT_TRUE(isInterval(byInt[0], 0.5, 1));
  EXPECT_TRUE(isInterval(byInt[1], -2, -1));
  EXPECT_TRUE(isInterval(byInt[2], 0, 0));
  // A negative factor must exchange the ends: [1, 2] becomes [-2, -1].
  EXPECT_TRUE(isInterval((u * -1.0)[0], -2, -1));

  const IVector negated = -ivec(1, 2, -3, 0, 0, 0);
  EXPECT_TRUE(isInterval(negated[0], -2, -1));
  EXPECT_TRUE(isInterval(negated[1], 0, 3));

  const IVector w = ivec(1, 1, 2, 2, 3, 3);
  EXPECT_TRUE(isInterval(w * w, 14, 14));
  const IVector tenth = ivec(0.1, 0.1, 0, 0, 0, 0);
  const Interval square = tenth * tenth;
  // 0.1 * 0.1 is no double, so the tightest enclosure has two neighbouring doubles as its ends.
  // The two zero products must not widen it.
  EXPECT_EQ(std::nextafter(square.left(), 1.0), square.right());
  EXPECT_TRUE(contains(square, q(0.1) * q(0.1)));

  // The identity leaves every vector exactly as it is.
  const IVector x = ivec(-1.5, 0.1, 3, 7, -1e300, 1e-300);
  const IVector ix = IMatrix::unitMatrix(3) * x;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(isInterval(ix[i], x[i].left(), x[i].right()));
}

TEST(Operators, DivisionErrorsNameTheDivisor) {
  const IVector u = ivec(1, 2, 1, 2, 1, 2);
  const IMatrix a = IMatrix::unitMatrix(3);
  // Zero lies inside, at the left end, at the right end, and is the whole divisor.
  for (const Interval& d : {Interval(-1, 1), Interval(0, 3), Interval(-2, 0), Interval(0, 0)}) {
    for (int form = 0; form < 2; ++form) {
      try {
        if (form == 0) {
          (void)(u / d);
        } else {
          (void)(a / d);
        }
        // Reached only when the division returns normally; it records the failure and lets the
        // loop go on to the other cases.
        ADD_FAILURE() << "no exception";
      } catch (const rigo::intervals::IntervalError<double>& e) {
        EXPECT_TRUE(saysMessage(e, "Interval Error *** Possible division by zero."));
        EXPECT_EQ(e.left(), d.left());
        EXPECT_EQ(e.right(), d.right());
      }
    }
  }
  // Zero as int, double and long. These forms report another message than the interval [0, 0] does
  // above, and both ends in the error are 0.
  for (int form = 0; form < 3; ++form) {
    try {
      if (form == 0) (void)(u / 0);
      if (form == 1) (void)(u / 0.0);
      if (form == 2) (void)(u / 0L);
      ADD_FAILURE() << "no exception";
    } catch (const rigo::intervals::IntervalError<double>& e) {
      EXPECT_TRUE(saysMessage(e, " Division by zero in divide(Interval, BoundType) "));
      EXPECT_EQ(e.left(), 0.0);
      EXPECT_EQ(e.right(), 0.0);
    }
  }
}

// A relation holds for two boxes when it holds in every component for every choice of points. It
// is therefore no total order: with overlapping boxes all four operators return false, and !(u <
// v) does not mean u >= v.
TEST(Operators, ComparisonsHoldOnlyForEveryPairOfPoints) {
  struct Case {
    IVector u, v;
    bool lt, le, gt, ge;
  };
  // In the first row, [3, 4] >= [1, 3] holds because the smallest left value, 3, reaches the
  // largest right value, 3. The strict form fails on that same pair.
  const Case cases[] = {
      {ivec(3, 4, 3, 4, 3, 4), ivec(1, 3, 1, 3, 1, 3), false, false, false, true},
      {ivec(4, 5, 4, 5, 4, 5), ivec(1, 3, 1, 3, 1, 3), false, false, true, true},
      {ivec(1, 3, 1, 3, 1, 3), ivec(3, 4, 3, 4, 3, 4), false, true, false, false},
      {ivec(0, 1, 0, 1, 0, 1), ivec(2, 3, 2, 3, 2, 3), true, true, false, false},
      {ivec(0, 2, 0, 2, 0, 2), ivec(1, 3, 1, 3, 1, 3), false, false, false, false},  // overlap
      {ivec(4, 5, 4, 5, 0, 1), ivec(1, 3, 1, 3, 1, 3), false, false, false, false},  // last pair fails
      {ivec(4, 5, 4, 5, nan, 5), ivec(1, 3, 1, 3, 1, 3), false, false, false, false},
  };
  for (const Case& c : cases) {
    // c must stay a reference into the array, since the subtraction turns its address into the row
    // number for the failure message.
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(c.u < c.v, c.lt);
    EXPECT_EQ(c.u <= c.v, c.le);
    EXPECT_EQ(c.u > c.v, c.gt);
    EXPECT_EQ(c.u >= c.v, c.ge);
  }
  // Double vectors compare by component as well: a and b agree in the first one, so a <= b holds
  // and a < b does not.
  const DVector a(1, 2, 3), b(1, 3, 4), c(0, 1, 2);
  EXPECT_TRUE(a <= b);
  EXPECT_FALSE(a < b);
  EXPECT_TRUE(c < a);
  EXPECT_TRUE(a > c);
  EXPECT_TRUE(a >= a);
  EXPECT_FALSE(DVector(nan, 2, 3) >= a);
}

// The double forms add the products from 0 in index order: with the terms
// 1e16, 1, -1e16 only that order loses the 1 in round-to-nearest.
TEST(Operators, DoubleFormsSumInIndexOrder) {
  // The expected values need round-to-nearest. Rounding upward would turn 1e16 + 1 into 1e16 + 2
  // and the sum into 2.
  rigo::rounding::NearestGuard nearest;
  const DVector ones(1, 1, 1), terms(1e16, 1, -1e16);
  DMatrix a, b;
  for (int k = 0; k < 3; ++k) {
    a[0][k] = terms[k];
    // Row 1 holds the terms reversed; -1e16 + 1 also ties back to -1e16, so this sum is 0 too.
    a[1][k] = terms[2 - k];
    b[k][0] = terms[k];
  }
  // Doubles near 1e16 are 2 apart, so 1e16 + 1 is a tie that goes to the even neighbour 1e16;
  // adding -1e16 then leaves 0.
  const double expected = (((0.0 + 1e16) + 1.0) + -1e16);
  ASSERT_EQ(expected, 0.0);
  EXPECT_EQ(terms * ones, 0.0);
  EXPECT_EQ((a * ones)[0], 0.0);
  EXPECT_EQ((a * ones)[1], 0.0);
  const DMatrix ab = a * b;  // (1e16, 1, -1e16) by itself down column 0
  EXPECT_EQ(ab[0][0], ((0.0 + 1e32) + 1.0) + 1e32);

  // 2 + 3 - 0.5 + 1 - 1 - 1 = 3.5; if ones / 2 were an integer division, the result would be 4.
  const DVector d = 2.0 * ones + ones * 3 - ones / 2 + ones - 1.0 + (-ones);
  EXPECT_EQ(d[0], 3.5);
  const DMatrix two = 2.0 * DMatrix::unitMatrix(3);
  // On the diagonal 2 * 3 + 2 / 4 + 2 = 8.5.
  const DMatrix sum = two * 3.0 + two / 4.0 + two;
  EXPECT_EQ(sum[1][1], 8.5);
  EXPECT_EQ(sum[0][1], 0.0);
  // Unlike the interval forms, which throw, the double form follows IEEE division and yields
  // infinity.
  const DVector ratio = ones / 0.0;  // no test of the divisor
  EXPECT_TRUE(std::isinf(ratio[0]));
}

}  // namespace
