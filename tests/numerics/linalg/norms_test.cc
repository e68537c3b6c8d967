/*
 * Checks the max, sum and Euclidean norms and their logarithmic counterparts, for double and for
 * interval arguments. An index k from 0 to 5 selects the norm: k % 3 tells which vector norm it
 * uses, and from 3 on the matrix norm is the logarithmic one. Expected values are exact rational
 * ranges, or row and column sums of sampled point matrices. Square roots and eigenvalues are not
 * computed; results are squared or passed to boundsEigenvalues instead, so the checks themselves
 * add no rounding.
 */
#include "numerics/linalg/norms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>

#include "exact_oracle.h"
#include "numerics/linalg/vector_functions.h"
#include "eigenvalue_oracle.h"

using namespace oracle;
using spectral::boundsEigenvalues;
using spectral::exactOf;
using spectral::QMatrix;

namespace {

using INorm = Norm<IVector, IMatrix>;
using DNorm = Norm<DVector, DMatrix>;
using IMaxNorm = MaxNorm<IVector, IMatrix>;
using DMaxNorm = MaxNorm<DVector, DMatrix>;
using ISumNorm = SumNorm<IVector, IMatrix>;
using DSumNorm = SumNorm<DVector, DMatrix>;
using IEuclNorm = EuclNorm<IVector, IMatrix>;
using DEuclNorm = EuclNorm<DVector, DMatrix>;
using IMaxLNorm = MaxLNorm<IVector, IMatrix>;
using DMaxLNorm = MaxLNorm<DVector, DMatrix>;
using ISumLNorm = SumLNorm<IVector, IMatrix>;
using DSumLNorm = SumLNorm<DVector, DMatrix>;
using IEuclLNorm = EuclLNorm<IVector, IMatrix>;
using DEuclLNorm = EuclLNorm<DVector, DMatrix>;

// In the order of the cases in makeNorm, and with the trailing blank that label() returns. A
// change of order must be made in both places.
const char* const labels[6] = {"Max norm ",     "Sum norm ",     "Eucl norm ",
                               "Max log norm ", "Sum log norm ", "Eucl log norm "};

// The default case stands for k = 5, so callers must keep k in 0 to 5: a larger value would
// quietly give the Euclidean logarithmic norm.
template <typename V, typename M>
std::unique_ptr<Norm<V, M>> makeNorm(int k) {
  switch (k) {
    case 0: return std::make_unique<MaxNorm<V, M>>();
    case 1: return std::make_unique<SumNorm<V, M>>();
    case 2: return std::make_unique<EuclNorm<V, M>>();
    case 3: return std::make_unique<MaxLNorm<V, M>>();
    case 4: return std::make_unique<SumLNorm<V, M>>();
    default: return std::make_unique<EuclLNorm<V, M>>();
  }
}

std::unique_ptr<INorm> makeI(int k) { return makeNorm<IVector, IMatrix>(k); }
std::unique_ptr<DNorm> makeD(int k) { return makeNorm<DVector, DMatrix>(k); }

DMatrix dmat(std::initializer_list<double> rowMajor) {
  DMatrix a;
  int k = 0;
  for (const double x : rowMajor) a.begin()[k++] = x;
  return a;
}

// The exact range of |x| over the interval x.
Range absRange(const Interval& x) {
  const mpq_class l = abs(q(x.left())), r = abs(q(x.right()));
  // An interval around 0 has 0 as its least absolute value, not the smaller end: [-5, 4] gives [0,
  // 5], while [-7, -1] gives [1, 7].
  if (x.left() <= 0 && x.right() >= 0) return {0, std::max(l, r)};
  return {std::min(l, r), std::max(l, r)};
}

// Taking the maximum at each end separately is exact when the two values vary independently: [4,
// 6] and [3, 5] give [4, 6].
Range maxRange(const Range& a, const Range& b) { return {std::max(a.lo, b.lo), std::max(a.hi, b.hi)}; }

// x contains the square root of every value in r: l^2 <= r.lo and
// r.hi <= right^2 (the left end may be 0).
::testing::AssertionResult containsRootOf(const Interval& x, const Range& r) {
  // Squares may be compared only for ends that are not negative. A left end at or below 0 is under
  // every root anyway, and a negative right end is refused. For the range [14, 14], ends 3.7 and
  // 3.8 pass, since 13.69 <= 14 <= 14.44.
  if (x.left() <= 0 ? x.left() <= 0 : q(x.left()) * q(x.left()) <= r.lo) {
    if (x.right() >= 0 && r.hi <= q(x.right()) * q(x.right())) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "[" << x.left() << ", " << x.right() << "] misses the root of ["
                                       << r.lo.get_d() << ", " << r.hi.get_d() << "]";
}

// The exact range of the max, sum and Euclidean norm over the box v (the
// last as the range of the square sum).
struct VectorRanges {
  // Zero is the right start for all three, because absolute values and their squares are not
  // negative.
  Range max{0, 0}, sum{0, 0}, squares{0, 0};
};

VectorRanges vectorRanges(const IVector& v) {
  VectorRanges r;
  for (int i = 0; i < 3; ++i) {
    const Range a = absRange(v[i]);
    r.max = maxRange(r.max, a);
    r.sum = add(r.sum, a);
    // The ends of a are not negative, so squaring keeps their order and the squared ends are the
    // exact range.
    r.squares = add(r.squares, {a.lo * a.lo, a.hi * a.hi});
  }
  return r;
}

TEST(Norms, LabelsAndDuplicates) {
  Inputs in(61);
  const IVector v = in.vector();
  // Point intervals, so that the left ends copied into da below describe the same matrix. v may
  // have real width, and dv is then just one corner of it.
  const IMatrix a = in.matrix(true);
  DVector dv;
  DMatrix da;
  for (int i = 0; i < 3; ++i) dv[i] = v[i].left();
  for (int k = 0; k < 9; ++k) da.begin()[k] = a.begin()[k].left();
  for (int k = 0; k < 6; ++k) {
    const std::unique_ptr<INorm> n = makeI(k);
    // The caller owns what duplicate() returns, so it goes straight into a unique_ptr.
    const std::unique_ptr<INorm> copy(n->duplicate());
    EXPECT_EQ(n->label(), labels[k]);
    EXPECT_EQ(copy->label(), labels[k]);
    // On a dereferenced pointer to a polymorphic type, typeid gives the dynamic type. A
    // duplicate() that returned a different norm class is caught here even if label and values
    // agreed.
    EXPECT_EQ(typeid(*copy), typeid(*n)) << labels[k];
    EXPECT_TRUE(isInterval(copy->vectorNorm(v), n->vectorNorm(v).left(), n->vectorNorm(v).right()));
    EXPECT_TRUE(isInterval(copy->matrixNorm(a), n->matrixNorm(a).left(), n->matrixNorm(a).right()));

    const std::unique_ptr<DNorm> d = makeD(k);
    const std::unique_ptr<DNorm> dcopy(d->duplicate());
    EXPECT_EQ(dcopy->label(), labels[k]);
    EXPECT_EQ(typeid(*dcopy), typeid(*d)) << labels[k];
    EXPECT_EQ(dcopy->vectorNorm(dv), d->vectorNorm(dv));
    EXPECT_EQ(dcopy->matrixNorm(da), d->matrixNorm(da));
  }
}

TEST(Norms, VectorNormsOfFixedVectors) {
  const DVector dv(-1, 2, -3);
  const IVector v = IVector(dv);
  const double expected[3] = {3, 6, std::sqrt(14.0)};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(makeD(k)->vectorNorm(dv), expected[k % 3]) << labels[k];
    const Interval x = makeI(k)->vectorNorm(v);
    // The root of 14 is irrational, so no interval with double ends can equal it and only
    // containment is asked. The integer results 3 and 6 must come out exactly.
    if (k % 3 == 2) {
      EXPECT_TRUE(containsRootOf(x, {14, 14})) << labels[k];
    } else {
      EXPECT_TRUE(isInterval(x, expected[k % 3], expected[k % 3])) << labels[k];
    }
  }
  // The largest absolute component is the interval maximum of the |v_i|:
  // the point (6, 3, 0) of the first box has max norm 6.
  const struct {
    IVector v;
    double l, r;
  } maxCases[] = {
      {ivec(4, 6, 3, 5, 0, 0), 4, 6},
      {ivec(3, 5, 4, 6, 0, 0), 4, 6},
      {ivec(0, 0, 0, 0, 0, 0), 0, 0},
      {ivec(-1, 2, 0, 0, 0, 0), 0, 2},
      {ivec(-7, -1, 2, 3, -5, 4), 2, 7},
  };
  for (const auto& c : maxCases) {
    EXPECT_TRUE(isInterval(IMaxNorm().vectorNorm(c.v), c.l, c.r));
    EXPECT_TRUE(isInterval(IMaxLNorm().vectorNorm(c.v), c.l, c.r));
  }
  EXPECT_TRUE(isInterval(IEuclNorm().vectorNorm(IVector()), 0, 0));
  EXPECT_TRUE(isInterval(IEuclLNorm().vectorNorm(IVector()), 0, 0));
}

TEST(Norms, IntervalVectorNormsContainTheNormsOfEveryPoint) {
  Inputs in(62);
  for (int trial = 0; trial < 600; ++trial) {
    const IVector v = in.vector(trial % 2 == 0);
    // The components of a box vary independently, so all of them can reach their smallest or
    // largest absolute value at once and the ranges in r are attained, not just bounds.
    const VectorRanges r = vectorRanges(v);
    for (int k = 0; k < 6; ++k) {
      const Interval x = makeI(k)->vectorNorm(v);
      switch (k % 3) {
        case 0: EXPECT_TRUE(contains(x, r.max)) << labels[k] << trial; break;
        case 1: EXPECT_TRUE(contains(x, r.sum)) << labels[k] << trial; break;
        default: EXPECT_TRUE(containsRootOf(x, r.squares)) << labels[k] << trial; break;
      }
    }
  }
}

// The max norm of a matrix is its largest row sum of absolute values, the
// sum norm its largest column sum.
TEST(Norms, MaxAndSumMatrixNormsContainTheLargestRowAndColumnSums) {
  // The absolute row sums are 6, 5 and 6 and the column sums 7, 4 and 6, so mixing up rows and
  // columns in either norm would show.
  EXPECT_EQ(DMaxNorm().matrixNorm(dmat({1, -2, 3, -4, 0, 1, 2, 2, -2})), 6);
  EXPECT_EQ(DSumNorm().matrixNorm(dmat({1, -2, 3, -4, 0, 1, 2, 2, -2})), 7);

  // Rows (columns) of sums [4, 6] and [3, 5]: the norm reaches 6.
  IMatrix rows;
  rows[0][0] = Interval(4, 6);
  rows[1][0] = Interval(3, 5);
  EXPECT_TRUE(isInterval(IMaxNorm().matrixNorm(rows), 4, 6));
  EXPECT_TRUE(isInterval(ISumNorm().matrixNorm(transpose(rows)), 4, 6));

  Inputs in(63);
  for (int trial = 0; trial < 600; ++trial) {
    const IMatrix a = in.matrix(trial % 2 == 0);
    Range rowMax{0, 0}, colMax{0, 0};
    for (int i = 0; i < 3; ++i) {
      Range row{0, 0}, col{0, 0};
      for (int k = 0; k < 3; ++k) {
        // One pass serves both norms: a[i][k] runs along row i while a[k][i] runs down column i.
        row = add(row, absRange(a[i][k]));
        col = add(col, absRange(a[k][i]));
      }
      rowMax = maxRange(rowMax, row);
      colMax = maxRange(colMax, col);
    }
    EXPECT_TRUE(contains(IMaxNorm().matrixNorm(a), rowMax)) << trial;
    EXPECT_TRUE(contains(ISumNorm().matrixNorm(a), colMax)) << trial;
  }
}

// The Euclidean matrix norm bounds the square root of the largest
// eigenvalue of transpose(A) * A for every point A, checked exactly.
TEST(Norms, EuclideanMatrixNormBoundsTheSpectralNorm) {
  const Interval one = IEuclNorm().matrixNorm(IMatrix::unitMatrix(3));
  // The norm of the identity is 1, but the result is expected to be the root of a bound slightly
  // above 1, about 1.000015. A change to that margin has to be followed here and in the next
  // check.
  const mpq_class bound = 1 + 3 * q(1e-5);  // the spectral radius bound of I
  EXPECT_TRUE(containsRootOf(one, {bound, bound}));
  EXPECT_NEAR(DEuclNorm().matrixNorm(DMatrix::unitMatrix(3)), std::sqrt(1.00003), 1e-15);

  spectral::SymmetricInputs sampler(64);
  Inputs in(65);
  std::mt19937_64 gen(66);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 400; ++trial) {
    DMatrix p;
    for (double& x : p) x = trial % 2 == 0 ? unit(gen) : in.number();
    const Interval u = IEuclNorm().matrixNorm(IMatrix(p));
    // The spectral norm is at most u exactly when no eigenvalue of the Gram matrix exceeds u
    // squared. Squaring the right end in rationals avoids taking a root.
    EXPECT_TRUE(boundsEigenvalues(spectral::gram(exactOf(p)), q(u.right()) * q(u.right()))) << trial;

    // widen reads only the lower triangle of p, so b is symmetric. sample is called with false and
    // draws all nine elements on their own, so the point matrices are in general not symmetric.
    const IMatrix b = sampler.widen(p, trial % 3 == 0 ? 0.3 : 1e-6, false);
    const Interval ub = IEuclNorm().matrixNorm(b);
    for (int sample = 0; sample < 10; ++sample) {
      const QMatrix g = spectral::gram(exactOf(sampler.sample(b, false)));
      EXPECT_TRUE(boundsEigenvalues(g, q(ub.right()) * q(ub.right()))) << trial << " " << sample;
    }
  }
}

