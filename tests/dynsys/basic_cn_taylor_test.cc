/*
 * Checks an integrator that makes one Taylor step of a differential equation and of its
 * variational equation, against exact rational series from an oracle. The graph tests walk the
 * node trees: field nodes and solution nodes feed product sums whose roots are the variational
 * nodes. An integrator built with order p has N = p + 1 coefficients; the vector forms sum the
 * polynomial up to degree N, the jet form up to N - 1. Interval results must contain the rational
 * value, and live node counts taken around a scope show that the trees are freed.
 */
#include "dynsys/basic_cn_taylor.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cn_series_oracle.h"
#include "formulas/cn_map.h"
#include "formulas/nodes.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "rational_oracle.h"

using rigo::Interval;
using rigo::dynsys::BasicCnTaylor;
using rigo::map::Multipointer;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using IMap = rigo::map::CnMap<IMatrix, 1>;
using ICn = BasicCnTaylor<IMap>;
using INode = rigo::map::Node<Interval>;
using ICoeff = rigo::map::CnCoeff<Interval>;
using dynsys_oracle::contains;
using cnoracle::QMat;
using cnoracle::QVec;

namespace {

// An empty list stands for the value itself, and {j} for the first derivative by variable j.
Multipointer mi(std::vector<int> v) { return Multipointer(static_cast<int>(v.size()), v.data()); }

INode* at(const rigo::map::CnContainer<INode*>& c, int i, std::vector<int> beta) {
  return c.m_elements[c.position(i, mi(beta))];
}

// The conversion to double is exact for the dyadic points used here. With a value such as 1/3 the
// interval would miss the rational point, and the containment checks would lose their basis.
IVector point(const QVec& q) {
  IVector v;
  for (int i = 0; i < 3; ++i) v[i] = Interval(q[i].get_d());
  return v;
}

template <typename Node>
bool is(const INode* n) {
  return dynamic_cast<const Node*>(n) != nullptr;
}

// Every node reachable from root.
void collect(INode* root, std::set<INode*>& nodes) {
  // Nodes are shared between trees, so the set also serves as the visited mark: a node met again
  // is neither counted nor descended into twice.
  if (!root || !nodes.insert(root).second) return;
  collect(root->m_left, nodes);
  collect(root->m_right, nodes);
}

// A dyadic linear field x' = A x and its exact series.
const char* const linearText = "var:x,y,z;fun:-x+2*y,0.5*x-y+z,-0.25*y+0.5*z;";
// Both callables capture their own copy of A and so stay usable after the return. The derivative
// takes just the number of coefficients from its argument, since A does not depend on the point.
cnoracle::Field linear() {
  const QMat A{QVec{-1, 2, 0}, QVec{mpq_class(1, 2), -1, 1}, QVec{0, mpq_class(-1, 4), mpq_class(1, 2)}};
  return {[A](const cnoracle::SVec& v) {
            const int n = v[0].size();
            cnoracle::SVec r{cnoracle::Series(n), cnoracle::Series(n), cnoracle::Series(n)};
            for (int i = 0; i < 3; ++i) {
              for (int j = 0; j < 3; ++j) r[i] = r[i] + A[i][j] * v[j];
            }
            return r;
          },
          [A](const cnoracle::SVec& v) {
            const int n = v[0].size();
            cnoracle::SMat m{cnoracle::constant(n, A[0]), cnoracle::constant(n, A[1]), cnoracle::constant(n, A[2])};
            return m;
          }};
}

// These numbers are dyadic, so the doubles given to the integrator equal the rationals given to
// the oracle. The step h is the 0.125 that the integrators are built with.
const QVec start{mpq_class(1, 2), mpq_class(-1, 4), 1};
const mpq_class h(1, 8);

// The jet (x, identity) of rank 1 as a CnCoeff.
ICoeff jetOf(const QVec& x) {
  // Just the values and the diagonal are written; the other derivatives keep what a new ICoeff
  // holds, and the identity needs them to be zero.
  ICoeff u(3, 1);
  for (int i = 0; i < 3; ++i) {
    u.m_elements[u.position(i, mi({}))] = Interval(x[i].get_d());
    u.m_elements[u.position(i, mi({i}))] = Interval(1.0);
  }
  return u;
}

}  // namespace

