/*
 * Checks the Taylor one-step maps of three-dimensional vector fields against values known
 * independently: exact rationals for the polynomial part, and closed-form flows in Real for the
 * true solution. BasicTaylor is tested for the polynomial, its derivative and its stored
 * coefficients; Taylor adds the enclosure, the remainders and the derivative enclosure. The
 * central claim is that the image of a point plus the remainder over its box contains the exact
 * flow of that point. For derivatives the calls build on each other: findEnclosure gives Z,
 * derivativeEnclosure turns Z into a bound of the flow's derivative, and firstOrderRemainders
 * takes both. The helpers at the top supply sample points and the exact matrices.
 */
#include "dynsys/taylor.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow_oracle.h"
#include "formulas/map.h"
#include "interval_vectors.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"

namespace {

using flowtest::contains;
using flowtest::Real;
using rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using IMap = rigo::map::Map<IMatrix>;
using BasicTaylor = rigo::dynsys::BasicTaylor<IMap>;
using Taylor = rigo::dynsys::Taylor<IMap>;
using Q3 = std::array<mpq_class, 3>;
using Q33 = std::array<Q3, 3>;
using dynsys_test::point;

// The field is linear, so its derivative is the same matrix at each point and both the Taylor
// polynomial and the flow are matrices applied to the start point. That is what lets the tests
// compare with exact values.
const char* const rotation = "var:x,y,z;fun:y,-x,0;";

// The subtraction is rounded, so the result serves for coarse size limits and not for proofs of
// containment.
double width(const Interval& x) { return x.right() - x.left(); }

// The points of a box on a 3 by 3 by 3 grid (corners, edge and face
// centres, the centre).
std::vector<std::array<double, 3>> gridOf(const IVector& box) {
  // A degenerate coordinate yields the same value three times, so the list has 27 points in any
  // case, possibly with duplicates.
  std::vector<std::array<double, 3>> points;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      for (int c = 0; c < 3; ++c) {
        const int k[3] = {a, b, c};
        std::array<double, 3> p;
        for (int i = 0; i < 3; ++i) {
          const double l = box[i].left(), r = box[i].right();
          p[i] = k[i] == 0 ? l : k[i] == 2 ? r : (l + r) / 2;
          // A midpoint outside [l, r], as when l + r overflows to infinity, is replaced by the
          // left end, so that each point really belongs to the box.
          if (p[i] < l || p[i] > r) p[i] = l;
        }
        points.push_back(p);
      }
    }
  }
  return points;
}

// ---- the rotation x' = y, y' = -x, z' = 0, whose flow is exp(tA) --------

Q33 rotationMatrix() {
  // Row i holds the partial derivatives of component i: x' = y gives the 1 in row 0, column 1, and
  // y' = -x the -1 in row 1, column 0.
  Q33 a;
  for (auto& row : a) row.fill(0);
  a[0][1] = 1;
  a[1][0] = -1;
  return a;
}

Q33 product(const Q33& a, const Q33& b) {
  Q33 c;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      c[i][j] = 0;
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    }
  }
  return c;
}

// sum over k <= p of (hA)^k / k!: the derivative of the Taylor polynomial.
Q33 rotationPolynomial(const mpq_class& h, int p) {
  // Both start as the identity, the term for k = 0, so p = 0 returns the identity.
  Q33 sum, term;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) sum[i][j] = term[i][j] = i == j ? 1 : 0;
  }
  const Q33 a = rotationMatrix();
  for (int k = 1; k <= p; ++k) {
    // The term of degree k comes from the one before it by a factor A h / k, which avoids separate
    // powers and factorials. With h = 1/2 the entry [0][0] is 1, then 0, then -1/8, as in 1 -
    // h^2/2.
    term = product(term, a);
    for (auto& row : term) {
      for (auto& e : row) e = e * h / k;
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) sum[i][j] += term[i][j];
    }
  }
  return sum;
}

