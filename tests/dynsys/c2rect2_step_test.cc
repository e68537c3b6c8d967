#include <gtest/gtest.h>

#include <exception>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "c2rect2_checks.h"
#include "dynsys/c2rect2.h"
#include "interval_vectors.h"
#include "quadratic_system.h"
#include "rational_oracle.h"

using namespace c2test;
using dynsys_oracle::contains;
using dynsys_oracle::q;
using dynsys_test::uniform;

namespace {

using MaxLNormType = MaxLNorm<IVector, IMatrix>;

QuadraticSystem doubling() {
  QuadraticSystem s;
  for (int i = 0; i < 3; ++i) s.poly.A[i][i] = 2;
  return s;
}

TEST(C2rect2Step, DoublingMapMovesAllThreeParts) {
  const MaxLNormType norm;
  QuadraticSystem system = doubling();
  Set s(uniform(Interval(1)), uniform(Interval(-1, 1)), &norm, 20);
  s.advance(system);
  EXPECT_TRUE(sameAll(s.get_x(), uniform(Interval(2))));
  EXPECT_TRUE(sameAll(s.get_r(), uniform(Interval(0))));
  EXPECT_TRUE(sameAll(s.get_r0(), uniform(Interval(-1, 1))));
  EXPECT_TRUE(isPoint(s.get_C(), 2));
  EXPECT_TRUE(isPoint(s.get_D(), 2));
  EXPECT_TRUE(isPoint(s.get_Cjac(), 2));
  EXPECT_TRUE(isPoint(s.get_B(), 1));
  EXPECT_TRUE(isPoint(s.get_Bjac(), 1));
  EXPECT_TRUE(isPoint(s.get_R(), 0));
  EXPECT_TRUE(isPoint(s.get_R0(), 0));
  for (const C2Coeff* h : {&s.get_H(), &s.get_Hr(), &s.get_Hr0(), &s.secondOrderEnclosure()}) {
    EXPECT_TRUE(isZero(*h));
  }
  EXPECT_TRUE(sameAll(s.enclosingBox(), uniform(Interval(0, 4))));
  EXPECT_TRUE(isPoint(s.enclosingDerivative(), 2));
  // The system was handed the set's own norm object in both calls.
  EXPECT_EQ(system.normSeen, s.usedNorm());
}

// A contracting quadratic map with mixed second-order terms, split into a
// polynomial and a remainder part, none of whose coefficients are dyadic.
QuadraticSystem mixedQuadratic(double slack) {
  QuadraticSystem s;
  const double A[3][3] = {{0.8, 0.3, 0}, {-0.3, 0.7, 0.1}, {0.05, 0.1, 0.6}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) s.poly.A[i][j] = A[i][j];
  }
  s.poly.b[0] = 0.05, s.poly.b[2] = -0.1;
  s.poly.setSecond(0, 0, 0, 0.5);
  s.poly.setSecond(1, 0, 1, -0.4);
  s.poly.setSecond(2, 1, 2, 0.3);
  s.poly.setSecond(0, 2, 2, 0.2);
  s.remainder.b[0] = 1e-3, s.remainder.b[1] = -2e-3, s.remainder.b[2] = 3e-3;
  s.remainder.A[0][1] = 0.01, s.remainder.A[2][0] = -0.02;
  s.remainder.setSecond(1, 0, 0, 0.05);
  s.remainder.setSecond(2, 0, 2, -0.1);
  s.slack = slack;
  return s;
}

struct OrbitCase {
  double factor;
  double slack;
  double width;  // of the initial box in each direction
  int steps;
  bool remainders;  // whether the system reports part of the map as remainder
};

class ExactIterates : public ::testing::TestWithParam<OrbitCase> {};

