// The second-order and jet operations of the C^n integrator at rank 2,
// over the stand-in map of x' = x^2, whose flow x = y / (1 - y t) has the
// derivatives 1 / (1 - y t)^2 and 2t / (1 - y t)^3 by y.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cn_series_oracle.h"
#include "dynsys/cn_taylor.h"
#include "formulas/c2_coeff.h"
#include "formulas/cn_coeff.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"
#include "rational_oracle.h"
#include "square_field.h"

using rigo::Interval;
using rigo::map::C2Coeff;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using CnTaylor = rigo::dynsys::CnTaylor<SquareFieldMap<IMatrix, 2>>;
using Jet = rigo::map::CnCoeff<Interval>;
using NormType = Norm<IVector, IMatrix>;
using dynsys_oracle::contains;

namespace {

const int order = 4;
const mpq_class h(1, 16);
const IVector box(Interval(0.5, 0.515625), Interval(0.0), Interval(0.0));
const std::vector<mpq_class> corners{mpq_class(1, 2), mpq_class(33, 64)};
const std::vector<mpq_class> times{mpq_class(0), mpq_class(1, 48), mpq_class(1, 32), h};

// The derivative of the given level by y of the flow at time t.
mpq_class flow(int level, const mpq_class& y, const mpq_class& t) {
  const mpq_class q = 1 - y * t;
  if (level == 0) return y / q;
  if (level == 1) return 1 / (q * q);
  return 2 * t / (q * q * q);
}

// Its Taylor polynomial of the given degree: the coefficient of t^k is
// (k+1)k...(k+2-level) y^(k+1-level).
mpq_class polynomial(int level, const mpq_class& y, int degree, const mpq_class& t) {
  mpq_class sum = 0, power = 1;
  for (int k = 0; k <= degree; ++k, power *= t) {
    if (k + 1 - level < 0) continue;
    mpq_class c = 1;
    for (int f = 0; f < level; ++f) c *= k + 1 - f;
    for (int e = 0; e < k + 1 - level; ++e) c *= y;
    sum += c * power;
  }
  return sum;
}

std::vector<std::shared_ptr<NormType>> norms() {
  return {std::make_shared<MaxLNorm<IVector, IMatrix>>(), std::make_shared<SumLNorm<IVector, IMatrix>>(),
          std::make_shared<EuclLNorm<IVector, IMatrix>>()};
}

}  // namespace

TEST(CnTaylorRankTwo, SecondOrderStepEnclosesTheFlowAndItsDerivatives) {
  const CnTaylor t("1", order, Interval(h.get_d()));
  for (const auto& norm : norms()) {
    int found = 0;
    const IVector Z = t.findEnclosure(box, &found);
    const IMatrix J = t.derivativeEnclosure(Z, *norm);
    C2Coeff Henc(1);
    t.secondDerivativeEnclosure(Z, J, *norm, Henc);
    IVector Rv;
    IMatrix Rm;
    C2Coeff Rh(1);
    t.secondOrderRemainders(Z, J, Henc, Rv, Rm, Rh);
    // Second derivatives of 5 at time 0 stay in the level-2 nodes: the
    // image must not start from them.
    C2Coeff five(1);
    five(0, 0, 0) = Interval(5.0);
    IVector unusedRv;
    IMatrix unusedRm;
    C2Coeff unusedRh(1);
    t.secondOrderRemainders(Z, J, five, unusedRv, unusedRm, unusedRh);
    const IVector image = t.imageAt(box);
    IMatrix D;
    C2Coeff H(1);
    t.secondOrderImage(box, D, H);
    for (const mpq_class& y : corners) {
      EXPECT_TRUE(contains(image[0], polynomial(0, y, order, h)));
      EXPECT_TRUE(contains(D[0][0], polynomial(1, y, order, h)));
      EXPECT_TRUE(contains(H(0, 0, 0), polynomial(2, y, order, h)));
      EXPECT_TRUE(contains(image[0] + Rv[0], flow(0, y, h)));
      EXPECT_TRUE(contains(D[0][0] + Rm[0][0], flow(1, y, h)));
      EXPECT_TRUE(contains(H(0, 0, 0) + Rh(0, 0, 0), flow(2, y, h)));
      for (const mpq_class& s : times) EXPECT_TRUE(contains(Henc(0, 0, 0), flow(2, y, s)));
    }
  }
}

TEST(CnTaylorRankTwo, JetsEncloseTheFlowAndItsDerivativesOverTheStep) {
  const CnTaylor t("1", order, Interval(h.get_d()));
  for (const auto& norm : norms()) {
    Jet E(1, 2), R(1, 2), P(1, 2);
    t.higherDerivativeEnclosure(box, E, *norm);
    t.higherOrderRemainders(box, *norm, R);
    // A composed jet with a second derivative of 3 stays in the nodes: the
    // polynomial's jet must start from zero at level 2.
    Jet A(1, 2), out(1, 2);
    A.m_elements[2] = Interval(3.0);
    t.evaluateDerivatives(A, A, out);
    t(box, P);
    for (const mpq_class& y : corners) {
      for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        for (const mpq_class& s : times) EXPECT_TRUE(contains(E.m_elements[level], flow(level, y, s)));
        EXPECT_TRUE(contains(P.m_elements[level], polynomial(level, y, order, h)));
        EXPECT_TRUE(contains(P.m_elements[level] + R.m_elements[level], flow(level, y, h)));
      }
    }
  }
}