// exp(tA) = [[cos t, sin t, 0], [-sin t, cos t, 0], [0, 0, 1]].
std::array<std::array<Real, 3>, 3> rotationFlow(double t) {
  // Every entry is computed in Real, because sine and cosine have no exact rational value here.
  const Real c = cos(Real(t)), s = sin(Real(t));
  return {{{c, s, Real(0)}, {Real(0) - s, c, Real(0)}, {Real(0), Real(0), Real(1)}}};
}

// From (1, 0, 0) the solution is (cos t, -sin t, 0), so the coefficients are those of the two
// series. At h = 1/2 and order 3 the step gives x = 1 - 1/8 and y = -1/2 + (1/6)(1/8) = -1/2 +
// 1/48.
TEST(BasicTaylor, WorkedExampleOfTheRotation) {
  BasicTaylor t(rotation, 3, Interval(0.5, 0.5));
  const IVector v = t.stepValue(point(1, 0, 0));
  // The table is indexed by component and then by degree, the reverse of coefficients(), hence the
  // swapped indices in the loop below.
  const mpq_class expected[3][4] = {{1, 0, mpq_class(-1, 2), 0}, {0, -1, 0, mpq_class(1, 6)}, {0, 0, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(t.coefficients()[k][i], expected[i][k])) << k << "," << i;
  }
  const mpq_class value[3] = {1 - mpq_class(1, 8), mpq_class(-1, 2) + mpq_class(1, 48), 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(contains(v[i], value[i])) << i;
    EXPECT_LE(width(v[i]), 1e-15);
  }
}

// Plain doubles enclose nothing, so the comparison uses a tolerance. The derivative entry [0][1]
// is the sine polynomial h - h^3/6, which is 0.5 - 0.125/6.
TEST(BasicTaylor, DoubleFormComputesTheSamePolynomial) {
  using DMatrix = Matrix<double, 3, 3>;
  rigo::dynsys::BasicTaylor<rigo::map::Map<DMatrix>> t(rotation, 3, 0.5);
  const Vector<double, 3> v = t.stepValue(Vector<double, 3>(1.0, 0.0, 0.0));
  EXPECT_NEAR(v[0], 0.875, 1e-15);
  EXPECT_NEAR(v[1], -0.5 + 0.125 / 6, 1e-15);
  DMatrix d;
  t.stepValueAndDerivative(Vector<double, 3>(1.0, 0.0, 0.0), d);
  EXPECT_NEAR(d[0][1], 0.5 - 0.125 / 6, 1e-15);
}

// The step and the start point are exact in binary, so the rational oracle works on the same
// numbers. By linearity the expected value is the derivative matrix times the start point, and one
// matrix checks both results.
TEST(BasicTaylor, StepValueAndDerivativeContainTheExactPolynomial) {
  const double h = 0.25;
  for (int p : {1, 2, 5}) {
    BasicTaylor t(rotation, p, Interval(h, h));
    IMatrix d;
    const IVector x = point(0.75, -0.5, 2.0);
    const IVector v = t.stepValueAndDerivative(x, d);
    const Q33 exact = rotationPolynomial(mpq_class(h), p);
    const mpq_class x0[3] = {mpq_class(0.75), mpq_class(-0.5), mpq_class(2.0)};
    for (int i = 0; i < 3; ++i) {
      mpq_class vi = 0;
      for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(contains(d[i][j], exact[i][j])) << p << ": " << i << "," << j;
        vi += exact[i][j] * x0[j];
      }
      EXPECT_TRUE(contains(v[i], vi)) << p << ": " << i;
    }
  }
}