// Points of the initial box, followed exactly: after every step the set
// encloses their images, the derivatives and the second derivatives.
TEST_P(ExactIterates, AreEnclosedAfterEveryStep) {
  const MaxLNormType norm;
  const OrbitCase c = GetParam();
  QuadraticSystem system = mixedQuadratic(c.slack);
  if (!c.remainders) system.remainder = Quadratic();
  QuadraticSystem mover = system;
  const IVector initial(Interval(0.1, 0.1 + c.width), Interval(-0.2, -0.2 + c.width), Interval(0.5, 0.5 + c.width));
  Set s(initial, &norm, c.factor);

  std::mt19937 gen(1412);
  std::vector<ExactOrbit> orbits;
  for (int k = 0; k < 24; ++k) {
    ExactOrbit::Q3 p;
    for (int i = 0; i < 3; ++i) {
      const double lo = initial[i].left(), hi = initial[i].right();
      const double t = k < 8 ? ((k >> i) & 1) : std::uniform_real_distribution<double>(0, 1)(gen);
      p[i] = q(lo) + (q(hi) - q(lo)) * q(t);
    }
    orbits.emplace_back(system, p);
  }

  int valueFolds = 0, derivativeFolds = 0;
  for (int step = 1; step <= c.steps; ++step) {
    const IVector oldR0 = s.get_r0();
    const IMatrix oldR0jac = s.get_R0();
    s.advance(mover);
    valueFolds += !sameAll(oldR0, s.get_r0());
    derivativeFolds += !sameAll(oldR0jac, s.get_R0());
    const IVector box = s.enclosingBox();
    const IMatrix jac = s.enclosingDerivative();
    for (ExactOrbit& o : orbits) {
      o.step();
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(contains(box[i], o.x()[i])) << "step " << step << " x" << i;
        for (int j = 0; j < 3; ++j) {
          ASSERT_TRUE(contains(jac[i][j], o.J()[i][j])) << "step " << step << " D" << i << j;
          for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(contains(s.secondDerivativeEntry(i, j, k), o.H(i, j, k)))
                << "step " << step << " H" << i << j << k;
          }
        }
      }
    }
  }
  if (c.factor == 0) {
    EXPECT_EQ(valueFolds + derivativeFolds, 0);
  } else {
    EXPECT_GT(derivativeFolds, 0);  // R0 starts at 0: every widening of R is folded
  }
  // Not vacuous: the enclosures stay narrow.
  EXPECT_LT(maxDiam(s.enclosingBox()).left(), 5 * c.width);
  EXPECT_LT(s.enclosingDerivative()[0][0].right() - s.enclosingDerivative()[0][0].left(), 10 * c.width);
  EXPECT_LT(s.secondDerivativeEntry(0, 0, 0).right() - s.secondDerivativeEntry(0, 0, 0).left(), 50 * c.width);
}

INSTANTIATE_TEST_SUITE_P(FactorsAndSlacks, ExactIterates,
                         ::testing::Values(OrbitCase{20, 0, 0.01, 6, true}, OrbitCase{0, 0, 0.01, 6, true},
                                           OrbitCase{20, 1e-6, 0.01, 6, true}, OrbitCase{0, 1e-6, 0.01, 6, true},
                                           OrbitCase{1e-3, 1e-6, 0.01, 6, true},
                                           OrbitCase{20, 0, 0.2, 3, false}, OrbitCase{0, 0, 0.2, 3, false},
                                           OrbitCase{1e-3, 0, 0.2, 3, false}));

// With a value part of zero width, the first step that gives r a width
// folds it into r0; with R0 zero, the first step that gives R a width folds
// it into R0. Henc stays as the step computed it before the fold.
TEST(C2rect2Step, GrownMovingPartsAreFoldedIntoTheInitialParts) {
  const MaxLNormType norm;
  QuadraticSystem system = mixedQuadratic(1e-6);
  const IVector x(Interval(0.25), Interval(-0.5), Interval(0.125));
  const IVector r0 = uniform(Interval(0.0625));
  Set folding(x, r0, &norm, 20), plain(x, r0, &norm, 0);
  folding.advance(system);
  plain.advance(system);

  ASSERT_GT(maxDiam(plain.get_r()).left(), 0.0);
  EXPECT_TRUE(sameAll(folding.get_r(), uniform(Interval(0))));
  EXPECT_TRUE(isPoint(folding.get_B(), 1));
  EXPECT_TRUE(sameAll(folding.get_C(), plain.get_B()));
  EXPECT_GT(maxDiam(folding.get_r0()).left(), 0.0);

  EXPECT_GT(plain.get_R()[0][0].right() - plain.get_R()[0][0].left(), 0.0);
  EXPECT_TRUE(isPoint(folding.get_R(), 0));
  EXPECT_TRUE(isZero(folding.get_Hr()));
  EXPECT_TRUE(isPoint(folding.get_Bjac(), 1));
  EXPECT_TRUE(sameAll(folding.get_Cjac(), plain.get_Bjac()));
  EXPECT_FALSE(isPoint(folding.get_R0(), 0));
  EXPECT_TRUE(sameCoeff(folding.secondOrderEnclosure(), plain.secondOrderEnclosure()));

  // The parts without folding are the same in both.
  EXPECT_TRUE(sameAll(folding.get_x(), plain.get_x()));
  EXPECT_TRUE(sameAll(folding.get_D(), plain.get_D()));
  EXPECT_TRUE(sameCoeff(folding.get_H(), plain.get_H()));
  // plain kept its initial parts.
  EXPECT_TRUE(sameAll(plain.get_r0(), r0));
  EXPECT_TRUE(isPoint(plain.get_R0(), 0));
  EXPECT_TRUE(isZero(plain.get_Hr0()));
}

