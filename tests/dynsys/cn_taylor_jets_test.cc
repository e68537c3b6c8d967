// The second-order operations and the operations on jets of the C^n
// integrator over the formula maps, whose rank is 1.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cn_series_oracle.h"
#include "dynsys/cn_taylor.h"
#include "formulas/c2_coeff.h"
#include "formulas/cn_coeff.h"
#include "formulas/cn_map.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"
#include "rational_oracle.h"

using rigo::Interval;
using rigo::map::C2Coeff;
using rigo::map::Multipointer;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using CnTaylor = rigo::dynsys::CnTaylor<rigo::map::CnMap<IMatrix, 1>>;
using Jet = rigo::map::CnCoeff<Interval>;
using dynsys_oracle::contains;

namespace {

// The text of the map's own refusal. The tests compare whole messages, so a refusal raised by some
// other check would not pass for this one.
const char* const incompatible =
    "CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap";

// The box mixes components of positive width with a point. All end points, and the step 1/128
// below, are exact doubles, so no rounding enters through the input.
const IVector x0(Interval(0.5, 0.515625), Interval(-0.25), Interval(0.0, 0.03125));
const Interval h(0.0078125);

// Only std::runtime_error is turned into text; an exception of another type leaves the helper and
// fails the test. A call that returns normally gives "no error", which matches none of the
// expected messages.
template <typename Call>
std::string message(Call&& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// Equality of both end points, not mere overlap: it holds only if the two paths compared arrive at
// the same rounded bounds.
void expectSame(const Interval& a, const Interval& b) {
  EXPECT_EQ(a.left(), b.left());
  EXPECT_EQ(a.right(), b.right());
}

// Component i of the jet, differentiated by the variables listed in beta: {} is the value and {j}
// the first derivative by variable j. The reference points into u, so tests also use it to fill a
// jet.
Interval& entry(Jet& u, int i, std::initializer_list<int> beta) {
  std::vector<int> v(beta);
  return u.m_elements[u.position(i, Multipointer(static_cast<int>(v.size()), v.data()))];
}

// Every entry 7: shows what an operation wrote and what it left.
void mark(Jet& u) {
  for (int e = 0; e < u.size(); ++e) u.m_elements[e] = Interval(7.0);
}
bool marked(const Jet& u) {
  // Both ends must still be 7, so a change that only widens an entry is noticed too.
  for (int e = 0; e < u.size(); ++e) {
    if (u.m_elements[e].left() != 7.0 || u.m_elements[e].right() != 7.0) return false;
  }
  return true;
}

}  // namespace

TEST(CnTaylorSecondOrder, RankOneMapIsRefusedBeforeAnyOutputIsWritten) {
  // Order 0 has no coefficients beyond the start and order 3 has some; the refusal must be the
  // same for both.
  for (int order : {0, 3}) {
    SCOPED_TRACE(order);
    const CnTaylor t(cnoracle::vanderpolText, order, h);
    IMatrix D, J;
    D = Interval(7.0);
    C2Coeff H(3), Rh(3);
    // Only the first entry of each second-order container gets the mark, and only that entry is
    // looked at afterwards.
    H.m_elements[0] = Rh.m_elements[0] = Interval(7.0);
    IVector Rv(Interval(7.0), Interval(7.0), Interval(7.0));
    IMatrix Rm = D;
    // H is an output of this call and the next and an input of the third, so the single check of H
    // after the three calls covers them together.
    EXPECT_EQ(message([&] { t.secondOrderImage(x0, D, H); }), incompatible);
    EXPECT_EQ(message([&] { t.secondDerivativeEnclosure(x0, J, MaxLNorm<IVector, IMatrix>(), H); }), incompatible);
    EXPECT_EQ(message([&] { t.secondOrderRemainders(x0, J, H, Rv, Rm, Rh); }), incompatible);
    expectSame(D[1][2], Interval(7.0));
    expectSame(H.m_elements[0], Interval(7.0));
    expectSame(Rh.m_elements[0], Interval(7.0));
    expectSame(Rv[0], Interval(7.0));
    expectSame(Rm[0][0], Interval(7.0));
  }
}

// Jets of rank 0 and 1 are the value and derivative of the first-order
// operations, entry by entry.
TEST(CnTaylorJets, JetsOfRankZeroAndOneAreTheFirstOrderResults) {
  const CnTaylor t(cnoracle::vanderpolText, 3, h);
  const MaxLNorm<IVector, IMatrix> norm;

  Jet P0(3, 0), P1(3, 1);
  // Stale sevens in P1 would show up in the comparison below if operator() added to old entries or
  // skipped some.
  mark(P1);
  t(x0, P0);
  t(x0, P1);
  const IVector image = t.imageAt(x0);
  const IMatrix D = t.derivativeOver(x0);
  for (int i = 0; i < 3; ++i) {
    expectSame(entry(P0, i, {}), image[i]);
    expectSame(entry(P1, i, {}), image[i]);
    for (int j = 0; j < 3; ++j) expectSame(entry(P1, i, {j}), D[i][j]);
  }

  int found = 0;
  // Z and J are computed here step by step, while the jet operations take x0 and must arrive at
  // the same enclosures themselves.
  const IVector Z = t.findEnclosure(x0, &found);
  const IMatrix J = t.derivativeEnclosure(Z, norm);
  Jet E0(3, 0), E1(3, 1);
  t.higherDerivativeEnclosure(x0, E0, norm);
  t.higherDerivativeEnclosure(x0, E1, norm);
  IVector Rv;
  IMatrix Rm;
  t.firstOrderRemainders(Z, J, Rv, Rm);
  // The rank-0 remainder is compared with remainderOver and the rank-1 remainder with
  // firstOrderRemainders: the values of the two need not agree to the last bit.
  const IVector R = t.remainderOver(x0);
  Jet R0(3, 0), R1(3, 1);
  t.higherOrderRemainders(x0, norm, R0);
  t.higherOrderRemainders(x0, norm, R1);
  for (int i = 0; i < 3; ++i) {
    expectSame(entry(E0, i, {}), Z[i]);
    expectSame(entry(E1, i, {}), Z[i]);
    expectSame(entry(R0, i, {}), R[i]);
    expectSame(entry(R1, i, {}), Rv[i]);
    for (int j = 0; j < 3; ++j) {
      expectSame(entry(E1, i, {j}), J[i][j]);
      expectSame(entry(R1, i, {j}), Rm[i][j]);
    }
  }
}

// The composition of jets of rank 1: f o g has value B's and first
// derivatives B1 A1, exactly for the identity as inner jet.
TEST(CnTaylorJets, EvaluatedCompositionIsTheChainRuleOfFirstDerivatives) {
  const CnTaylor t(cnoracle::quadraticText, 2, h);
  Jet A(3, 1), B(3, 1), out(3, 1);
  for (int i = 0; i < 3; ++i) {
    // The inner values 0, 0.25 and 0.5 must leave no trace: with the identity as first
    // derivatives, out has to equal B, values included.
    entry(A, i, {}) = Interval(0.25 * i);
    entry(B, i, {}) = Interval(1.0 + i);
    for (int j = 0; j < 3; ++j) {
      entry(A, i, {j}) = Interval(i == j ? 1.0 : 0.0);
      entry(B, i, {j}) = Interval(0.1 * (3 * i + j) - 0.4);
    }
  }
  t.evaluateDerivatives(A, B, out);
  for (int e = 0; e < out.size(); ++e) expectSame(out.m_elements[e], B.m_elements[e]);

  mpq_class a[3][3], b[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // A1 is not symmetric, so the order of the factors matters: the entry (0,0) of B1 A1 is
      // about -0.4625, while A1 B1 would give about -0.1125.
      entry(A, i, {j}) = Interval(0.5 * i - 0.25 * j + 0.125);
      a[i][j] = mpq_class(entry(A, i, {j}).left());
      // The rationals are read back from the stored doubles. Multiples of 0.1 are not exact in
      // binary, so fractions typed in by hand would be other numbers than the ones the integrator
      // sees.
      b[i][j] = mpq_class(entry(B, i, {j}).left());
    }
  }
  t.evaluateDerivatives(A, B, out);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      mpq_class exact = 0;
      for (int p = 0; p < 3; ++p) exact += b[i][p] * a[p][j];
      EXPECT_TRUE(contains(entry(out, i, {j}), exact)) << i << j;
    }
  }

  // Below level 2 the composition part has nothing to write.
  Jet low(3, 1);
  mark(low);
  t.composeDerivatives(A, B, low);
  EXPECT_TRUE(marked(low));
  Jet none(3, 0);
  mark(none);
  t.composeDerivatives(A, B, none);
  EXPECT_TRUE(marked(none));
}