// The derivative step must come first, since it fills the field's derivative coefficients that
// computeMatrixCoeff multiplies with. It also writes M, so the marker 7 is stored only afterwards.
// Asking for coefficient 0 then fills M[0] and M[1] and must leave M[2] alone.
TEST(BasicTaylor, ComputeMatrixCoeffWritesOnlyTheRequestedCoefficients) {
  BasicTaylor t(rotation, 3, Interval(0.5, 0.5));
  IMatrix d;
  t.stepValueAndDerivative(point(1, 0, 0), d);  // J[0] = A
  IMatrix* M = t.matrixCoefficients();
  M[2] = Interval(7, 7);
  IMatrix m0;
  m0[0][0] = Interval(2, 2);
  m0[1][2] = Interval(3, 3);
  t.computeMatrixCoeff(0, m0);
  EXPECT_EQ(M[0][0][0].left(), 2);
  // A m0: row 0 of A picks row 1 of m0, row 1 picks minus row 0.
  EXPECT_EQ(M[1][0][2].left(), 3);
  EXPECT_EQ(M[1][1][0].right(), -2);
  EXPECT_EQ(M[1][2][2].right(), 0);
  for (const Interval& e : M[2]) EXPECT_EQ(e.left(), 7);
}

TEST(BasicTaylor, ComputeMatrixCoeffSkipsOnlyExactZeros) {
  // J[0] = A of the rotation, J[1..] = 0: M[i+1] = A M[i] / (i+1). Entries
  // with one zero end must count; the unbounded entry meets only zeros of A.
  BasicTaylor t(rotation, 3, Interval(0.5, 0.5));
  IMatrix d;
  t.stepValueAndDerivative(point(1, 0, 0), d);
  IMatrix m0;
  m0[0][0] = Interval(0, 1);
  m0[0][1] = Interval(-0.0, 2);
  m0[1][0] = Interval(-3, 0);
  m0[1][2] = Interval(0.5, 0.5);
  m0[2][1] = Interval(-INFINITY, INFINITY);
  t.computeMatrixCoeff(2, m0);
  const IMatrix* M = t.matrixCoefficients();
  // The ends of M[i] as rationals; rows of A m are (m row 1, -m row 0, 0).
  // Row 2 of m0 (the unbounded entry) never reaches the product.
  Q33 l = {Q3{0, 0, 0}, Q3{-3, 0, mpq_class(1, 2)}, Q3{0, 0, 0}};
  // l and h carry the lower and upper ends through the recurrence. Negation swaps them, -[l, h] =
  // [-h, -l], so the new lower ends of row 1 come from h and the upper ones from l: [0, 1] in row
  // 0 becomes [-1, 0] in row 1 of M[1].
  Q33 h = {Q3{1, 2, 0}, Q3{0, 0, mpq_class(1, 2)}, Q3{0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const Q33 nl = {l[1], Q3{-h[0][0], -h[0][1], -h[0][2]}, Q3{0, 0, 0}};
    const Q33 nh = {h[1], Q3{-l[0][0], -l[0][1], -l[0][2]}, Q3{0, 0, 0}};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        l[r][c] = nl[r][c] / (i + 1);
        h[r][c] = nh[r][c] / (i + 1);
        const Interval& e = M[i + 1][r][c];
        // This stops the test before an infinite or NaN end is converted to a rational, which GMP
        // cannot represent. Such an end would appear if a zero of A were multiplied with the
        // unbounded entry.
        ASSERT_TRUE(std::isfinite(e.left()) && std::isfinite(e.right())) << i << " " << r << "," << c;
        EXPECT_TRUE(contains(e, l[r][c], h[r][c])) << i << " " << r << "," << c;
        if (i < 2) {  // no division by 3 yet: the ends are exact
          EXPECT_EQ(mpq_class(e.left()), l[r][c]) << i << " " << r << "," << c;
          EXPECT_EQ(mpq_class(e.right()), h[r][c]) << i << " " << r << "," << c;
        }
      }
    }
  }
}

// With order 0 the polynomial is the start point alone. A derivative would need the matrix
// coefficients up to index -1, so it must be refused, and the same holds for derivativeOver of the
// full map.
TEST(BasicTaylor, OrderZero) {
  BasicTaylor t(rotation, 0, Interval(0.5, 0.5));
  const IVector x = point(1, 2, 3);
  const IVector v = t.stepValue(x);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].left(), x[i].left());
  IMatrix d;
  try {
    t.stepValueAndDerivative(x, d);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Taylor error: negative index -1 of Taylor coefficient in function computeMatrixCoeff");
  }
  Taylor map(rotation, 0, Interval(0.5, 0.5));
  EXPECT_THROW(map.derivativeOver(x), std::out_of_range);
}

