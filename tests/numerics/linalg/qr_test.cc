/*
 * Checks gramSchmidt, which overwrites an interval matrix with an enclosure of its orthonormal
 * factor or throws when a column cannot be normalised. Random double matrices are orthonormalised
 * a second time in 256-bit arithmetic, and those elements must lie inside the computed intervals.
 * Both calculations have to take the columns in the same order, so the generator rejects matrices
 * with nearly equal column lengths. Fixed matrices cover exact results and the failures.
 */
#include "numerics/linalg/qr.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "exact_oracle.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector_functions.h"

using namespace oracle;

namespace {

// Gram-Schmidt of the columns of a double matrix in 256-bit arithmetic,
// longest column first (by exact squared length, equal ones in index
// order), each result column in the position of its input column.
class PreciseGramSchmidt {
 public:
  // The constructor does the whole calculation; afterwards m_q holds the finished columns and
  // containedIn only reads them.
  explicit PreciseGramSchmidt(const DMatrix& a) {
    for (auto& row : m_q) {
      for (mpfr_t& x : row) mpfr_init2(x, 256);
    }
    // The variadic MPFR calls find the end of their list by a null pointer, which needs the cast
    // to be passed with the right type.
    mpfr_inits2(256, m_dot, m_tmp, static_cast<mpfr_ptr>(nullptr));
    for (int i = 0; i < 3; ++i) {
      // Exact, since 53 bits fit into 256.
      for (int j = 0; j < 3; ++j) mpfr_set_d(m_q[i][j], a[i][j], MPFR_RNDN);
    }
    int order[3] = {0, 1, 2};
    mpq_class sq[3];
    for (int j = 0; j < 3; ++j) {
      // Rational squares and sums do not round, so the order of the columns is decided exactly.
      for (int i = 0; i < 3; ++i) sq[j] += q(a[i][j]) * q(a[i][j]);
    }
    // Neighbours swap only if the later one is strictly longer, which keeps equal columns in index
    // order. Squared lengths 1, 4, 9 take the order from 0,1,2 through 0,2,1 and 2,0,1 to 2,1,0.
    for (int i = 0; i < 3; ++i) {
      for (int j = 2; j > i; --j) {
        if (sq[order[j]] > sq[order[j - 1]]) std::swap(order[j], order[j - 1]);
      }
    }
    // Column c is normalised first and its component is then removed from the columns still to
    // come. By the time a column has its turn, it is orthogonal to the finished ones.
    for (int k = 0; k < 3; ++k) {
      const int c = order[k];
      dot(c, c);
      mpfr_sqrt(m_dot, m_dot, MPFR_RNDN);
      for (int i = 0; i < 3; ++i) mpfr_div(m_q[i][c], m_q[i][c], m_dot, MPFR_RNDN);
      for (int m = k + 1; m < 3; ++m) {
        const int d = order[m];
        // m_dot now holds the projection coefficient and must survive the three rows below, while
        // m_tmp is free for the products.
        dot(d, c);
        for (int i = 0; i < 3; ++i) {
          mpfr_mul(m_tmp, m_dot, m_q[i][c], MPFR_RNDN);
          mpfr_sub(m_q[i][d], m_q[i][d], m_tmp, MPFR_RNDN);
        }
      }
    }
  }
  ~PreciseGramSchmidt() {
    for (auto& row : m_q) {
      for (mpfr_t& x : row) mpfr_clear(x);
    }
    mpfr_clears(m_dot, m_tmp, static_cast<mpfr_ptr>(nullptr));
  }
  // An mpfr_t refers to memory it owns; a memberwise copy would make two destructors clear the
  // same numbers.
  PreciseGramSchmidt(const PreciseGramSchmidt&) = delete;
  PreciseGramSchmidt& operator=(const PreciseGramSchmidt&) = delete;