TEST(CnTaylorJets, RanksAboveOneAndForeignDimensionsAreRefused) {
  const CnTaylor t(cnoracle::vanderpolText, 3, h);
  const MaxLNorm<IVector, IMatrix> norm;
  // rank2 breaks only the rank limit, flat only the dimension, flatRank2 both; ok breaks neither
  // and fills the remaining argument places.
  Jet rank2(3, 2), flat(2, 1), flatRank2(2, 2), ok(3, 1);
  mark(rank2);
  EXPECT_EQ(message([&] { t(x0, rank2); }), "BasicCnTaylor::operator(CnCoeffType&) - requested rank to large");
  // With both faults present the dimension message appears, so operator() tests the dimension
  // before the rank.
  EXPECT_EQ(message([&] { t(x0, flatRank2); }), "BasicCnTaylor::operator(CnCoeffType&) - incompatible dimensions");

  // The enclosure operations stop at the map's refusal, after the
  // a-priori enclosure and the logarithmic norm, with out untouched.
  EXPECT_EQ(t.m_logNormBound, 0.0);
  EXPECT_EQ(message([&] { t.higherDerivativeEnclosure(x0, rank2, norm); }), incompatible);
  // The bound was 0 before the call above, so a nonzero value shows that the logarithmic norm was
  // computed before the map refused. The check for 0 has to come ahead of the first enclosure
  // call, since t keeps the bound between calls.
  EXPECT_NE(t.m_logNormBound, 0.0);
  EXPECT_EQ(message([&] { t.higherOrderRemainders(x0, norm, rank2); }), incompatible);
  EXPECT_TRUE(marked(rank2));
  // Unlike an excessive rank, a wrong dimension is reported by the operation itself, under its own
  // name.
  EXPECT_EQ(message([&] { t.higherDerivativeEnclosure(x0, flat, norm); }),
            "CnTaylor::higherDerivativeEnclosure - incompatible dimensions");
  EXPECT_EQ(message([&] { t.higherOrderRemainders(x0, norm, flat); }),
            "CnTaylor::higherOrderRemainders - incompatible dimensions");

  // The unsuitable jet moves through the argument places in these four calls: output, inner,
  // outer, output.
  EXPECT_EQ(message([&] { t.evaluateDerivatives(ok, ok, rank2); }),
            "CnTaylor::evaluateDerivatives - requested rank to large");
  EXPECT_EQ(message([&] { t.evaluateDerivatives(flat, ok, ok); }),
            "CnTaylor::evaluateDerivatives - incompatible dimensions");
  EXPECT_EQ(message([&] { t.composeDerivatives(ok, rank2, ok); }),
            "CnTaylor::composeDerivatives - requested rank to large");
  EXPECT_EQ(message([&] { t.composeDerivatives(ok, ok, flat); }),
            "CnTaylor::composeDerivatives - incompatible dimensions");
  // This also covers evaluateDerivatives, which was given rank2 as its output.
  EXPECT_TRUE(marked(rank2));
}
