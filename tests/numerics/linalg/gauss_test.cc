/*
 * Checks gaussElimination in its double and interval forms against solutions computed in exact
 * rationals. Each reference solution comes from exactSolution, which turns the doubles into
 * fractions without loss and applies Cramer's rule, so a failed containment cannot be blamed on
 * rounding in the reference. The tests go from hand-made systems, through singular pivots, to
 * random point systems and narrow interval systems. Generators have fixed seeds and are drawn from
 * in sequence, so adding or moving a draw changes the matrices of all later trials in that test.
 */
#include "numerics/linalg/gauss.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "exact_oracle.h"

using namespace oracle;

namespace {

using QMatrix = std::array<std::array<mpq_class, 3>, 3>;

// Cofactor expansion along row 0. In rationals the result is exact, so a zero means the matrix
// really is singular.
mpq_class det(const QMatrix& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

QMatrix exactOf(const DMatrix& a) {
  QMatrix m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = q(a[i][j]);
  }
  return m;
}

// The exact solution of a x = b by Cramer's rule; a must be regular.
std::array<mpq_class, 3> exactSolution(const DMatrix& a, const DVector& b) {
  const QMatrix m = exactOf(a);
  const mpq_class d = det(m);
  std::array<mpq_class, 3> x;
  for (int j = 0; j < 3; ++j) {
    // A fresh copy for each unknown: only column j may hold the right-hand side, and the other
    // columns must be those of a.
    QMatrix mj = m;
    for (int i = 0; i < 3; ++i) mj[i][j] = q(b[i]);
    x[j] = det(mj) / d;
  }
  return x;
}

// Fills the matrix through begin() in storage order, which the callers take to be row after row.
// The list must not hold more than nine values, since k is not checked.
DMatrix dmat(std::initializer_list<double> rowMajor) {
  DMatrix a;
  int k = 0;
  for (const double x : rowMajor) a.begin()[k++] = x;
  return a;
}

::testing::AssertionResult throwsSingular(const IMatrix& a, const IVector& b) {
  try {
    (void)gaussElimination(a, b);
  } catch (const std::runtime_error& e) {
    // The whole text is compared, including the final newline, so that another runtime_error does
    // not pass for the singular-pivot one.
    if (std::string(e.what()) == "Gauss elimination: singular matrix\n") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wrong message \"" << e.what() << "\"";
  }
  return ::testing::AssertionFailure() << "no error";
}

// Small integer systems, which both forms solve exactly: the identity, a
// first pivot found in row 1, and a tie of magnitudes in column 0.
TEST(GaussElimination, SolvesExactCases) {
  // In the tie case both candidates in column 0 have magnitude 1. The rows say x0 + 2 x1 = 1, -x0
  // + x2 = 2 and x2 = 3, which gives (1, 0, 3).
  const struct {
    const char* name;
    DMatrix a;
    DVector b, x;
  } cases[] = {
      {"identity", DMatrix::unitMatrix(3), DVector(1.5, -2, 3), DVector(1.5, -2, 3)},
      {"permutation", dmat({0, 1, 0, 1, 0, 0, 0, 0, 1}), DVector(1, 2, 3), DVector(2, 1, 3)},
      {"tie", dmat({1, 2, 0, -1, 0, 1, 0, 0, 1}), DVector(1, 2, 3), DVector(1, 0, 3)},
  };
  for (const auto& c : cases) {
    const DVector x = gaussElimination(c.a, c.b);
    const IVector ix = gaussElimination(IMatrix(c.a), IVector(c.b));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(x[i], c.x[i]) << c.name << i;
      EXPECT_TRUE(contains(ix[i], q(c.x[i]))) << c.name << i;
    }
  }
}

TEST(GaussElimination, RefusesSingularPivots) {
  // The first matrix has no usable pivot at the very first step; the second passes two steps and
  // fails only at the last pivot, so both ends of the elimination are covered.
  const DMatrix firstColumnZero = dmat({0, 1, 2, 0, 3, 4, 0, 5, 7});
  const DMatrix lastPivotZero = dmat({1, 0, 0, 0, 1, 0, 0, 0, 0});
  for (const DMatrix& a : {firstColumnZero, lastPivotZero}) {
    try {
      (void)gaussElimination(a, DVector(1, 2, 3));
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Gauss elimination: singular matrix\n");
    }
    EXPECT_TRUE(throwsSingular(IMatrix(a), IVector(DVector(1, 2, 3))));
  }

  // 0.5 is not certainly larger than the magnitude [0, 1] of [-1, 1], which
  // stays the pivot and contains 0; [2, 2] is, and becomes the pivot.
  IMatrix a = IMatrix(dmat({0, 1, 0, 0.5, 0, 1, 0, 0, 1}));
  a[0][0] = Interval(-1, 1);
  const IVector b = IVector(DVector(1, 2, 3));
  EXPECT_TRUE(throwsSingular(a, b));
  // Every matrix in a now has determinant -2 whatever a[0][0] is, so each value of a00 below gives
  // a regular system. Its solution is (-0.5, 1 + 0.5 a00, 3); for a00 = -1 the middle component is
  // 0.5, for a00 = 1 it is 1.5.
  a[1][0] = Interval(2, 2);
  const IVector x = gaussElimination(a, b);
  for (const double a00 : {-1.0, -0.25, 0.0, 0.5, 1.0}) {
    const std::array<mpq_class, 3> exact = exactSolution(dmat({a00, 1, 0, 2, 0, 1, 0, 0, 1}), DVector(1, 2, 3));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(x[i], exact[i])) << a00 << " " << i;
  }
}