// Both constructors and setOrder refuse the order. After the failed setOrder the object must be as
// before, with order 2 and a field holding order + 1 = 3 coefficients.
TEST(BasicTaylor, NegativeOrdersAreRefused) {
  EXPECT_THROW(BasicTaylor(rotation, -1, Interval(0.5)), std::out_of_range);
  EXPECT_THROW(BasicTaylor(IMap(rotation, 2), -1, Interval(0.5)), std::out_of_range);
  BasicTaylor t(rotation, 2, Interval(0.5));
  EXPECT_THROW(t.setOrder(-1), std::out_of_range);
  EXPECT_EQ(t.currentOrder(), 2);
  EXPECT_EQ(t.vectorField().m_taylorOrder, 3);
}

// Equal addresses show that the buffer was kept. Setting the same order or another field keeps it,
// and the new field takes the order of the stepper, not the one it was built with: 9 becomes 3,
// stored as 4 coefficients.
TEST(BasicTaylor, WorkspaceIsReplacedOnlyWhenItMustBe) {
  BasicTaylor t(rotation, 3, Interval(0.5));
  const IVector* before = t.coefficients();
  t.setOrder(3);
  EXPECT_EQ(t.coefficients(), before);
  t.setVectorField(IMap("var:x,y,z;fun:x,y,z;", 9));
  EXPECT_EQ(t.coefficients(), before);
  EXPECT_EQ(t.vectorField().m_taylorOrder, 4);
  t.setOrder(5);
  EXPECT_EQ(t.vectorField().m_taylorOrder, 6);
  // Seven coefficients now: the remainder of order 5 needs c[6].
  t.stepValue(point(1, 1, 1));
  // For x' = x from 1 the solution is e^t, whose coefficient of degree 5 is 1/5! = 1/120.
  EXPECT_TRUE(contains(t.coefficients()[5][0], mpq_class(1, 120)));

  t.setVectorField(IMap("var:x,y,z;fun:y,-x;", 1));
  EXPECT_EQ(t.vectorField().m_numComponents, 2);
  const IVector v = t.stepValue(point(1, 0, 5));
  EXPECT_EQ(v[2].left(), 5);  // the third coordinate is no longer moved
  EXPECT_EQ(v[2].right(), 5);
  // The order is still 5, although the new field was built with order 1: y = -(h - h^3/6 +
  // h^5/120) at h = 1/2, where the last term is 1/(32 * 120) = 1/3840.
  EXPECT_TRUE(contains(v[1], -(mpq_class(1, 2) - mpq_class(1, 48) + mpq_class(1, 3840))));
}

// The target c starts with another field, order and step, so the assignment has to replace all of
// them to give equal results. The self-assignment must leave it usable.
TEST(BasicTaylor, CopiesAndAssignmentsComputeAlike) {
  BasicTaylor a(rotation, 4, Interval(0.25));
  a.assignParameter("x", Interval(1));  // no parameter: changes nothing
  BasicTaylor b(a);
  BasicTaylor c("var:x,y,z;fun:x,x,x;", 1, Interval(1));
  c = a;
  c = c;
  const IVector x = point(0.5, 0.25, 1);
  const IVector va = a.stepValue(x), vb = b.stepValue(x), vc = c.stepValue(x);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(va[i].left(), vb[i].left());
    EXPECT_EQ(va[i].right(), vc[i].right());
  }
  EXPECT_EQ(c.currentOrder(), 4);
  EXPECT_EQ(c.stepSize().left(), 0.25);
  // With step 0 only the constant term is left, so the first coordinate stays 0.5 exactly.
  c.assignStep(Interval(0.0));
  EXPECT_EQ(c.stepValue(x)[0].right(), 0.5);
}

