/*
 * Checks the first-order operations of the C^n integrator over a rank-1 map in two ways: its
 * results must meet those of Taylor, and they must contain rational values from the series oracle.
 * Polynomial parts are held against a Solution of the integrator's order, whole steps against
 * FlowSeries. The calls build on one another: findEnclosure gives Z, derivativeEnclosure turns Z
 * into J, and firstOrderRemainders takes both. Further tests pin down limiting cases such as order
 * 0, zero and negative steps, unused components and blow-up, then the interfaces, the release of
 * nodes and construction from a map.
 */
#include "dynsys/cn_taylor.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cn_series_oracle.h"
#include "dynsys/dynsys.h"
#include "dynsys/taylor.h"
#include "flow_oracle.h"
#include "formulas/cn_map.h"
#include "formulas/map.h"
#include "numerics/intervals/interval.h"
#include "numerics/intervals/interval_exp.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"
#include "rational_oracle.h"

using rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using CnTaylor = rigo::dynsys::CnTaylor<rigo::map::CnMap<IMatrix, 1>>;
using Taylor = rigo::dynsys::Taylor<rigo::map::Map<IMatrix>>;
using NormType = Norm<IVector, IMatrix>;
using dynsys_oracle::contains;
using cnoracle::QVec;

namespace {

// Closed intervals that share at least a point; [1,2] and [2,3] meet at 2. Two enclosures of the
// same value must meet, but meeting does not show that either is right, which is why containment
// is tested separately.
bool meet(const Interval& a, const Interval& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// The corners and the centre of a box, as rationals.
std::vector<QVec> samples(const IVector& box) {
  std::vector<QVec> points;
  // Bit i of corner picks the right end of component i: corner 5, binary 101, takes the right ends
  // of components 0 and 2 and the left end of component 1. For a point box the corners coincide
  // and the checks merely repeat.
  for (int corner = 0; corner < 8; ++corner) {
    QVec q;
    for (int i = 0; i < 3; ++i) q[i] = mpq_class((corner >> i) & 1 ? box[i].right() : box[i].left());
    points.push_back(q);
  }
  QVec centre;
  // Halving the sum in rationals gives the exact midpoint, with no rounding that could move it.
  for (int i = 0; i < 3; ++i) centre[i] = (mpq_class(box[i].left()) + mpq_class(box[i].right())) / 2;
  points.push_back(centre);
  return points;
}

// One system in two forms: text is parsed by the integrators and field drives the oracle, so both
// must describe the same equations or the containment checks lose their meaning.
struct FieldCase {
  const char* name;
  const char* text;
  cnoracle::Field field;
  int order;
  // A power of two in every case, so the conversion to double is exact and the integrators and the
  // oracle take the same step.
  mpq_class h;
  IVector box;
  // Shared ownership, because the cases are copied out of an initializer list into the vector and
  // the norm is used through its base class.
  std::shared_ptr<NormType> norm;
};

// The cases vary the order from 2 to 6, use three norms, and set points against boxes. The steps
// stay at or below 1/8, the range for which FlowSeries states its truncation error; a case with a
// longer step would need that bound looked at again.
std::vector<FieldCase> fieldCases() {
  const IVector vdpPoint(Interval(0.5), Interval(-0.25), Interval(0.015625));
  const IVector vdpBox(Interval(0.5, 0.515625), Interval(-0.25, -0.234375), Interval(0.0, 0.03125));
  const IVector rotBox(Interval(1.0, 1.125), Interval(-0.5, -0.25), Interval(2.0, 2.0));
  return {
      {"Van der Pol at a point", cnoracle::vanderpolText, cnoracle::vanderpol(), 3, mpq_class(1, 128), vdpPoint,
       std::make_shared<MaxLNorm<IVector, IMatrix>>()},
      {"Van der Pol over a box", cnoracle::vanderpolText, cnoracle::vanderpol(), 3, mpq_class(1, 128), vdpBox,
       std::make_shared<SumLNorm<IVector, IMatrix>>()},
      {"Van der Pol, order 6", cnoracle::vanderpolText, cnoracle::vanderpol(), 6, mpq_class(1, 64), vdpBox,
       std::make_shared<EuclLNorm<IVector, IMatrix>>()},
      {"rotation over a box", cnoracle::rotationText, cnoracle::rotation(), 5, mpq_class(1, 8), rotBox,
       std::make_shared<EuclLNorm<IVector, IMatrix>>()},
      {"rotation, max norm", cnoracle::rotationText, cnoracle::rotation(), 2, mpq_class(1, 8), rotBox,
       std::make_shared<MaxLNorm<IVector, IMatrix>>()},
  };
}

}  // namespace

// Every first-order operation of the C^n integrator meets the same
// operation of Taylor, and contains the exact polynomial part or the
// exact flow at the corners and the centre of the set.
TEST(CnTaylorFirstOrder, AgreesWithTaylorAndEnclosesTheFlow) {
  for (const FieldCase& c : fieldCases()) {
    SCOPED_TRACE(c.name);
    const Interval h(c.h.get_d());
    const CnTaylor cn(c.text, c.order, h);
    const Taylor tl(c.text, c.order, h);
    const NormType& norm = *c.norm;

    const IVector image = cn.imageAt(c.box), image2 = tl.imageAt(c.box);
    const IMatrix D = cn.derivativeOver(c.box), D2 = tl.derivativeOver(c.box);
    const IVector R = cn.remainderOver(c.box), R2 = tl.remainderOver(c.box);
    // Starting from -1 shows that the 1 expected below was written by the call.
    int found = -1, found2 = -1;
    const IVector Z = cn.findEnclosure(c.box, &found), Z2 = tl.findEnclosure(c.box, &found2);
    EXPECT_EQ(found, 1);
    // Each integrator continues with its own Z and J, so a difference in an early step is carried
    // into the later comparisons.
    const IMatrix J = cn.derivativeEnclosure(Z, norm), J2 = tl.derivativeEnclosure(Z2, norm);
    // For a positive step the stored bound is the upper end of the logarithmic norm of Df over Z.
    // It is compared here, directly after the call that computes it.
    EXPECT_EQ(cn.m_logNormBound, norm.matrixNorm(cn.vectorField()[Z]).right());
    IVector Rv, Rv2;
    IMatrix Rm, Rm2;
    cn.firstOrderRemainders(Z, J, Rv, Rm);
    tl.firstOrderRemainders(Z2, J2, Rv2, Rm2);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(meet(image[i], image2[i])) << i;
      EXPECT_TRUE(meet(R[i], R2[i])) << i;
      EXPECT_TRUE(meet(Z[i], Z2[i])) << i;
      EXPECT_TRUE(meet(Rv[i], Rv2[i])) << i;
      for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(meet(D[i][j], D2[i][j])) << i << j;
        EXPECT_TRUE(meet(J[i][j], J2[i][j])) << i << j;
        EXPECT_TRUE(meet(Rm[i][j], Rm2[i][j])) << i << j;
      }
    }