// A step back in time from negative starts, where the flow moves away
// from 0 and its derivatives grow: the enclosures over the step rest on the
// logarithmic norm of -Df.
TEST(CnTaylorRankTwo, BackwardStepEnclosesTheDerivativesOverTheStep) {
  const mpq_class back(-1, 16);
  const CnTaylor t("1", order, Interval(back.get_d()));
  const IVector start(Interval(-0.515625, -0.5), Interval(0.0), Interval(0.0));
  const std::vector<mpq_class> ys{mpq_class(-33, 64), mpq_class(-1, 2)};
  const std::vector<mpq_class> steps{mpq_class(0), back / 3, back / 2, back};
  for (const auto& norm : norms()) {
    SCOPED_TRACE(norm->label());
    int found = 0;
    const IVector Z = t.findEnclosure(start, &found);
    const IMatrix J = t.derivativeEnclosure(Z, *norm);
    C2Coeff H(1);
    t.secondDerivativeEnclosure(Z, J, *norm, H);
    Jet E(1, 2);
    t.higherDerivativeEnclosure(start, E, *norm);
    for (const mpq_class& y : ys) {
      for (const mpq_class& s : steps) {
        EXPECT_TRUE(contains(Z[0], flow(0, y, s)));
        EXPECT_TRUE(contains(J[0][0], flow(1, y, s)));
        EXPECT_TRUE(contains(H(0, 0, 0), flow(2, y, s)));
        for (int level = 0; level <= 2; ++level) EXPECT_TRUE(contains(E.m_elements[level], flow(level, y, s))) << level;
      }
    }
  }
}

// No inhomogeneous term without first derivatives; and a vanishing
// logarithmic norm gives the bound c h.
TEST(CnTaylorRankTwo, GrowthBoundCasesOfTheSecondDerivativeEnclosure) {
  const CnTaylor t("1", order, Interval(h.get_d()));
  const MaxLNorm<IVector, IMatrix> norm;
  C2Coeff H(1);
  t.secondDerivativeEnclosure(box, IMatrix(), norm, H);
  EXPECT_EQ(H(0, 0, 0).left(), 0.0);
  EXPECT_EQ(H(0, 0, 0).right(), 0.0);
  // At x = 0, Df = 0 and D^2 f = 2: with J = 1, c = 2 and H = [-2h, 2h].
  t.secondDerivativeEnclosure(IVector(), IMatrix::unitMatrix(1), norm, H);
  EXPECT_EQ(H(0, 0, 0).left(), -0.125);
  EXPECT_EQ(H(0, 0, 0).right(), 0.125);
}

// Jets of rank 2 in one dimension: (f o g)'' = f''(g')^2 + f' g'', whose
// first term is the composition part.
TEST(CnTaylorRankTwo, CompositionOfSecondOrderJets) {
  const CnTaylor t("1", order, Interval(h.get_d()));
  Jet A(1, 2), B(1, 2), out(1, 2), part(1, 2);
  const double a[3] = {0.25, 3.0, -0.5}, b[3] = {1.5, -2.0, 0.75};
  for (int e = 0; e < 3; ++e) {
    A.m_elements[e] = Interval(a[e]);
    B.m_elements[e] = Interval(b[e]);
  }
  part.m_elements[0] = part.m_elements[1] = Interval(9.0);
  t.evaluateDerivatives(A, B, out);
  t.composeDerivatives(A, B, part);
  EXPECT_TRUE(contains(out.m_elements[0], mpq_class(b[0])));
  EXPECT_TRUE(contains(out.m_elements[1], mpq_class(b[1]) * a[1]));
  EXPECT_TRUE(contains(out.m_elements[2], mpq_class(b[2]) * a[1] * a[1] + mpq_class(b[1]) * a[2]));
  EXPECT_TRUE(contains(part.m_elements[2], mpq_class(b[2]) * a[1] * a[1]));
  EXPECT_EQ(part.m_elements[0].left(), 9.0);
  EXPECT_EQ(part.m_elements[1].left(), 9.0);
  // Again, with the values of the last call still in the nodes.
  t.composeDerivatives(B, A, part);
  EXPECT_TRUE(contains(part.m_elements[2], mpq_class(a[2]) * b[1] * b[1]));
  t.evaluateDerivatives(B, A, out);
  EXPECT_TRUE(contains(out.m_elements[2], mpq_class(a[2]) * b[1] * b[1] + mpq_class(a[1]) * b[2]));
}