// With a = 0 the first coordinate does not move and stays 1. If the value did not reach the field,
// the result would differ: a = 1 would give 1 + 1 - 1/2 = 3/2.
TEST(BasicTaylor, ParametersReachTheField) {
  BasicTaylor t("var:x,y,z,a;fun:a*y,-x,0;", 2, Interval(1));
  t.assignParameter("a", Interval(0));
  const IVector v = t.stepValue(point(1, 1, 0));
  EXPECT_TRUE(contains(v[0], mpq_class(1)));
}

// ---- the one-step map against exact flows ---------------------------------

TEST(Taylor, RotationOverOneStepContainsTheExactFlow) {
  // The derivative is compared with the polynomial's matrix, not with the flow, because
  // derivativeOver leaves out the remainder. The flow is expected only in image plus remainder,
  // where the one remainder computed for the box must serve all its points.
  const double h = 0.125;
  Taylor t(rotation, 3, Interval(h, h));
  const IVector box(Interval(0.9, 1.1), Interval(-0.1, 0.1), Interval(0.2, 0.3));
  const IVector rem = t.remainderOver(box);
  const IMatrix d = t.derivativeOver(box);
  const Q33 poly = rotationPolynomial(mpq_class(h), 3);
  const auto flow = rotationFlow(h);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(d[i][j], poly[i][j]));
  }
  for (const auto& p : gridOf(box)) {
    const IVector image = t.imageAt(point(p[0], p[1], p[2]));
    for (int i = 0; i < 3; ++i) {
      mpq_class exactPoly = 0;
      Real exactFlow(0);
      for (int j = 0; j < 3; ++j) {
        exactPoly += poly[i][j] * mpq_class(p[j]);
        exactFlow = exactFlow + flow[i][j] * Real(p[j]);
      }
      EXPECT_TRUE(contains(image[i], exactPoly));
      EXPECT_TRUE(contains(image[i] + rem[i], exactFlow)) << i << ": " << exactFlow.text();
    }
  }
  // The remainder is of the size h^4 / 24 |x|, not a crude bound.
  EXPECT_LT(width(rem[0]), 1e-4);
  // The third component of the field is zero, so its remainder must be exactly zero and not merely
  // small.
  EXPECT_EQ(rem[2].left(), 0);
}

// The enclosure must hold for all times from 0 to h, not only at the end, so nine times are
// sampled. At k = 0 this demands that it contain the identity.
TEST(Taylor, RotationDerivativeEnclosureContainsExpTA) {
  const double h = 0.5;
  Taylor t(rotation, 4, Interval(h, h));
  const IVector box(Interval(-1, 1), Interval(0.5, 0.75), Interval(0, 0));
  int found = 0;
  const IVector Z = t.findEnclosure(box, &found);
  EXPECT_EQ(found, 1);
  MaxLNorm<IVector, IMatrix> logNorm;
  const IMatrix w = t.derivativeEnclosure(Z, logNorm);
  for (int k = 0; k <= 8; ++k) {
    const auto flow = rotationFlow(h * k / 8);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(w[i][j], flow[i][j])) << k << ": " << i << j;
    }
  }
}

// x' = x^2, y' = -y, z' = 1 - z: x(t) = x0 / (1 - x0 t), y = y0 e^-t,
// z = 1 + (z0 - 1) e^-t, and the derivatives 1 / (1 - x0 t)^2, e^-t, e^-t.
const char* const nonlinear = "var:x,y,z;fun:x*x,-y,1-z;";

// The formula needs 1 - x0 t > 0. In the test below x0 <= 0.625 and t <= 0.0625, so this is at
// least about 0.96, far from the blow-up at t = 1/x0.
std::array<Real, 3> nonlinearFlow(const std::array<double, 3>& p, double t) {
  const Real e = exp(Real(-t));
  return {Real(p[0]) / (Real(1) - Real(p[0]) * Real(t)), Real(p[1]) * e, Real(1) + (Real(p[2]) - Real(1)) * e};
}