TEST(BasicCnTaylorGraph, FirstVariationalGraphOfThreeComponents) {
  const long before = INode::liveNodeCount();
  {
    ICn t(cnoracle::quadraticText, 3, Interval(0.125));
    EXPECT_EQ(t.dimension(), 3);
    EXPECT_EQ(t.rank(), 1);
    EXPECT_EQ(t.numCoefficients(), 4);
    for (const auto* c : {&t.m_fieldSeries, &t.m_solutionNodes, &t.m_variationalNodes, &t.m_compositionNodes}) {
      EXPECT_EQ(c->m_dimension, 3);
      EXPECT_EQ(c->m_rank, 1);
      // Three components with one value and three first derivatives each make 3 * (1 + 3) = 12
      // entries.
      EXPECT_EQ(c->size(), 12);
    }
    // Composition nodes carry the terms with second and higher derivatives of the field, which do
    // not occur at rank 1.
    for (int e = 0; e < 12; ++e) EXPECT_EQ(t.m_compositionNodes.m_elements[e], nullptr);

    const auto& F = t.m_fieldSeries;
    const auto& V = t.m_solutionNodes;
    std::set<INode*> graph;
    for (int i = 0; i < 3; ++i) {
      // At level 0 the variational root is the field node itself, not a copy. Its two references
      // are the entries in the two containers.
      EXPECT_EQ(at(t.m_variationalNodes, i, {}), at(F, i, {}));
      EXPECT_EQ(at(F, i, {})->m_refCount, 2);
      EXPECT_EQ(at(V, i, {})->m_refCount, 1);
      for (int j = 0; j < 3; ++j) {
        // One reference comes from the container and three from products: F(i,j) is used once for
        // each of the three columns, and V(i,j) once for each of the three rows.
        EXPECT_EQ(at(F, i, {j})->m_refCount, 4);
        EXPECT_EQ(at(V, i, {j})->m_refCount, 4);
        // ((F(i,0) V(0,j) + F(i,1) V(1,j)) + F(i,2) V(2,j))
        INode* root = at(t.m_variationalNodes, i, {j});
        EXPECT_EQ(root->m_refCount, 1);
        ASSERT_TRUE(is<rigo::map::SumNode<Interval>>(root));
        INode* inner = root->m_left;
        ASSERT_TRUE(is<rigo::map::SumNode<Interval>>(inner));
        // The sum leans to the left, so the first two products hang below the inner node and the
        // third directly below the root.
        const INode* products[3] = {inner->m_left, inner->m_right, root->m_right};
        for (int k = 0; k < 3; ++k) {
          ASSERT_TRUE(is<rigo::map::MulNode<Interval>>(products[k]));
          EXPECT_EQ(products[k]->m_left, at(F, i, {k}));
          EXPECT_EQ(products[k]->m_right, at(V, k, {j}));
          EXPECT_EQ(products[k]->m_refCount, 1);
        }
        collect(root, graph);
      }
    }
    // Every node holds N + 2 coefficients; 27 products, 18 sums, 9 + 9
    // level-1 constants.
    for (INode* n : graph) EXPECT_EQ(n->m_order, 6);
    // Nine roots own three products and two sums each, which gives 27 + 18. The 18 level-1 field
    // and solution nodes are shared, so they enter the set once, and the total is 63.
    EXPECT_EQ(graph.size(), 27u + 18u + 18u);
    EXPECT_EQ(at(V, 0, {})->m_order, 6);
    // The map's own order is p + 2 = 5, one less than the 6 coefficients that its nodes hold.
    EXPECT_EQ(t.m_vectorField.m_order, 5);
  }
  EXPECT_EQ(INode::liveNodeCount(), before);
}