    for (const QVec& y : samples(c.box)) {
      // Truncated at the integrator's own order, this is the very polynomial that image and D
      // enclose; the degree-24 series below stands for the flow itself.
      const cnoracle::Solution s(c.field, y, cnoracle::identity(), c.order);
      const cnoracle::FlowSeries series(c.field, y);
      const cnoracle::FlowSeries::At flow = series.at(c.h);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(contains(image[i], cnoracle::polynomial(s.x[i], c.order, c.h))) << i;
        // The polynomial part alone need not contain the flow; only the sum with the remainder
        // must. R and Rv come from different operations, so each is added and tested on its own.
        EXPECT_TRUE(contains(image[i] + R[i], flow.x[i])) << i;
        EXPECT_TRUE(contains(image[i] + Rv[i], flow.x[i])) << i;
        for (int j = 0; j < 3; ++j) {
          EXPECT_TRUE(contains(D[i][j], cnoracle::polynomial(s.V[i][j], c.order, c.h))) << i << j;
          EXPECT_TRUE(contains(D[i][j] + Rm[i][j], flow.D[i][j])) << i << j;
        }
      }
      // Z and J hold the flow and its derivative over the whole step.
      for (const mpq_class& t : {mpq_class(0), mpq_class(c.h / 3), mpq_class(c.h / 2), c.h}) {
        // At t = 0 the derivative is the identity, so J must contain it as well as the later
        // values. The time h/3 is no double but is exact as a rational.
        const cnoracle::FlowSeries::At at = series.at(t);
        for (int i = 0; i < 3; ++i) {
          EXPECT_TRUE(contains(Z[i], at.x[i])) << i;
          for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(J[i][j], at.D[i][j])) << i << j;
        }
      }
    }
  }
}