// Logarithmic norms against their definitions: the largest a_ii + sum of
// |a_ik| over the rows (max), over the columns (sum), and the largest
// eigenvalue of (transpose(A) + A) / 2 (Euclidean); checked exactly for
// every point of interval matrices.
TEST(Norms, LogarithmicNormsBoundTheirDefinitions) {
  const IMaxLNorm maxL;
  const ISumLNorm sumL;
  const IEuclLNorm euclL;
  // A logarithmic norm can be negative, unlike a norm: with no off-diagonal entries it is the
  // largest diagonal entry, here -1. Code that started a maximum at 0 would fail.
  const DMatrix negative = dmat({-2, 0, 0, 0, -3, 0, 0, 0, -1});
  EXPECT_TRUE(isInterval(maxL.matrixNorm(IMatrix(negative)), -1, -1));
  EXPECT_EQ(DMaxLNorm().matrixNorm(negative), -1);
  EXPECT_TRUE(isInterval(euclL.matrixNorm(IMatrix(dmat({-2, 0, 0, 0, 0.5, 0, 0, 0, -1}))), 0.5, 0.5));
  EXPECT_EQ(DEuclLNorm().matrixNorm(negative), -1);
  // Diagonal entries keep their sign. The rows give 1+2+3 = 6, 0+4+1 = 5 and -2+2+2 = 2; the
  // columns give 7, 4 and 2.
  EXPECT_EQ(DMaxLNorm().matrixNorm(dmat({1, -2, 3, -4, 0, 1, 2, 2, -2})), 6);
  EXPECT_EQ(DSumLNorm().matrixNorm(dmat({1, -2, 3, -4, 0, 1, 2, 2, -2})), 7);

  spectral::SymmetricInputs sampler(67);
  Inputs in(68);
  for (int trial = 0; trial < 400; ++trial) {
    const IMatrix a = in.matrix(trial % 2 == 0);
    const Interval m = maxL.matrixNorm(a), s = sumL.matrixNorm(a), e = euclL.matrixNorm(a);
    // The interval result is a single number, an upper bound rather than a range, so the checks
    // below compare only right ends.
    EXPECT_EQ(m.left(), m.right());
    EXPECT_TRUE(isInterval(s, maxL.matrixNorm(transpose(a)).left(), maxL.matrixNorm(transpose(a)).right()));
    for (int sample = 0; sample < 10; ++sample) {
      const QMatrix p = exactOf(sampler.sample(a, false));
      mpq_class rowBound, colBound;
      for (int i = 0; i < 3; ++i) {
        mpq_class row = p[i][i], col = p[i][i];
        for (int k = 0; k < 3; ++k) {
          if (k == i) continue;
          row += abs(p[i][k]);
          col += abs(p[k][i]);
        }
        // The first row must set the bound whatever its value. A default mpq_class is 0, and with
        // negative sums only, such as -2, -3 and -1, the maximum would wrongly stay at 0.
        if (i == 0 || row > rowBound) rowBound = row;
        if (i == 0 || col > colBound) colBound = col;
      }
      EXPECT_LE(rowBound, q(m.right())) << trial;
      EXPECT_LE(colBound, q(s.right())) << trial;
      // boundsEigenvalues needs a symmetric matrix, which the sampled p in general is not; its
      // symmetric part is, and is also what the definition asks for.
      EXPECT_TRUE(boundsEigenvalues(spectral::symmetricPart(p), q(e.right()))) << trial << " " << sample;
    }
  }
}

}  // namespace