TEST(BasicCnTaylorGraph, CopyOfAMapHasItsOwnTreesAndTheIntegratorsOrder) {
  // The map is built with order 2, different from the integrator's 4, so the order 6 = 4 + 2 found
  // in the copy can only come from the integrator.
  auto f = std::make_unique<IMap>(cnoracle::vanderpolText, 2);
  std::set<INode*> ofF;
  for (int e = 0; e < f->m_nodes.size(); ++e) collect(f->m_nodes.m_elements[e], ofF);

  ICn t(*f, 4, Interval(0.125));
  EXPECT_EQ(t.numCoefficients(), 5);
  EXPECT_EQ(t.m_vectorField.m_order, 6);
  std::set<INode*> ofT;
  for (int e = 0; e < t.m_vectorField.m_nodes.size(); ++e) collect(t.m_vectorField.m_nodes.m_elements[e], ofT);
  // No node may be common to both, or deleting the original map would pull nodes away from the
  // integrator or free them twice.
  for (INode* n : ofT) EXPECT_EQ(ofF.count(n), 0u);

  // Still computes when f is gone: the degree-5 polynomial at start.
  f.reset();
  const IVector y = t(point(start));
  const cnoracle::Solution s(cnoracle::vanderpol(), start, cnoracle::identity(), 5);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(y[i], cnoracle::polynomial(s.x[i], 5, h))) << i;
}

TEST(BasicCnTaylorGraph, NoNodeOutlivesItsIntegrator) {
  const long before = INode::liveNodeCount();
  {
    // The block goes through the events that create or resize nodes: parsing a formula, default
    // construction, a new order and a step with derivatives.
    ICn t(cnoracle::vanderpolText, 5, Interval(0.125));
    ICn d;
    t.setOrder(7);
    IMatrix M;
    t(point(start), M);
  }
  EXPECT_EQ(INode::liveNodeCount(), before);
  // A formula error leaves nothing behind either.
  EXPECT_THROW(ICn("var:x,y,z;fun:x*,y,z;", 3, Interval(0.125)), std::exception);
  // The constructor fails in the middle of parsing, so no destructor of the integrator runs; the
  // nodes built up to then must be released on the way out.
  EXPECT_EQ(INode::liveNodeCount(), before);
}

TEST(BasicCnTaylorGraph, DefaultObjectHoldsConstantsOnlyUntilGivenAnOrder) {
  ICn t;
  EXPECT_EQ(t.dimension(), 1);
  EXPECT_EQ(t.numCoefficients(), 0);
  EXPECT_EQ(t.step().left(), 0.0);
  EXPECT_TRUE(t.m_indexLists.empty());
  for (const auto* c : {&t.m_fieldSeries, &t.m_solutionNodes, &t.m_variationalNodes, &t.m_compositionNodes}) {
    // One variable has one value and one derivative, hence two entries. With N = 0 their nodes
    // hold N + 2 = 2 coefficients.
    ASSERT_EQ(c->size(), 2);
    for (int e = 0; e < 2; ++e) {
      INode* n = c->m_elements[e];
      ASSERT_NE(n, nullptr);
      EXPECT_TRUE(n->isConstantNode());
      EXPECT_EQ(n->m_order, 2);
      EXPECT_EQ(n->m_refCount, 1);
    }
  }
  // The zero field of one variable: its one-step map is the identity.
  t.setOrder(3);
  t.setStep(Interval(0.5));
  // The vector type has three entries, but the object has dimension 1, so entry 0 alone is
  // checked.
  const IVector y = t(IVector(Interval(2.0), Interval(7.0), Interval(7.0)));
  EXPECT_EQ(y[0].left(), 2.0);
  EXPECT_EQ(y[0].right(), 2.0);
}