// Only the diagonal is returned, since each equation contains just its own variable and the other
// derivatives are zero.
std::array<Real, 3> nonlinearDerivative(const std::array<double, 3>& p, double t) {
  const Real q = Real(1) - Real(p[0]) * Real(t);
  const Real e = exp(Real(-t));
  return {Real(1) / (q * q), e, e};
}

TEST(Taylor, NonlinearFlowIsEnclosedWithItsDerivative) {
  const double h = 0.0625;
  for (int p : {2, 3, 6}) {
    Taylor t(nonlinear, p, Interval(h, h));
    const IVector box(Interval(0.5, 0.625), Interval(-1, 1), Interval(0, 0.125));
    int found = 0;
    const IVector Z = t.findEnclosure(box, &found);
    // The calls below take Z as valid, so the test ends here if no enclosure was found.
    ASSERT_EQ(found, 1);
    const IVector rem = t.remainderOver(box);
    const IMatrix d = t.derivativeOver(box);
    EuclLNorm<IVector, IMatrix> logNorm;
    const IMatrix jenc = t.derivativeEnclosure(Z, logNorm);
    IVector rv;
    IMatrix rm;
    t.firstOrderRemainders(Z, jenc, rv, rm);
    for (int i = 0; i < 3; ++i) {
      // remainderOver gets the box and firstOrderRemainders gets Z, yet both value remainders must
      // agree to the last bit.
      EXPECT_EQ(rv[i].left(), rem[i].left());
      EXPECT_EQ(rv[i].right(), rem[i].right());
    }
    for (const auto& x0 : gridOf(box)) {
      const IVector image = t.imageAt(point(x0[0], x0[1], x0[2]));
      const auto flow = nonlinearFlow(x0, h);
      const auto deriv = nonlinearDerivative(x0, h);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(contains(image[i] + rem[i], flow[i])) << p << ": " << i;
        EXPECT_TRUE(contains(d[i][i] + rm[i][i], deriv[i])) << p << ": " << i;
        // Z and jenc bound the whole trajectory and are checked at five times, whereas the image
        // and the remainders describe only the end of the step.
        for (int k = 0; k <= 4; ++k) {
          const double s = h * k / 4;
          EXPECT_TRUE(contains(Z[i], nonlinearFlow(x0, s)[i])) << p << ": " << i << " at " << s;
          EXPECT_TRUE(contains(jenc[i][i], nonlinearDerivative(x0, s)[i])) << p << ": " << i;
        }
      }
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (i == j) continue;
        EXPECT_TRUE(contains(d[i][j] + rm[i][j], mpq_class(0)));
        EXPECT_TRUE(contains(jenc[i][j], mpq_class(0)));
      }
    }
    // This keeps the containment checks from passing with a uselessly wide remainder. For order 2
    // the natural size is x^4 h^3, at most about 4e-5 on this box.
    EXPECT_LT(width(rem[0]), 1e-3);
  }
}

// The remainder carries a power of the step as a factor, so step 0 must make it exactly zero, and
// the enclosure may not be widened at all. Hence the ends are compared for equality.
TEST(Taylor, ZeroStepAndZeroFieldChangeNothing) {
  const IVector box(Interval(-2, 3), Interval(1e3, 1e3), Interval(-0.5, -0.25));
  Taylor still(rotation, 3, Interval(0.0, 0.0));
  int found = 0;
  const IVector Z = still.findEnclosure(box, &found);
  EXPECT_EQ(found, 1);
  const IVector rem = still.remainderOver(box);
  const IVector image = still.imageAt(box);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Z[i].left(), box[i].left());
    EXPECT_EQ(Z[i].right(), box[i].right());
    EXPECT_EQ(rem[i].left(), 0);
    EXPECT_EQ(rem[i].right(), 0);
    EXPECT_EQ(image[i].left(), box[i].left());
    EXPECT_EQ(image[i].right(), box[i].right());
  }

  // Here the step is not zero but all coefficients past the first are, so the derivative must be
  // exactly the identity.
  Taylor zero("var:x,y,z;fun:0,0,0;", 3, Interval(0.5, 0.5));
  const IVector r = zero.remainderOver(box);
  const IMatrix d = zero.derivativeOver(box);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].left(), 0);
    EXPECT_EQ(r[i].right(), 0);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(d[i][j].left(), i == j ? 1 : 0);
      EXPECT_EQ(d[i][j].right(), i == j ? 1 : 0);
    }
  }
}

