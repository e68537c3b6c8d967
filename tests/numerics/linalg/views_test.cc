/*
 * Checks strided row and column views over 3x3 matrices, for interval and double entries. Writes
 * through a view must land in the matrix it points into, and mismatched lengths must raise
 * std::range_error with an exact message. Interval results are compared with exact rational ranges
 * by containment, since rounding may widen them, while results with exactly representable
 * endpoints are compared for equality.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "exact_oracle.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector_ops.h"
#include "numerics/linalg/views.h"

using namespace oracle;

namespace {

using IColumn = ColumnVector<Interval, 3>;
using DColumn = ColumnVector<double, 3>;

IMatrix numbered() {
  IMatrix a;
  // Row-major numbering makes every entry identify its position: a[2][1] has k = 7 and holds [7,
  // 7.5].
  for (int k = 0; k < 9; ++k) a[k / 3][k % 3] = Interval(k, k + 0.5);
  return a;
}

template <typename F>
void expectRangeError(F f, const std::string& message) {
  // Only std::range_error is caught, so another exception type escapes the helper and fails the
  // calling test. The message must match in full.
  try {
    f();
    ADD_FAILURE() << "no exception for " << message;
  } catch (const std::range_error& e) {
    EXPECT_EQ(e.what(), message);
  }
}

TEST(Views, WritingAColumnChangesExactlyThatColumn) {
  IMatrix a;
  a.column(1) = ivec(1, 1, 2, 2, 3, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Column 1 should hold 1, 2, 3 from top to bottom; the untouched entries must still be the
      // zeros of a default-constructed matrix.
      const double e = j == 1 ? i + 1 : 0;
      EXPECT_TRUE(isInterval(a[i][j], e, e)) << i << j;
    }
  }
  // The arguments are first entry, stride and length. Stride 3 skips one whole row, so entry 2
  // lies six elements after a[0][2], at a[2][2].
  IColumn c(&a[0][2], 3, 3);  // built field by field, as callers do
  c = ivec(4, 4, 5, 5, 6, 6);
  EXPECT_TRUE(isInterval(a[2][2], 6, 6));
}

TEST(Views, DimensionErrorsWriteNothing) {
  IMatrix a = numbered();
  const IMatrix before = a;
  // This view covers only a[0][0] and a[1][0], so every three-entry operand below mismatches it.
  IColumn two(&a[0][0], 3, 2);
  expectRangeError([&] { two = ivec(9, 9, 9, 9, 9, 9); },
                   "ColumnVector::operator= error - cannot change dimension of vector.");
  expectRangeError([&] { two -= ivec(9, 9, 9, 9, 9, 9); },
                   "ColumnVector::operator-= error - different dimensions of vectors.");
  expectRangeError([&] { (void)(two * a.column(1)); },
                   "operator*(ColumnVector,ColumnVector) error - different dimensions of vectors.");
  DMatrix d;
  expectRangeError([&] { (void)(d.column(0) + DColumn(&d[0][1], 3, 2)); },
                   "operator+(ColumnVector,ColumnVector) error - different dimensions of vectors.");
  // A length check made after copying had begun would show up here as a 9 in column 0.
  for (int k = 0; k < 9; ++k) {
    EXPECT_TRUE(isInterval(a[k / 3][k % 3], before[k / 3][k % 3].left(), before[k / 3][k % 3].right()));
  }
}

TEST(Views, SubtractingRoundsOutward) {
  IMatrix a;
  a.column(0) = ivec(0.1, 0.1, 1, 2, -0.3, 0.3);
  const IVector v = ivec(0.2, 0.2, 0.5, 0.7, 0.1, 0.1);
  a.column(0) -= v;
  for (int i = 0; i < 3; ++i) {
    // The operands are rebuilt because -= has already overwritten column 0 of the matrix.
    const IVector before = ivec(0.1, 0.1, 1, 2, -0.3, 0.3);
    EXPECT_TRUE(contains(a[i][0], sub(exact(before[i]), exact(v[i])))) << i;
  }
}

TEST(Views, NormsAndUnitLength) {
  IMatrix zero;
  // A zero column has no direction to scale, which is reported by the return value.
  EXPECT_FALSE(zero.column(0).scaleToUnitLength());

  IMatrix a;
  a.column(2) = ivec(3, 3, 0, 0, 4, 4);
  EXPECT_TRUE(contains(a.column(2).euclideanNorm(), q(5)));
  // The norm of (3, 0, 4) is 5, giving (3/5, 0, 4/5). Neither fraction is a double, hence
  // containment; the zero must stay exactly [0, 0].
  ASSERT_TRUE(a.column(2).scaleToUnitLength());
  EXPECT_TRUE(contains(a[0][2], mpq_class(3, 5)));
  EXPECT_TRUE(isInterval(a[1][2], 0, 0));
  EXPECT_TRUE(contains(a[2][2], mpq_class(4, 5)));
  EXPECT_TRUE(contains(a.column(2) * a.column(2), q(1)));

  const IMatrix id = IMatrix::unitMatrix(3);
  EXPECT_TRUE(isInterval(id.column(0) * id.column(1), 0, 0));
}

// The scalar product of two columns against exact rationals, and the step
// d -= (d * q) * q of an orthogonalisation.
TEST(Views, ProductsEncloseTheExactValues) {
  Inputs in(41);
  for (int trial = 0; trial < 200; ++trial) {
    IMatrix a = in.matrix(trial % 2 == 0);
    // The copy keeps column 1 as it was before the subtraction at the end of the trial overwrites
    // it.
    const IMatrix a0 = a;
    Range dot{0, 0};
    for (int k = 0; k < 3; ++k) dot = add(dot, mul(exact(a0[k][0]), exact(a0[k][1])));
    const Interval d = a.column(0) * a.column(1);
    EXPECT_TRUE(contains(d, dot));

    const Interval s = in.interval();
    const IVector sc = s * a.column(2);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(contains(sc[k], mul(exact(s), exact(a0[k][2]))));

    a.column(1) -= d * a.column(0);
    for (int k = 0; k < 3; ++k) {
      // The expected range uses the computed interval d, not the exact dot product, so this checks
      // the scaling and subtraction separately from the product tested above.
      EXPECT_TRUE(contains(a[k][1], sub(exact(a0[k][1]), mul(exact(d), exact(a0[k][0])))));
    }
  }
}

TEST(Views, ConversionsToVectors) {
  const IMatrix a = numbered();
  const IVector r = a.row(2);
  const IVector c = a.column(1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(isInterval(r[k], 6 + k, 6.5 + k));
    EXPECT_TRUE(isInterval(c[k], 3 * k + 1, 3 * k + 1.5));
  }
  // Shorter views fill the rest with zeros; longer ones do not fit.
  const IVector shortColumn = ColumnVector<const Interval, 3>(&a[1][0], 3, 2);
  EXPECT_TRUE(isInterval(shortColumn[1], 6, 6.5));
  EXPECT_TRUE(isInterval(shortColumn[2], 0, 0));
  const IVector scaledShort = Interval(2) * ColumnVector<const Interval, 3>(&a[1][0], 3, 2);
  EXPECT_TRUE(isInterval(scaledShort[1], 12, 13));
  EXPECT_TRUE(isInterval(scaledShort[2], 0, 0));
  const IVector shortRow = MatrixRow<const Interval>(&a[2][1], 1);
  EXPECT_TRUE(isInterval(shortRow[0], 7, 7.5));
  EXPECT_TRUE(isInterval(shortRow[1], 0, 0));
  IMatrix b;
  // Stride 1 keeps the four-entry view inside the matrix storage, so only its length is at fault.
  expectRangeError([&] { (void)IVector(IColumn(&b[0][0], 1, 4)); },
                   "ColumnVector::operator Vector error - column longer than vector.");
  expectRangeError([&] { (void)IVector(MatrixRow<Interval>(&b[0][0], 4)); },
                   "MatrixRow::operator Vector error - row longer than vector.");
}

TEST(Views, SumOfDoubleColumns) {
  DMatrix d;
  for (int k = 0; k < 9; ++k) d[k / 3][k % 3] = k;
  const DVector s = d.column(0) + d.column(2);
  EXPECT_EQ(s[0], 2.0);
  EXPECT_EQ(s[1], 8.0);
  EXPECT_EQ(s[2], 14.0);
  // Two columns of two entries from row 1 on: nothing is read below the
  // matrix, and the missing entry is 0.
  const DVector lower = DColumn(&d[1][0], 3, 2) + DColumn(&d[1][2], 3, 2);
  EXPECT_EQ(lower[0], 8.0);
  EXPECT_EQ(lower[1], 14.0);
  EXPECT_EQ(lower[2], 0.0);
}

}  // namespace
