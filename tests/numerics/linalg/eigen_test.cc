#include "numerics/linalg/eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "exact_oracle.h"
#include "eigenvalue_oracle.h"

using namespace oracle;
using namespace spectral;

namespace {

DMatrix dmat(double a00, double a01, double a02, double a11, double a12, double a22) {
  DMatrix a;
  a[0][0] = a00;
  a[0][1] = a[1][0] = a01;
  a[0][2] = a[2][0] = a02;
  a[1][1] = a11;
  a[1][2] = a[2][1] = a12;
  a[2][2] = a22;
  return a;
}

// The margin the spectral radius bound adds: 1e-5 (as a double) times s.
mpq_class margin(double s) { return q(1e-5) * s; }

double largestAbsEntry(const DMatrix& a) {
  double m = 0.0;
  for (const double x : a) m = std::max(m, std::fabs(x));
  return m;
}

double squareSum(const DMatrix& a) {
  double s = 0.0;
  for (const double x : a) s += x * x;
  return s;
}

// Matrices that need no rotation: D is A itself.
TEST(JacobiDiagonalize, ReturnsTheMatrixWhenNoRotationIsNeeded) {
  IMatrix wide = IMatrix(dmat(1, 0, 0, 2, 0, 3));
  wide[1][0] = wide[0][1] = Interval(-1, 1);
  wide[2][0] = wide[0][2] = Interval(-0.5, 2);
  wide[2][1] = wide[1][2] = Interval(-3, 0);
  const struct {
    const char* name;
    IMatrix a;
  } cases[] = {
      {"diagonal", IMatrix(dmat(3, 0, 0, -1, 0, 2))},
      {"zero", IMatrix()},
      {"zero diagonal", IMatrix(dmat(0, 1, 0, 0, 0, 0))},
      {"off-diagonal sum 1e16", IMatrix(dmat(1, 1e8, 0, 1, 0, 1))},
      {"no certainly nonzero pivot", wide},
  };
  for (const auto& c : cases) {
    IMatrix d = IMatrix::unitMatrix(3);
    EXPECT_EQ(jacobiDiagonalize(c.a, d), 1) << c.name;
    for (int k = 0; k < 9; ++k) {
      EXPECT_TRUE(isInterval(d.begin()[k], c.a.begin()[k].left(), c.a.begin()[k].right())) << c.name << k;
    }
    if (c.a[0][1].left() != c.a[0][1].right()) continue;  // no double form
    DMatrix pd, dd;
    for (int k = 0; k < 9; ++k) pd.begin()[k] = c.a.begin()[k].left();
    EXPECT_EQ(jacobiDiagonalize(pd, dd), 1) << c.name;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(dd.begin()[k], pd.begin()[k]) << c.name << k;
  }
}

TEST(JacobiDiagonalize, RotatesToTheEigenvaluesInPlace) {
  // One rotation at (1, 0) with theta = 0.
  const DMatrix a = dmat(2, 1, 0, 2, 0, 1);
  DMatrix d;
  EXPECT_EQ(jacobiDiagonalize(a, d), 1);
  const double expected[3] = {1, 3, 1};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(d[i][j], i == j ? expected[i] : 0.0, 1e-15) << i << j;
  }
  // Over intervals the rotation is exact up to rounding: the rotated matrix
  // contains diag(1, 3, 1).
  IMatrix id;
  EXPECT_EQ(jacobiDiagonalize(IMatrix(a), id), 1);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(contains(id[i][j], mpq_class(i == j ? expected[i] : 0.0))) << i << j;
      EXPECT_LT(id[i][j].right() - id[i][j].left(), 1e-14) << i << j;
    }
  }

  // Eigenvalues 5.5, 2.5 and 0, which the rotations leave in this order.
  const DMatrix b = dmat(4, 1, 2, 3, 0.5, 1);
  EXPECT_EQ(jacobiDiagonalize(b, d), 1);
  const double eigen[3] = {5.5, 2.5, 0};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(d[i][j], i == j ? eigen[i] : 0.0, 1e-6) << i << j;
  }
  EXPECT_EQ(jacobiDiagonalize(IMatrix(b), id), 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(id[i][i].mid().left(), eigen[i], 1e-6) << i;
}