// Random regular systems of point intervals: diagonally dominant ones,
// entries in [-1, 1], and entries of every magnitude. The interval solution
// contains the exact one; the double solution comes close to it. A
// singular-pivot error is accepted only for a nearly singular matrix.
TEST(GaussElimination, IntervalSolutionsContainTheExactSolution) {
  std::mt19937_64 gen(71);
  Inputs wide(72);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int solved = 0;
  for (int trial = 0; trial < 900; ++trial) {
    const int kind = trial % 3;
    DMatrix a;
    DVector b;
    for (double& x : a) x = kind == 2 ? wide.number() : unit(gen);
    for (double& x : b) x = kind == 2 ? wide.number() : unit(gen);
    if (kind == 0) {
      // Moves the diagonal away from 0 on its own side, for example -0.3 to -4.3. Its magnitude is
      // then at least 4 against at most 2 for the rest of the row.
      for (int i = 0; i < 3; ++i) a[i][i] += a[i][i] < 0 ? -4.0 : 4.0;
    }
    const mpq_class d = det(exactOf(a));
    double scale = 0.0;
    for (const double x : a) scale = std::max(scale, std::fabs(x));
    IVector x;
    try {
      x = gaussElimination(IMatrix(a), IVector(b));
    } catch (const std::runtime_error&) {
      // The determinant is a sum of products of three entries, so dividing out scale cubed makes
      // the limit independent of the size of the entries.
      EXPECT_LT(std::fabs(d.get_d()), 1e-6 * scale * scale * scale) << trial;
      continue;
    }
    ++solved;
    const std::array<mpq_class, 3> exact = exactSolution(a, b);
    const DVector xd = gaussElimination(a, b);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(contains(x[i], exact[i])) << trial << " " << i;
      // Closeness is asked only of the dominant systems; the other kinds can be ill-conditioned,
      // where a double solution may be far off without any error in the algorithm.
      if (kind == 0) {
        EXPECT_NEAR(xd[i], exact[i].get_d(), 1e-12 * (1 + std::fabs(exact[i].get_d())));
      }
    }
  }
  // Keeps the test from passing by refusing systems: at most 49 of the 900 may end in the
  // singular-pivot error.
  EXPECT_GT(solved, 850);
}

// Narrow interval systems: the solution encloses the solution of every
// point system in them.
TEST(GaussElimination, EnclosesTheSolutionsOfEveryPointSystem) {
  std::mt19937_64 gen(73);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), fraction(0.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    DMatrix mid;
    for (double& x : mid) x = unit(gen);
    // Puts the diagonal between 2 and 4, while the other two entries of a row add up to at most 2.
    // No singular-pivot error is expected here, and one would fail the test.
    for (int i = 0; i < 3; ++i) mid[i][i] += 3.0;
    IMatrix a;
    IVector b;
    const double width = trial % 2 == 0 ? 1e-10 : 1e-3;
    for (int k = 0; k < 9; ++k) {
      a.begin()[k] = Interval(mid.begin()[k] - width * fraction(gen), mid.begin()[k] + width * fraction(gen));
    }
    for (int i = 0; i < 3; ++i) {
      const double c = unit(gen);
      b[i] = Interval(c - width * fraction(gen), c + width * fraction(gen));
    }
    const IVector x = gaussElimination(a, b);
    for (int sample = 0; sample < 20; ++sample) {
      DMatrix pa;
      DVector pb;
      // Sample 0 takes all left ends and sample 1 all right ends; later ones draw each element
      // independently. The min keeps a rounded sum from passing the right end, which would test a
      // system outside a.
      auto pick = [&](const Interval& e) {
        if (sample < 2) return sample == 0 ? e.left() : e.right();
        return std::min(e.right(), e.left() + (e.right() - e.left()) * fraction(gen));
      };
      for (int k = 0; k < 9; ++k) pa.begin()[k] = pick(a.begin()[k]);
      for (int i = 0; i < 3; ++i) pb[i] = pick(b[i]);
      const std::array<mpq_class, 3> exact = exactSolution(pa, pb);
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(x[i], exact[i])) << trial << " " << sample << " " << i;
    }
  }
}

}  // namespace