// At order 0 the polynomial is the start value alone: the image must be x to the last bit and D
// the identity, and the whole motion goes into the remainder.
TEST(CnTaylorFirstOrder, OrderZeroGivesTheIdentityPolynomialAndAFirstOrderRemainder) {
  const Interval h(0.0078125);
  const CnTaylor t(cnoracle::vanderpolText, 0, h);
  const IVector x(Interval(0.5, 0.625), Interval(-0.25), Interval(0.0));
  const IVector y = t.imageAt(x);
  const IMatrix D = t.derivativeOver(x);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(y[i].left(), x[i].left());
    EXPECT_EQ(y[i].right(), x[i].right());
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(D[i][j].left(), i == j ? 1.0 : 0.0);
      EXPECT_EQ(D[i][j].right(), i == j ? 1.0 : 0.0);
    }
  }
  int found = 0;
  const IVector Z = t.findEnclosure(x, &found);
  // The remainder of order 1 is f over the enclosure Z, times h. Z has to be the enclosure of the
  // step and not x, because the derivative is needed at an unknown time within the step. End
  // points are compared exactly, so the expression must round as remainderOver does.
  const IVector expected = t.vectorField()(Z, 0) * h;
  const IVector R = t.remainderOver(x);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(R[i].left(), expected[i].left());
    EXPECT_EQ(R[i].right(), expected[i].right());
  }
}

// With h = 0 nothing moves, so the enclosure must be the set itself without any widening and the
// remainder exactly [0,0].
TEST(CnTaylorFirstOrder, ZeroStepKeepsTheSet) {
  const CnTaylor t(cnoracle::vanderpolText, 3, Interval(0.0));
  const IVector x(Interval(0.5, 0.625), Interval(-0.25), Interval(1.0, 2.0));
  int found = 0;
  const IVector Z = t.findEnclosure(x, &found);
  const IVector y = t.imageAt(x);
  const IVector R = t.remainderOver(x);
  EXPECT_EQ(found, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Z[i].left(), x[i].left());
    EXPECT_EQ(Z[i].right(), x[i].right());
    EXPECT_EQ(y[i].left(), x[i].left());
    EXPECT_EQ(y[i].right(), x[i].right());
    EXPECT_EQ(R[i].left(), 0.0);
    EXPECT_EQ(R[i].right(), 0.0);
  }
}

// A negative logarithmic norm: no entry exceeds exp's bound at 0, and the
// intersection never empties; with h >= 0 the diagonal holds 1.
TEST(CnTaylorFirstOrder, DerivativeEnclosureStaysWithinTheExponentialBound) {
  // Df is the constant diag(-1, -2, -1), whatever box Z turns out to be.
  const CnTaylor t("var:x,y,z;fun:-x,-2*y,-z;", 3, Interval(0.25));
  const IVector x(Interval(1.0, 1.5), Interval(-1.0), Interval(0.0, 0.5));
  int found = 0;
  const IVector Z = t.findEnclosure(x, &found);
  const IMatrix J = t.derivativeEnclosure(Z, MaxLNorm<IVector, IMatrix>());
  // In the maximum norm the logarithmic norm of this diagonal matrix is its largest entry, max(-1,
  // -2, -1) = -1, met here without rounding.
  EXPECT_EQ(t.m_logNormBound, -1.0);
  // The upper end of the interval exponential is used instead of 1, since outward rounding may
  // place it slightly above.
  const double bound = exp(Interval(0.0)).right();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_LE(J[i][j].left(), J[i][j].right());
      EXPECT_GE(J[i][j].left(), -bound);
      EXPECT_LE(J[i][j].right(), bound);
      // The derivative of the flow at t = 0, a time that belongs to the step.
      const double exact = i == j ? 1.0 : 0.0;
      EXPECT_TRUE(J[i][j].left() <= exact && exact <= J[i][j].right()) << i << j;
    }
  }
}