  ::testing::AssertionResult containedIn(const IMatrix& q) const {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // mpfr_cmp_d compares the 256-bit value with the double end without rounding it first. The
        // conversion to double below serves the message alone.
        if (mpfr_cmp_d(m_q[i][j], q[i][j].left()) < 0 || mpfr_cmp_d(m_q[i][j], q[i][j].right()) > 0) {
          return ::testing::AssertionFailure() << "element (" << i << "," << j << ") = "
                                               << mpfr_get_d(m_q[i][j], MPFR_RNDN) << " lies outside ["
                                               << q[i][j].left() << ", " << q[i][j].right() << "]";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  // Leaves the product of columns a and b in m_dot and overwrites m_tmp, so callers must keep
  // nothing in either. The two columns may be the same, which gives the squared length.
  void dot(int a, int b) {
    mpfr_set_zero(m_dot, 1);
    for (int i = 0; i < 3; ++i) {
      mpfr_mul(m_tmp, m_q[i][a], m_q[i][b], MPFR_RNDN);
      mpfr_add(m_dot, m_dot, m_tmp, MPFR_RNDN);
    }
  }

  std::array<std::array<mpfr_t, 3>, 3> m_q;
  mpfr_t m_dot, m_tmp;
};

DMatrix fromColumns(const DVector& c0, const DVector& c1, const DVector& c2) {
  DMatrix a;
  for (int i = 0; i < 3; ++i) {
    a[i][0] = c0[i];
    a[i][1] = c1[i];
    a[i][2] = c2[i];
  }
  return a;
}

// Random matrices whose column lengths differ clearly, so that the order of
// the columns is the same for the intervals and the exact values: entries
// in [-1, 1], entries of every magnitude, and nearly dependent columns.
DMatrix randomMatrix(std::mt19937_64& gen, Inputs& wide, int kind) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (;;) {
    DMatrix a;
    for (double& x : a) x = kind == 1 ? wide.number() : unit(gen);
    if (kind == 2) {
      // Column 1 is 1.5 times column 0 plus noise of at most 1e-6. The squared lengths stay near
      // the ratio 2.25, so the order is clear, yet removing the common direction cancels almost
      // the whole column.
      for (int i = 0; i < 3; ++i) a[i][1] = 1.5 * a[i][0] + 1e-6 * unit(gen);
    }
    double sq[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) sq[j] += a[i][j] * a[i][j];
    }
    bool distinct = true;
    for (int j = 0; j < 3; ++j) {
      // The gap is relative to the sizes: squared lengths 1 and 1.000001 differ by 1e-6, less than
      // the required 2e-6, and the matrix is drawn again. A sum that overflowed to infinity fails
      // the test too.
      for (int k = j + 1; k < 3; ++k) distinct = distinct && std::fabs(sq[j] - sq[k]) > 1e-6 * (sq[j] + sq[k]);
    }
    if (distinct) return a;
  }
}

// If p encloses Q^T Q for an exactly orthonormal Q, it must contain 1 on the diagonal and 0
// elsewhere.
void expectIdentityIn(const IMatrix& p) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(p[i][j], mpq_class(i == j ? 1 : 0))) << i << j;
  }
}

TEST(GramSchmidt, ExactCases) {
  IMatrix id = IMatrix::unitMatrix(3);
  gramSchmidt(id);
  for (int i = 0; i < 3; ++i) {
    // The comparison i == j converts to 1 or 0, the required value of both ends.
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(isInterval(id[i][j], i == j, i == j)) << i << j;
  }
  // Taken in the order 2, 1, 0 (squared lengths 9, 4, 1); each stays put.
  IMatrix a = IMatrix(fromColumns(DVector(0, 0, 1), DVector(0, 2, 0), DVector(3, 0, 0)));
  gramSchmidt(a);
  const IMatrix expected = IMatrix(fromColumns(DVector(0, 0, 1), DVector(0, 1, 0), DVector(1, 0, 0)));
  for (int k = 0; k < 9; ++k) {
    EXPECT_TRUE(isInterval(a.begin()[k], expected.begin()[k].left(), expected.begin()[k].left())) << k;
  }
}