TEST(BasicCnTaylorGraph, SetOrderResizesEveryNodeAndKeepsInitialData) {
  ICn t(linearText, 2, Interval(0.125));
  t.setInitialValue(point(start));
  // The address of the coefficient array is kept to show that setting the order already in force
  // does not reallocate it.
  const Interval* before = at(t.m_solutionNodes, 0, {})->m_coefficients;
  t.setOrder(2);
  EXPECT_EQ(at(t.m_solutionNodes, 0, {})->m_coefficients, before);

  t.setOrder(6);
  EXPECT_EQ(t.numCoefficients(), 7);
  EXPECT_EQ(t.m_vectorField.m_order, 8);
  for (int i = 0; i < 3; ++i) {
    // Growing the nodes must carry coefficient 0 over, because it holds the initial value loaded
    // before the change.
    EXPECT_EQ(at(t.m_solutionNodes, i, {})->m_coefficients[0].left(), start[i].get_d());
    for (int j = 0; j < 3; ++j) EXPECT_EQ(at(t.m_variationalNodes, i, {j})->m_order, 9);
  }
  // Computes with the new order: the degree-7 polynomial.
  IMatrix M;
  // With order 6 the step sums up to degree 7. A node left at its old size would be too short for
  // these coefficients.
  const IVector y = t(point(start), M);
  const cnoracle::Solution s(linear(), start, cnoracle::identity(), 7);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(contains(y[i], cnoracle::polynomial(s.x[i], 7, h)));
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(M[i][j], cnoracle::polynomial(s.V[i][j], 7, h)));
  }
  // A refused order leaves the count as it was.
  EXPECT_THROW(t.setOrder(-3), std::out_of_range);
  EXPECT_EQ(t.numCoefficients(), 7);
}

// ---- One-step polynomials against the exact series.

TEST(BasicCnTaylorStep, ZeroFieldIsTheIdentity) {
  ICn t("var:x,y,z;fun:0,0,0;", 4, Interval(0.5));
  const IVector x(Interval(1.0, 2.0), Interval(-3.0), Interval(0.25));
  const IVector y = t(x);
  IMatrix M;
  const IVector z = t(x, M);
  // The bounds are compared exactly, also for the wide interval [1, 2]: the higher coefficients
  // are zero, and adding zero terms must not widen the result.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(y[i].left(), x[i].left());
    EXPECT_EQ(y[i].right(), x[i].right());
    EXPECT_EQ(z[i].left(), x[i].left());
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(M[i][j].left(), i == j ? 1.0 : 0.0);
      EXPECT_EQ(M[i][j].right(), i == j ? 1.0 : 0.0);
    }
  }
}

// For each field and order: the value and derivative polynomials of degree
// N contain the exact ones, and the CnCoeff form, of degree N - 1, contains
// its own.
TEST(BasicCnTaylorStep, PolynomialsContainTheExactTaylorPolynomials) {
  struct Case {
    const char* text;
    cnoracle::Field field;
    int order;
  };
  // Order 0 is the smallest case: the vector forms give x + h f(x), of degree 1, and the jet form,
  // of degree 0, returns the start itself.
  const Case cases[] = {{linearText, linear(), 0},
                        {linearText, linear(), 5},
                        {cnoracle::vanderpolText, cnoracle::vanderpol(), 1},
                        {cnoracle::vanderpolText, cnoracle::vanderpol(), 6},
                        {cnoracle::quadraticText, cnoracle::quadratic(), 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " order " + std::to_string(c.order));
    ICn t(c.text, c.order, Interval(h.get_d()));
    // The same integrator serves four calls in a row, so each call must load its own initial data
    // and leave nothing behind that spoils the next.
    const int N = c.order + 1;
    const cnoracle::Solution s(c.field, start, cnoracle::identity(), N);

    const IVector y = t(point(start));
    IMatrix M;
    const IVector z = t(point(start), M);
    ICoeff u = jetOf(start);
    // The call returns the values and also writes the new jet back into its argument, so the
    // derivatives are read from u afterwards.
    const IVector w = t(u);
    // A jet of rank 0 is accepted by an integrator of rank 1: it carries the values alone and has
    // three elements.
    ICoeff values(3, 0);
    for (int i = 0; i < 3; ++i) values.m_elements[i] = Interval(start[i].get_d());
    const IVector v = t(values);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(contains(y[i], cnoracle::polynomial(s.x[i], N, h)));
      EXPECT_TRUE(contains(z[i], cnoracle::polynomial(s.x[i], N, h)));
      EXPECT_TRUE(contains(w[i], cnoracle::polynomial(s.x[i], N - 1, h)));
      EXPECT_TRUE(contains(v[i], cnoracle::polynomial(s.x[i], N - 1, h)));
      EXPECT_TRUE(contains(values.m_elements[i], cnoracle::polynomial(s.x[i], N - 1, h)));
      for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(contains(M[i][j], cnoracle::polynomial(s.V[i][j], N, h)));
        EXPECT_TRUE(contains(u.m_elements[u.position(i, mi({j}))], cnoracle::polynomial(s.V[i][j], N - 1, h)));
      }
    }
  }
}