// A step back in time, h < 0: x' = x, y' = -y, z' = 0 has the derivative
// diag(e^t, e^-t, 1) at the times t of [h, 0], where the norm of D grows
// with the logarithmic norm of -Df, not of Df. Both integrators.
TEST(CnTaylorFirstOrder, BackwardStepEnclosesTheDerivativeOfTheFlow) {
  using flowtest::Real;
  const char* const text = "var:x,y,z;fun:x,-y,0;";
  const double h = -0.0625;
  const CnTaylor cn(text, 3, Interval(h));
  const Taylor taylor(text, 3, Interval(h));
  // The field is linear, so the exact derivative does not depend on the point and no sampling of
  // this box is needed.
  const IVector x(Interval(1.0, 1.25), Interval(-0.5, 0.5), Interval(2.0));
  const std::shared_ptr<NormType> norms[] = {std::make_shared<MaxLNorm<IVector, IMatrix>>(),
                                             std::make_shared<SumLNorm<IVector, IMatrix>>(),
                                             std::make_shared<EuclLNorm<IVector, IMatrix>>()};
  for (const auto& norm : norms) {
    // The casts give both integrators the common type that the list needs; the calls then go
    // through the C1DynSys interface.
    for (const rigo::dynsys::C1DynSys<IMatrix>* t : {static_cast<const rigo::dynsys::C1DynSys<IMatrix>*>(&cn),
                                                     static_cast<const rigo::dynsys::C1DynSys<IMatrix>*>(&taylor)}) {
      SCOPED_TRACE(norm->label() + (t == &cn ? "CnTaylor" : "Taylor"));
      int found = 0;
      const IMatrix J = t->derivativeEnclosure(t->findEnclosure(x, &found), *norm);
      for (double s : {0.0, h / 2, h}) {
        // At s = h = -1/16 the diagonal is about 0.939, 1.064 and 1: backwards in time it is the
        // second component whose derivative exceeds 1.
        const Real diagonal[3] = {exp(Real(s)), exp(Real(-s)), Real(1)};
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) EXPECT_TRUE(flowtest::contains(J[i][j], i == j ? diagonal[i] : Real(0))) << s;
        }
      }
    }
  }
}

// Two components: the third entries of the results are [0,0], and those of
// the output arguments of firstOrderRemainders are only scaled by h^N.
TEST(CnTaylorFirstOrder, FewerComponentsLeaveTheRestZeroOrScaled) {
  // The third component of x is 5 but the system has only two variables, so the 5 must not reach
  // the image.
  const CnTaylor t("var:x,y;fun:y,-x;", 2, Interval(0.5));
  const IVector x(Interval(1.0), Interval(0.0), Interval(5.0));
  const IVector y = t.imageAt(x);
  const IMatrix D = t.derivativeOver(x);
  const IVector R = t.remainderOver(x);
  EXPECT_EQ(y[2].left(), 0.0);
  EXPECT_EQ(y[2].right(), 0.0);
  EXPECT_EQ(R[2].right(), 0.0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(D[2][k].right(), 0.0);
    EXPECT_EQ(D[k][2].right(), 0.0);
  }
  // x(t) = (cos t, -sin t): the polynomial 1 - t^2/2 at t = 1/2.
  EXPECT_TRUE(contains(y[0], mpq_class(7, 8)));
  // The sine has no term in t^2, so the degree-2 polynomial of -sin t is just -t.
  EXPECT_TRUE(contains(y[1], mpq_class(-1, 2)));

  // Preset values make visible what happens to the entries outside the system: 8 here and 16 in
  // the matrix below.
  IVector Rv(Interval(8.0), Interval(8.0), Interval(8.0));
  IMatrix Rm;
  Rm = Interval(16.0);
  int found = 0;
  const IVector Z = t.findEnclosure(x, &found);
  // The unit matrix covers only the two components of the system.
  t.firstOrderRemainders(Z, IMatrix::unitMatrix(2), Rv, Rm);
  EXPECT_EQ(Rv[2].left(), 1.0);  // 8 * (1/2)^3
  for (int k = 0; k < 3; ++k) {
    // The power is order + 1 = 3, so 16 * (1/2)^3 = 2 in the third row and the third column.
    EXPECT_EQ(Rm[2][k].left(), 2.0);
    EXPECT_EQ(Rm[k][2].right(), 2.0);
  }
}