// Diagonal matrices, the early exits, and one rotation. The spectral radius
// bound is the largest |d_ii| plus 1e-5 times the sum of the d_ii^2, or the
// Gershgorin bound of the rotated matrix when that is larger (the zero
// diagonal and the off-diagonal sum of 1e16 stop before any rotation).
TEST(EigenBounds, Examples) {
  const struct {
    const char* name;
    DMatrix a;
    mpq_class largest;  // maxEigenValue, exact
    mpq_class radius;   // spectralRadius, exact
  } cases[] = {
      {"identity", dmat(1, 0, 0, 1, 0, 1), 1, 1 + margin(3)},
      {"diag(-2,1,0)", dmat(-2, 0, 0, 1, 0, 0), 1, 2 + margin(5)},
      {"zero", DMatrix(), 0, 0},
      {"zero diagonal", dmat(0, 1, 0, 0, 0, 0), 1, 1},
      {"off-diagonal sum 1e16", dmat(1, 1e8, 0, 1, 0, 1), 100000001, 100000001},
  };
  for (const auto& c : cases) {
    const Interval m = maxEigenValue(IMatrix(c.a));
    EXPECT_TRUE(isInterval(m, c.largest.get_d(), c.largest.get_d())) << c.name;
    EXPECT_EQ(maxEigenValue(c.a), c.largest.get_d()) << c.name;
    const Interval r = spectralRadius(IMatrix(c.a));
    EXPECT_TRUE(contains(r, c.radius)) << c.name;
    EXPECT_LT(r.right() - r.left(), 1e-15 * (1 + r.right())) << c.name;
    EXPECT_NEAR(spectralRadius(c.a), c.radius.get_d(), 1e-15 * c.radius.get_d()) << c.name;
  }
  const DMatrix rotated = dmat(2, 1, 0, 2, 0, 1);
  EXPECT_GE(maxEigenValue(IMatrix(rotated)).left(), 3.0);
  EXPECT_NEAR(maxEigenValue(IMatrix(rotated)).left(), 3.0, 1e-14);
  EXPECT_NEAR(maxEigenValue(rotated), 3.0, 1e-14);
}

// Over intervals both bounds hold for every symmetric matrix: checked
// exactly, in rationals, against u I - S being positive semidefinite. They
// are also reasonably sharp, and the double forms come close to them.
TEST(EigenBounds, BoundRandomSymmetricMatrices) {
  SymmetricInputs in(81);
  for (int trial = 0; trial < 800; ++trial) {
    const DMatrix a = in.next(trial);
    const QMatrix s = exactOf(a);
    const double tol = 1e-2 * largestAbsEntry(a);
    const Interval m = maxEigenValue(IMatrix(a));
    EXPECT_EQ(m.left(), m.right());
    EXPECT_TRUE(boundsEigenvalues(s, q(m.right()))) << trial;
    EXPECT_FALSE(boundsEigenvalues(s, q(m.right() - tol))) << trial;
    EXPECT_NEAR(maxEigenValue(a), m.right(), tol) << trial;

    // The margin grows with the square of the entries; the diagonal square
    // sum never exceeds that of the whole matrix, which rotations keep.
    const double tolRadius = tol + 2e-5 * squareSum(a);
    const Interval r = spectralRadius(IMatrix(a));
    EXPECT_TRUE(boundsSpectralRadius(s, q(r.right()))) << trial;
    EXPECT_FALSE(boundsSpectralRadius(s, q(r.right() - tolRadius))) << trial;
    EXPECT_NEAR(spectralRadius(a), r.right(), tolRadius) << trial;
  }
}

TEST(EigenBounds, HoldForEverySymmetricPointOfIntervalMatrices) {
  SymmetricInputs in(82);
  for (int trial = 0; trial < 300; ++trial) {
    const double width = trial % 3 == 0 ? 1e-9 : trial % 3 == 1 ? 1e-2 : 0.5;
    const IMatrix b = in.widen(in.next(trial), width, trial % 5 == 4);
    const Interval m = maxEigenValue(b);
    const Interval r = spectralRadius(b);
    for (int sample = 0; sample < 20; ++sample) {
      const QMatrix s = exactOf(in.sample(b, true));
      EXPECT_TRUE(boundsEigenvalues(s, q(m.right()))) << trial << " " << sample;
      EXPECT_TRUE(boundsSpectralRadius(s, q(r.right()))) << trial << " " << sample;
    }
  }
}

}  // namespace