TEST(Taylor, BlowUpWithinTheStepThrowsNamingSetAndStep) {
  // The solution 100 / (1 - 100 t) blows up at t = 1/100, well inside the step of length 1, so no
  // enclosure can exist.
  Taylor t("var:x,y,z;fun:x*x,0,0;", 3, Interval(1, 1));
  const IVector x = point(100, 0, 0);
  // Starting from 7 shows that the failing call itself writes the 0 checked after the catch.
  int found = 7;
  try {
    t.findEnclosure(x, &found);
    FAIL() << "no error";
  } catch (const rigo::dynsys::TaylorException<IVector>& e) {
    EXPECT_STREQ(e.what(),
                 "Taylor error: cannot find enclosure guaranteeing bounds\n"
                 "the set: {[100,100],[0,0],[0,0]}\n"
                 "time step: [1,1]\n");
  }
  EXPECT_EQ(found, 0);
  EXPECT_THROW(t.remainderOver(x), std::runtime_error);
}

TEST(Taylor, NegativeLogarithmicNormBoundsEveryEntry) {
  // f = -x: the log norm is -1, so H L has right end 0 and E's right end is
  // the upper bound of exp(0).
  Taylor t("var:x,y,z;fun:-x,-y,-z;", 3, Interval(0.5, 0.5));
  const IVector Z(Interval(-1, 1), Interval(-1, 1), Interval(-1, 1));
  MaxLNorm<IVector, IMatrix> logNorm;
  const IMatrix w = t.derivativeEnclosure(Z, logNorm);
  // This is the upper end of the enclosure of e^0, so it is at least 1 and allows for rounding.
  // The entries off the diagonal have to stay within it too.
  const double bound = exp(Interval(0.0)).right();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_LE(w[i][j].right(), bound);
      EXPECT_GE(w[i][j].left(), -bound);
    }
    // The true diagonal falls from 1 at k = 0 to e^(-1/2), about 0.607, at k = 4.
    for (int k = 0; k <= 4; ++k) EXPECT_TRUE(contains(w[i][i], exp(Real(-0.5 * k / 4))));
  }
}

TEST(Taylor, ReachedThroughEveryInterface) {
  Taylor t(rotation, 3, Interval(0.125, 0.125));
  // All these references name the one object t, so the order set through core must show in the
  // image taken through sys.
  rigo::dynsys::DynSys<IMatrix>& sys = t;
  rigo::dynsys::C1DynSys<IMatrix>& c1 = t;
  BasicTaylor& core = t;
  EXPECT_EQ(sys.kindName(), "cascade");
  int found = 0;
  c1.findEnclosure(point(1, 0, 0), &found);
  EXPECT_EQ(found, 1);
  core.setOrder(5);
  EXPECT_EQ(t.currentOrder(), 5);
  const IVector v = sys.imageAt(point(1, 0, 0));
  EXPECT_TRUE(contains(v[1] + sys.remainderOver(point(1, 0, 0))[1], Real(0) - sin(Real(0.125))));

  Taylor copy(t);
  Taylor other("var:x,y,z;fun:1,1,1;", 1, Interval(1));
  other = t;
  EXPECT_EQ(other.currentOrder(), 5);
  EXPECT_EQ(copy.imageAt(point(1, 0, 0))[0].left(), v[0].left());
  rigo::dynsys::DynSys<IMatrix>* owned = new Taylor(t);
  // Deleting through the base pointer is defined only if DynSys has a virtual destructor.
  delete owned;
}

}  // namespace