TEST(GramSchmidt, FailsOnDependentZeroAndWideColumns) {
  IMatrix wide = IMatrix::unitMatrix(3);
  // Column 1 becomes the box [-1, 1]^3, which contains the zero vector, so its length cannot be
  // bounded away from 0.
  for (int i = 0; i < 3; ++i) wide[i][1] = Interval(-1, 1);
  const struct {
    const char* name;
    IMatrix a;
  } cases[] = {
      {"dependent", IMatrix(fromColumns(DVector(1, 0, 0), DVector(2, 0, 0), DVector(0, 0, 1)))},
      {"zero column", IMatrix(fromColumns(DVector(1, 2, 0), DVector(0, 1, 3), DVector(0, 0, 0)))},
      {"length reaching 0", wide},
  };
  for (const auto& c : cases) {
    IMatrix a = c.a;
    try {
      gramSchmidt(a);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Failed to decompose matrix") << c.name;
    }
  }
  // The longer of the dependent pair comes first and is normalised; the
  // other is reduced to zero before the error.
  IMatrix a = cases[0].a;
  // The matrix is changed in place and stays half finished after the throw: column 1 becomes (1,
  // 0, 0), and column 0 less 1 times that is zero.
  EXPECT_THROW(gramSchmidt(a), std::runtime_error);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(isInterval(a[i][1], i == 0, i == 0)) << i;
    EXPECT_TRUE(contains(a[i][0], mpq_class(0))) << i;
  }
}

// Matrices of degenerate intervals, as the sets along a flow pass them: the
// result contains the exact orthonormal factor and Q^T Q contains I.
TEST(GramSchmidt, ContainsThePreciseResultForPointMatrices) {
  std::mt19937_64 gen(91);
  Inputs wide(92);
  for (int trial = 0; trial < 600; ++trial) {
    const DMatrix a = randomMatrix(gen, wide, trial % 3);
    IMatrix qm = IMatrix(a);
    gramSchmidt(qm);
    EXPECT_TRUE(PreciseGramSchmidt(a).containedIn(qm)) << trial;
    expectIdentityIn(transpose(qm) * qm);
    for (const Interval& x : qm) {
      // Containment alone would also accept uselessly wide intervals, so the width is bounded. The
      // nearly dependent kind gets a looser bound, because dividing by its short remainder
      // magnifies the rounding errors.
      EXPECT_LT(x.right() - x.left(), trial % 3 == 2 ? 1e-4 : 1e-8) << trial;  // narrow
    }
  }
}

TEST(GramSchmidt, ContainsThePreciseResultOfEveryPointOfNarrowIntervals) {
  std::mt19937_64 gen(93);
  Inputs wide(94);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    const DMatrix a = randomMatrix(gen, wide, trial % 2);
    IMatrix b;
    for (int k = 0; k < 9; ++k) {
      // Moving each entry by at most 1e-9 of its size changes a squared length by about 2e-9 of
      // itself. That is far below the 1e-6 gap from randomMatrix, so every sampled point has the
      // same column order.
      const double x = a.begin()[k], r = 1e-9 * std::fabs(x);
      b.begin()[k] = Interval(x - r * unit(gen), x + r * unit(gen));
    }
    IMatrix qm = b;
    gramSchmidt(qm);
    for (int sample = 0; sample < 10; ++sample) {
      DMatrix p;
      // Sample 0 takes the left ends and sample 1 the right ends; from sample 2 on, the points are
      // random.
      for (int k = 0; k < 9; ++k) p.begin()[k] = sample == 0 ? b.begin()[k].left() : b.begin()[k].right();
      if (sample > 1) {
        for (int k = 0; k < 9; ++k) {
          const double l = b.begin()[k].left(), r = b.begin()[k].right();
          // Rounding could carry the sum past r, and the minimum keeps the point inside its
          // interval.
          p.begin()[k] = std::min(r, l + (r - l) * unit(gen));
        }
      }
      EXPECT_TRUE(PreciseGramSchmidt(p).containedIn(qm)) << trial << " " << sample;
    }
  }
}

}  // namespace