// Both orders of a mixed second derivative enter the chain rule: after a
// shear x1 -> x0 + x1 (derivative with DS[0][1] = 1), the term x0*x1 of
// the next map gives d^2/dx1^2 = 2.
TEST(C2rect2Step, MixedSecondDerivativesCountInBothOrders) {
  const MaxLNormType norm;
  QuadraticSystem shear;
  for (int i = 0; i < 3; ++i) shear.poly.A[i][i] = 1;
  shear.poly.A[0][1] = 1;
  QuadraticSystem product;
  for (int i = 0; i < 3; ++i) product.poly.A[i][i] = 1;
  product.poly.setSecond(0, 0, 1, 1);
  Set s(IVector(), IVector(), &norm, 20);
  s.advance(shear);
  s.advance(product);
  EXPECT_TRUE(same(s.secondDerivativeEntry(0, 1, 1), Interval(2)));
  EXPECT_TRUE(same(s.secondDerivativeEntry(0, 0, 1), Interval(1)));
  EXPECT_TRUE(same(s.secondDerivativeEntry(0, 0, 0), Interval(0)));
  EXPECT_TRUE(same(s.secondDerivativeEntry(1, 1, 1), Interval(0)));
}

TEST(C2rect2Step, FailedEnclosureLeavesTheSetUnchanged) {
  const MaxLNormType norm;
  QuadraticSystem system = mixedQuadratic(1e-6);
  Set s(IVector(Interval(0.1, 0.3), Interval(-0.2, -0.1), Interval(0.5, 0.55)), &norm, 20);
  s.advance(system);
  const Set before(s);
  system.failEnclosure = true;
  try {
    s.advance(system);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Taylor error: cannot find enclosure guaranteeing bounds\n", 0), 0u)
        << e.what();
  }
  EXPECT_TRUE(sameSet(s, before));
}

TEST(C2rect2Step, FailedDecompositionPassesOut) {
  const MaxLNormType norm;
  QuadraticSystem collapse;  // the zero map: J B has no column to normalise
  Set s(uniform(Interval(1)), uniform(Interval(-1, 1)), &norm, 20);
  try {
    s.advance(collapse);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Failed to decompose matrix");
  }
  // C had been replaced already, x not yet.
  EXPECT_TRUE(isPoint(s.get_C(), 0));
  EXPECT_TRUE(sameAll(s.get_x(), uniform(Interval(1))));
}

TEST(C2rect2Step, SetsOfAnotherDimensionCannotStep) {
  const MaxLNormType norm;
  QuadraticSystem system = doubling();
  Set s(&norm, 2);
  const Set before(s);
  try {
    s.advance(system);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "operator* - incompatible dimensions of matrix and C2Coeff");
  }
  EXPECT_TRUE(sameSet(s, before));
}

TEST(C2rect2Step, AdvanceIntoAnotherSetGivesTheSameImage) {
  const MaxLNormType norm;
  const SumNorm<IVector, IMatrix> otherNorm;
  QuadraticSystem system = mixedQuadratic(1e-6);
  Set s(IVector(Interval(0.1, 0.3), Interval(-0.2, -0.1), Interval(0.5, 0.55)), &norm, 0.5);
  s.advance(system);  // nonzero second-order parts
  const Set before(s);
  Set result(&otherNorm, 2);
  s.advanceInto(system, result);
  Set moved(s);
  moved.advance(system);
  EXPECT_TRUE(sameSet(result, moved));
  EXPECT_TRUE(sameSet(s, before));
  EXPECT_NE(dynamic_cast<MaxLNormType*>(result.usedNorm()), nullptr);
  EXPECT_NE(result.usedNorm(), s.usedNorm());
}

// Remainders that miss 0 carry the set away from its base point, and a
// set may start so: the mean-value form of the value's step then needs the
// derivative between the base point and the set. The map is
// x0 -> 1/4 + x0/2 + x0^2/2, the constant reported as remainder; the
// exact orbits are followed with their first and second derivatives.
TEST(C2rect2Step, SetsBesideTheirBasePointAreFollowed) {
  const MaxLNormType norm;
  QuadraticSystem system;
  system.poly.A[0][0] = 0.5, system.poly.A[1][1] = 1, system.poly.A[2][2] = 1;
  system.poly.setSecond(0, 0, 0, 1);
  system.remainder.b[0] = 0.25;
  struct Case {
    IVector r0;
    std::vector<double> starts;  // first coordinates of points of the set
  };
  const Case cases[] = {{IVector(), {0}}, {IVector(Interval(0.5, 1), Interval(0), Interval(0)), {0.5, 0.75, 1}}};
  for (const Case& c : cases) {
    for (double factor : {20.0, 0.0}) {
      Set s(IVector(), c.r0, &norm, factor);
      std::vector<ExactOrbit> orbits;
      for (double x0 : c.starts) orbits.emplace_back(system, ExactOrbit::Q3{q(x0), 0, 0});
      for (int step = 1; step <= 4; ++step) {
        s.advance(system);
        const IVector box = s.enclosingBox();
        const IMatrix jac = s.enclosingDerivative();
        for (ExactOrbit& o : orbits) {
          o.step();
          for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(contains(box[i], o.x()[i])) << factor << " step " << step << " x" << i;
            EXPECT_TRUE(contains(jac[i][i], o.J()[i][i])) << factor << " step " << step << " D" << i << i;
          }
          EXPECT_TRUE(contains(s.secondDerivativeEntry(0, 0, 0), o.H(0, 0, 0))) << factor << " step " << step;
        }
      }
    }
  }
}

}  // namespace