// A box: the polynomial over it contains the polynomial at its corners.
TEST(BasicCnTaylorStep, BoxImageContainsThePointImages) {
  ICn t(cnoracle::vanderpolText, 4, Interval(0.125));
  const IVector box(Interval(0.25, 0.5), Interval(-0.5, -0.25), Interval(1.0, 1.125));
  IMatrix M;
  const IVector y = t(box, M);
  for (int corner = 0; corner < 8; ++corner) {
    QVec q;
    // Bit i of the corner number picks the end of side i. Corner 5, binary 101, takes the right
    // ends of x and z and the left end of y. The conversion from double to rational is exact.
    for (int i = 0; i < 3; ++i) q[i] = mpq_class((corner >> i) & 1 ? box[i].right() : box[i].left());
    const cnoracle::Solution s(cnoracle::vanderpol(), q, cnoracle::identity(), 5);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(contains(y[i], cnoracle::polynomial(s.x[i], 5, h)));
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(M[i][j], cnoracle::polynomial(s.V[i][j], 5, h)));
    }
  }
}

TEST(BasicCnTaylorStep, CoefficientsOfTheCompositionAndTimeDerivatives) {
  ICn t(cnoracle::quadraticText, 4, Interval(0.125));
  const cnoracle::Solution s(cnoracle::quadratic(), start, cnoracle::identity(), 5);

  // The result is a reference to nodes of the integrator, not a copy, so later calls on t change
  // what V shows. The degree 5 = p + 1 is the highest that order 4 admits.
  const auto& V = t.computeComposition(jetOf(start), 5);
  for (int k = 0; k <= 5; ++k) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(contains(at(V, i, {})->m_coefficients[k], s.x[i][k])) << k;
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(at(V, i, {j})->m_coefficients[k], s.V[i][j][k])) << k;
    }
  }

  // (f(x), Df(x)) for the jet (x, identity).
  const ICoeff d = t.timeDerivatives(jetOf(start));
  EXPECT_EQ(d.m_dimension, 3);
  EXPECT_EQ(d.m_rank, 1);
  // Series of one coefficient are enough here, since f and Df are needed at the start point alone.
  // With the identity as initial derivative, the level-1 part of the result is Df itself.
  const cnoracle::SVec fx = cnoracle::quadratic().f(cnoracle::constant(1, start));
  const cnoracle::SMat dfx = cnoracle::quadratic().df(cnoracle::constant(1, start));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(contains(d.m_elements[d.position(i, mi({}))], fx[i][0]));
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(contains(d.m_elements[d.position(i, mi({j}))], dfx[i][j][0]));
  }

  // No coefficient is written for n = 0.
  std::vector<double> snapshot;
  for (int e = 0; e < V.size(); ++e) {
    // Seven is N + 2 for order 4, the full length of a node, so a write beyond the highest degree
    // in use would show up too.
    for (int k = 0; k < 7; ++k) snapshot.push_back(V.m_elements[e]->m_coefficients[k].left());
  }
  t.computeDerivativeCoefficients(1, 0);
  std::size_t n = 0;
  for (int e = 0; e < V.size(); ++e) {
    for (int k = 0; k < 7; ++k) EXPECT_EQ(V.m_elements[e]->m_coefficients[k].left(), snapshot[n++]);
  }
}