TEST(CnTaylorFirstOrder, BlowUpWithinTheStepFindsNoEnclosure) {
  // From x = 10 the solution is 10 / (1 - 10 t), which blows up at t = 1/10, well inside the step
  // of 1, so no bounded enclosure exists.
  const CnTaylor t("var:x,y,z;fun:x*x,0,0;", 3, Interval(1.0));
  int found = -1;
  // Caught by hand instead of with EXPECT_THROW, because the message, the set and the step held by
  // the exception are examined.
  try {
    t.findEnclosure(IVector(Interval(10.0), Interval(0.0), Interval(0.0)), &found);
    FAIL() << "no exception";
  } catch (const rigo::dynsys::TaylorException<IVector>& e) {
    const std::string text = e.what();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(text.rfind("CnTaylor error: cannot find enclosure guaranteeing bounds\n", 0), 0u) << text;
    EXPECT_NE(text.find("the set: "), std::string::npos);
    EXPECT_NE(text.find("time step: "), std::string::npos);
    EXPECT_EQ(e.set()[0].left(), 10.0);
    EXPECT_EQ(e.step().left(), 1.0);
  }
  // The flag is written even though the call ends in an exception: it was -1 before.
  EXPECT_EQ(found, 0);
  // The same start must also fail here, where no flag is passed, and the exception must be
  // catchable as std::runtime_error.
  EXPECT_THROW(t.remainderOver(IVector(Interval(10.0), Interval(0.0), Interval(0.0))), std::runtime_error);
}

// Each interface reaches the same operations; the kind name stays that of
// a cascade, and deleting through the base interface frees every node.
TEST(CnTaylorFirstOrder, ReachedThroughEveryInterface) {
  // Taken before the integrator exists and compared after the block, so nodes alive elsewhere do
  // not matter, only the difference.
  const long before = rigo::map::Node<Interval>::liveNodeCount();
  {
    // A plain pointer instead of a local object, since the delete below has to go through the
    // DynSys base.
    auto* t = new CnTaylor(std::string(cnoracle::vanderpolText), 3, Interval(0.0078125));
    const IVector x(Interval(0.5), Interval(-0.25), Interval(0.015625));
    rigo::dynsys::DynSys<IMatrix>& d = *t;
    rigo::dynsys::C1DynSys<IMatrix>& c1 = *t;
    rigo::dynsys::CnDynSys<IMatrix>& cn = *t;
    const IVector direct = t->imageAt(x);
    EXPECT_EQ(d.imageAt(x)[0].left(), direct[0].left());
    EXPECT_EQ(cn.imageAt(x)[1].right(), direct[1].right());
    int found = 0;
    EXPECT_EQ(c1.findEnclosure(x, &found)[0].right(), t->findEnclosure(x, &found)[0].right());
    EXPECT_EQ(d.kindName(), "cascade");
    // Through the core: the degree-4 polynomial, one degree above imageAt.
    const IVector core = (*t)(x);
    // The start and the step 1/128 are the rational forms of the doubles given to t. Degree 4
    // belongs to order 3 plus one; a Solution of degree 3 would lack the last term.
    const cnoracle::Solution s(cnoracle::vanderpol(), {mpq_class(1, 2), mpq_class(-1, 4), mpq_class(1, 64)},
                               cnoracle::identity(), 4);
    EXPECT_TRUE(contains(core[0], cnoracle::polynomial(s.x[0], 4, mpq_class(1, 128))));
    // Frees the object through the base reference; t and the other references dangle from here on
    // and must not be used.
    delete &d;
  }
  EXPECT_EQ(rigo::map::Node<Interval>::liveNodeCount(), before);
}

// The order given to the integrator decides, not that of the map it is built from: the map has
// order 9, the integrator 4.
TEST(CnTaylorFirstOrder, ConstructedFromAMapOfAnyOrder) {
  const rigo::map::CnMap<IMatrix, 1> f(cnoracle::rotationText, 9);
  const CnTaylor t(f, 4, Interval(0.125));
  // Coefficients 0 to 4 make five; keeping the map's order would give ten.
  EXPECT_EQ(t.numCoefficients(), 5);
  // No derivative enclosure has been computed yet, so the bound still has its initial value.
  EXPECT_EQ(t.m_logNormBound, 0.0);
  const IVector x(Interval(1.0), Interval(0.0), Interval(0.0));
  const IVector y = t.imageAt(x);
  const cnoracle::Solution s(cnoracle::rotation(), {1, 0, 0}, cnoracle::identity(), 4);
  // Degree 4 again, matching the integrator: from (1, 0, 0) these are the truncated series of cos
  // t, -sin t and 0 at t = 1/8.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(y[i], cnoracle::polynomial(s.x[i], 4, mpq_class(1, 8))));
}