TEST(BasicCnTaylorStep, RefusalsOfJetsOrdersAndLevelsTheGraphLacks) {
  ICn t(cnoracle::quadraticText, 3, Interval(0.125));
  // Just std::runtime_error is turned into text. An exception of another kind leaves the lambda
  // and fails the test.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  };
  // The last argument shape is wrong in both dimension and rank. The message expected for it shows
  // that the dimension is checked first.
  ICoeff flat(2, 1), deep(3, 2), deepAndFlat(2, 2), ok = jetOf(start);
  EXPECT_EQ(message([&] { t(flat); }), "BasicCnTaylor::operator(CnCoeffType&) - incompatible dimensions");
  EXPECT_EQ(message([&] { t(deep); }), "BasicCnTaylor::operator(CnCoeffType&) - requested rank to large");
  EXPECT_EQ(message([&] { t(deepAndFlat); }), "BasicCnTaylor::operator(CnCoeffType&) - incompatible dimensions");
  // Order 3 gives N = 4, so 4 is the highest degree accepted and 5 the first one refused.
  EXPECT_EQ(message([&] { t.computeComposition(ok, 4); }), "no error");
  EXPECT_EQ(message([&] { t.computeComposition(ok, 5); }),
            "BasicCnTaylor::computeComposition - requested order to large");
  EXPECT_EQ(message([&] { t.computeComposition(flat, 4); }), "BasicCnTaylor::computeComposition - incompatible dimensions");
  EXPECT_EQ(message([&] { t.timeDerivatives(deep); }), "BasicCnTaylor::timeDerivatives - requested rank to large");
  EXPECT_EQ(message([&] { t.setInitialCnCoeff(flat); }), "BasicCnTaylor::setInitialCnCoeff - incompatible dimensions");
  EXPECT_EQ(message([&] { t.setInitialSecondOrder(IVector(), IMatrix(), rigo::map::C2Coeff(3)); }),
            "BasicCnTaylor::setInitialSecondOrder - requested rank to large");
  EXPECT_EQ(message([&] { t.evaluateCompositionLevel(2); }),
            "BasicCnTaylor::evaluateCompositionLevel - no composition nodes at level 2");
  // This refusal is raised by the map that the integrator calls, which is why its text begins with
  // another class name.
  EXPECT_EQ(message([&] { t.computeSolutionCoefficients(point(start), 2, 1); }),
            "CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap");
  EXPECT_EQ(message([&] { t.computeDerivativeCoefficients(1, 6); }),
            "BasicCnTaylor::computeDerivativeCoefficients - requested order to large");
  EXPECT_EQ(message([&] { t.computeDerivativeCoefficients(2, 1); }),
            "BasicCnTaylor::computeDerivativeCoefficients - requested rank to large");
  // The refused jet was not loaded: the state still gives correct results.
  const IVector y = t(point(start));
  const cnoracle::Solution s(cnoracle::quadratic(), start, cnoracle::identity(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(y[i], cnoracle::polynomial(s.x[i], 4, h)));
}

TEST(BasicCnTaylorStep, DoubleInstantiationComputesTheSamePolynomial) {
  using DMap = rigo::map::CnMap<Matrix<double, 3, 3>, 1>;
  BasicCnTaylor<DMap> t(cnoracle::vanderpolText, 5, 0.125);
  Matrix<double, 3, 3> M;
  const Vector<double, 3> y = t(Vector<double, 3>(0.5, -0.25, 1.0), M);
  const cnoracle::Solution s(cnoracle::vanderpol(), start, cnoracle::identity(), 6);
  for (int i = 0; i < 3; ++i) {
    // Plain doubles enclose nothing, so the results are compared within a small tolerance instead
    // of tested for containment.
    EXPECT_NEAR(y[i], cnoracle::polynomial(s.x[i], 6, h).get_d(), 1e-14);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(M[i][j], cnoracle::polynomial(s.V[i][j], 6, h).get_d(), 1e-14);
  }
  t.assignParameter("x", 9.0);  // a fed variable: overwritten by the next load
  // This form computes no derivative matrix, yet its value must agree with the one from the call
  // that did.
  EXPECT_NEAR(t(Vector<double, 3>(0.5, -0.25, 1.0))[0], y[0], 1e-15);
}
