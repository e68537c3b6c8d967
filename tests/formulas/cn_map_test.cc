/*
 * Tests maps that keep an expression tree for each component and each first derivative, parsed
 * from a formula text. Evaluation loads the variables' Taylor coefficient k and returns the same
 * coefficient of the trees, so a series is evaluated with k rising from 0. Results go to the
 * caller as vectors and matrices, or into reference-counted series nodes that the test owns. The
 * tests run for double and for Interval, compare with exact rational values and with the plain
 * vector-field class, and check after each test that no node is left over.
 */
#include "formulas/cn_map.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/map.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "tests/formulas/field_oracle.h"
#include "tests/formulas/series_oracle.h"

using rigo::Interval;
using rigo::map::C2Coeff;
using rigo::map::ConsNode;
using rigo::map::Node;
namespace fo = field_oracle;

using field_oracle::expectExact;
using field_oracle::vec;

namespace {

// The map type used throughout stores derivatives up to first order, so each component has one
// value entry and one entry per variable.
template <typename T>
class CnMapTest : public ::testing::Test {
 protected:
  using C = rigo::map::CnMap<Matrix<T, 3, 3>, 1>;
  using V = Vector<T, 3>;
  using Series = typename C::SeriesContainer;
  // The locals of the test body are already destroyed here, so a higher count means a leaked node
  // and a lower one a node released too often.
  void TearDown() override { EXPECT_EQ(Node<T>::liveNodeCount(), liveAtStart); }
  long liveAtStart = Node<T>::liveNodeCount();
};
using Scalars = ::testing::Types<double, Interval>;
TYPED_TEST_SUITE(CnMapTest, Scalars);

// Exact equality, end by end for intervals. It serves both for untouched markers and for agreement
// between two ways of computing a value.
template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>) {
    return a == b;
  } else {
    return a.left() == b.left() && a.right() == b.right();
  }
}

// Only exceptions of type E are caught, so a different kind escapes and fails the test.
template <typename E, typename F>
std::string message(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "no error of the expected kind";
}

// A series container as the integrator keeps one: constant nodes with
// count coefficients, one reference each, released with the object.
template <typename T>
struct OwnedSeries {
  rigo::map::CnContainer<Node<T>*> nodes;
  OwnedSeries(int dimension, int rank, int count) : nodes(dimension, rank) {
    for (int e = 0; e < nodes.size(); ++e) {
      // The value -99 marks coefficient 0 as not yet written.
      nodes.m_elements[e] = new ConsNode<T>(T(-99.0), count);
      // This is the series' own reference, matched by the decrement in the destructor. A node that
      // someone else still holds is not deleted there.
      ++nodes.m_elements[e]->m_refCount;
    }
  }
  ~OwnedSeries() {
    for (int e = 0; e < nodes.size(); ++e) {
      if (--nodes.m_elements[e]->m_refCount == 0) delete nodes.m_elements[e];
    }
  }
  // e is a position in the container, and k must be below the count given to the constructor.
  T& coefficient(int e, int k) { return nodes.m_elements[e]->m_coefficients[k]; }
};

TYPED_TEST(CnMapTest, TreesAndTextsOfTheRotationField) {
  using T = TypeParam;
  typename TestFixture::C f("var:x,y,z;fun:y,-x,0;", 2);
  EXPECT_EQ(f.m_numComponents, 3);
  // Order 2 means coefficients 0, 1 and 2, and m_order holds their number.
  EXPECT_EQ(f.m_order, 3);
  // Three components with 1 value and 3 derivatives each. Entry 4 is therefore the value of
  // component 1.
  ASSERT_EQ(f.m_nodes.size(), 12);
  ASSERT_EQ(f.m_formulas.size(), 12);
  EXPECT_EQ(f.m_formulas.m_elements[0], "y");
  EXPECT_EQ(f.m_formulas.m_elements[4], "-x");
  for (int e = 1; e <= 3; ++e) EXPECT_FALSE(f.m_formulas.m_elements[e].empty());

  f.loadCoefficients(vec<T>(5, 6, 7), 0);
  expectExact(f.m_nodes.m_elements[1]->coefficient(0), 0, "dy/dx");
  expectExact(f.m_nodes.m_elements[2]->coefficient(0), 1, "dy/dy");
  expectExact(f.m_nodes.m_elements[3]->coefficient(0), 0, "dy/dz");
  fo::expectMatrix(f[vec<T>(1, 2, 3)], {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}}, "Jacobian");
  fo::expectVector(f(vec<T>(1, 2, 3), 0), {2, -1, 0}, "value");
  // The vector is loaded as coefficient 1. The field is linear, so its coefficient 1 is the field
  // applied to this vector alone.
  fo::expectVector(f(vec<T>(1, 0, 0), 1), {0, -1, 0}, "k=1");
}

TYPED_TEST(CnMapTest, ComputeDerivativesChecksIndexAndShapes) {
  using T = TypeParam;
  typename TestFixture::C f("var:x,y,z;fun:y,-x,z*z;", 2);
  OwnedSeries<T> rank2(3, 2, 3);
  const auto x = vec<T>(1, 2, 3);

  // A container of higher rank than the map is accepted as long as the requested levels stay
  // within 0..1.
  for (int index = 0; index <= 2; ++index) f.computeDerivatives(x, rank2.nodes, index, 0, 1);
  EXPECT_EQ(message<std::runtime_error>([&] { f.computeDerivatives(x, rank2.nodes, 3, 0, 1); }),
            "CnMap::computeDerivatives - requested order=3 is to large!\nObject CnMap has order=3\n");

  // Levels 0 and 1 filled, level 2 of every component untouched.
  const int block = rank2.nodes.blockSize();
  ASSERT_EQ(block, 10);
  for (int i = 0; i < 3; ++i) {
    // Each block starts with the value and three first derivatives, so level 2 covers entries 4 to
    // 9.
    for (int e = 4; e < block; ++e) EXPECT_TRUE(same(rank2.coefficient(i * block + e, 0), T(-99.0)));
  }
  f.computeDerivatives(x, rank2.nodes, 0, 0, 1);
  // Component 2 starts at 2 * 10 = 20, and its derivative by z is 3 entries further on.
  expectExact(rank2.coefficient(2 * block, 0), 9, "z*z at z=3");
  expectExact(rank2.coefficient(2 * block + 3, 0), 6, "d(z*z)/dz");
  expectExact(rank2.coefficient(0 * block + 2, 0), 1, "dy/dy");

  const std::string incompatible =
      "CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap";
  OwnedSeries<T> twoComponents(2, 1, 3);
  OwnedSeries<T> shortNodes(3, 1, 1);
  struct Case {
    typename TestFixture::Series* out;
    int index, from, to;
  };
  const Case cases[] = {
      {&rank2.nodes, 0, 0, 2},           // above the map's rank
      {&twoComponents.nodes, 0, 0, 1},   // other dimension
      {&rank2.nodes, 0, 1, 0},           // to < from
      {&rank2.nodes, 0, -1, 0},          // from < 0
      {&shortNodes.nodes, 1, 0, 1},      // no room for coefficient 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message<std::runtime_error>([&] { f.computeDerivatives(x, *c.out, c.index, c.from, c.to); }),
              incompatible)
        << c.from << ".." << c.to;
  }
  OwnedSeries<T> rank1(3, 1, 3);
  EXPECT_EQ(message<std::runtime_error>([&] { f.computeDerivatives(x, rank1.nodes, 0, 0, 2); }), incompatible);
  // A negative index raises out_of_range, which is not a runtime_error, so it is checked apart
  // from the cases above.
  EXPECT_THROW(f.computeDerivatives(x, rank1.nodes, -1, 0, 1), std::out_of_range);

  // Level 1 alone.
  OwnedSeries<T> fresh(3, 1, 3);
  // Starting at level 1 leaves the values alone: the marker in entry 0 survives while entry 4 + 1
  // = 5 receives its derivative.
  f.computeDerivatives(x, fresh.nodes, 0, 1, 1);
  EXPECT_TRUE(same(fresh.coefficient(0, 0), T(-99.0)));
  expectExact(fresh.coefficient(1 * 4 + 1, 0), -1, "d(-x)/dx");
}

TYPED_TEST(CnMapTest, ShapesAndIndicesAreChecked) {
  using T = TypeParam;
  using C = typename TestFixture::C;
  EXPECT_THROW(C("var:x,y,z,w;fun:x,y,z,w;", 1), std::runtime_error);  // more than 3 components
  EXPECT_THROW(C("var:x,y;fun:x,y,x;", 1), std::runtime_error);        // more components than variables
  EXPECT_EQ(message<std::out_of_range>([] { C("var:x,y,z;fun:x,y,z;", -1); }),
            "BasicFunction error: invalid argument -1 in method setOrder");
  EXPECT_EQ(message<std::runtime_error>([] { C("var:x,y,z;fun:x*q;", 1); }),
            "undefined symbol 'q' in the formula: x*q");
  EXPECT_EQ(message<std::runtime_error>([] { C(std::string("var:x,y,z;"), 1); }), "Connot find 'fun:' in var:x,y,z;");

  // Two components: only variables 0 and 1 are loaded, z is a parameter.
  C f("var:x,y,z;fun:x*y,y-z;", 1);
  EXPECT_EQ(f.m_numComponents, 2);
  // Order 1 has coefficients 0 and 1, so 2 is the first index out of range.
  EXPECT_THROW(f(vec<T>(1, 2, 3), 2), std::out_of_range);
  EXPECT_THROW(f(vec<T>(1, 2, 3), -1), std::out_of_range);
  f.assignParameter("z", T(5.0));
  // With z fixed at 5 the result is 2 * 3 = 6 and 3 - 5 = -2. The 7 in the argument is ignored,
  // and the unused third component is zero.
  fo::expectVector(f(vec<T>(2, 3, 7), 0), {6, -2, 0}, "two components");
  fo::expectMatrix(f[vec<T>(2, 3, 7)], {{{3, 2, 0}, {0, 1, 0}, {0, 0, 0}}}, "two by two");

  C2Coeff second(3);
  // The map holds trees for first derivatives only, so second ones can't be delivered.
  EXPECT_THROW(f.secondDerivatives(vec<T>(1, 2, 3), second), std::runtime_error);
}

TYPED_TEST(CnMapTest, DefaultMapIsConstantZero) {
  using T = TypeParam;
  typename TestFixture::C f;
  EXPECT_EQ(f.m_numComponents, 1);
  EXPECT_EQ(f.m_numVars, 1);
  EXPECT_EQ(f.m_order, 1);
  // One component in one variable needs two trees, the value and its derivative.
  EXPECT_EQ(f.m_nodes.size(), 2);
  for (int e = 0; e < 2; ++e) {
    EXPECT_TRUE(f.m_nodes.m_elements[e]->isConstantNode());
    expectExact(f.m_nodes.m_elements[e]->coefficient(0), 0, "zero tree");
  }
  // Its copy is a default map too.
  typename TestFixture::C copy(f);
  EXPECT_EQ(copy.m_nodes.size(), 2);
  expectExact(copy(vec<T>(4, 4, 4), 0)[0], 0, "copy of the default map");
}

// Copying as the integrator does: variables first, then the texts parsed
// anew into this map's own trees.
TYPED_TEST(CnMapTest, CopiesParseTheirOwnTrees) {
  using T = TypeParam;
  using C = typename TestFixture::C;
  auto source = std::make_unique<C>("var:x,y,z,a;fun:a*x*y,y-z,x*z;", 1);
  // With three components the fourth variable, a, acts as a parameter. Its value has to travel
  // with the copies.
  source->assignParameter("a", T(2.0));

  C integratorCopy;
  // The old definition is cleared before the new variables arrive, and the formulas come after the
  // variables because parsing needs their names.
  integratorCopy.clearDefinition();
  integratorCopy.copyVariables(*source);
  integratorCopy.copyFrom(*source);
  integratorCopy.setOrder(3);
  C constructed(*source);
  for (int e = 0; e < source->m_nodes.size(); ++e) {
    EXPECT_NE(integratorCopy.m_nodes.m_elements[e], source->m_nodes.m_elements[e]);
  }
  // The source is destroyed before the copies are evaluated, so a copy that still used its nodes
  // could not pass unnoticed by the checks on its values.
  source.reset();

  // setOrder(3) gives four coefficients, independently of the source's order 1.
  EXPECT_EQ(integratorCopy.m_order, 4);
  for (C* m : {&integratorCopy, &constructed}) {
    // At (1, 2, 3) with a = 2 the values are 2 * 1 * 2 = 4, 2 - 3 = -1 and 1 * 3 = 3.
    fo::expectVector((*m)(vec<T>(1, 2, 3), 0), {4, -1, 3}, "copy value");
    fo::expectMatrix((*m)[vec<T>(1, 2, 3)], {{{4, 2, 0}, {0, 1, -1}, {3, 0, 1}}}, "copy Jacobian");
  }
  integratorCopy.assignParameter("a", T(-1.0));
  fo::expectVector(constructed(vec<T>(1, 2, 3), 0), {4, -1, 3}, "independent parameters");
  fo::expectVector(integratorCopy(vec<T>(1, 2, 3), 0), {-2, -1, 3}, "own parameter");

  // The target differs in variable names, number of components and order, so the assignment has to
  // replace all of them.
  C assigned("var:u,v,w;fun:u;", 0);
  assigned = constructed;
  fo::expectVector(assigned(vec<T>(1, 2, 3), 0), {4, -1, 3}, "assigned");
}

// A node the integrator holds a reference on outlives the map.
TYPED_TEST(CnMapTest, NodesSharedWithAHolderSurviveTheMap) {
  using T = TypeParam;
  Node<T>* kept = nullptr;
  {
    typename TestFixture::C f("var:x,y,z;fun:x*y,z,x;", 1);
    kept = f.m_nodes.m_elements[0];
    // This second reference keeps the node alive when the map gives up its own at the end of the
    // block.
    ++kept->m_refCount;
  }
  EXPECT_EQ(kept->m_refCount, 1);
  EXPECT_EQ(kept->m_order, 2);
  // The test now holds the last reference and has to delete the node, or TearDown would count it
  // as left over.
  if (--kept->m_refCount == 0) delete kept;
}

// The same field as a vector field and as a map with derivative trees:
// both contain the exact coefficients along the curve and agree to the
// last bit, and computeDerivatives writes those coefficients into the
// series nodes level by level.
TYPED_TEST(CnMapTest, VanDerPolAgreesWithTheVectorFieldAndTheExactSeries) {
  using T = TypeParam;
  const int p = 3;
  typename TestFixture::C cn(fo::kVanDerPol, p);
  rigo::map::Map<Matrix<T, 3, 3>> field(fo::kVanDerPol, p);
  const std::vector<fo::QVector> curve = fo::testCurve();
  // The reference series are computed in rationals from the same curve, so they carry no rounding.
  const std::vector<fo::QVector> fSeries = fo::vanDerPolSeries(curve);
  const std::vector<fo::QMatrix> jSeries = fo::vanDerPolJacobianSeries(curve);

  typename TestFixture::V iv[p + 1];
  Matrix<T, 3, 3> im[p + 1];
  for (int k = 0; k <= p; ++k) iv[k] = fo::toVector<T>(curve[k]);
  // Fills im[0] to im[p] with the coefficients of the Jacobian along the curve, which the loop
  // below compares with the derivative trees.
  field.variational(iv, im, p);

  OwnedSeries<T> series(3, 1, p + 1);
  // k has to rise from 0, because coefficient k of a product also uses the coefficients below k.
  for (int k = 0; k <= p; ++k) {
    const auto fromField = field(iv[k], k);
    cn.computeDerivatives(iv[k], series.nodes, k, 0, 1);
    for (int i = 0; i < 3; ++i) {
      const std::string label = "k=" + std::to_string(k) + " component " + std::to_string(i);
      // In a block of 4 the value is at 4 * i and the derivative by variable j at 4 * i + 1 + j.
      expectExact(series.coefficient(4 * i, k), fSeries[k][i], label);
      EXPECT_TRUE(same(series.coefficient(4 * i, k), fromField[i])) << label;
      for (int j = 0; j < 3; ++j) {
        expectExact(series.coefficient(4 * i + 1 + j, k), jSeries[k][i][j], label + " by " + std::to_string(j));
        EXPECT_TRUE(same(series.coefficient(4 * i + 1 + j, k), im[k][i][j])) << label << " by " << j;
      }
    }
  }

  const auto at = fo::toVector<T>(curve[0]);
  const auto a = cn[at];
  const auto b = field[at];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(same(a[i][j], b[i][j])) << i << "," << j;
  }
  fo::expectMatrix(a, jSeries[0], "Jacobian");
  // Evaluation starts again at coefficient 0, this time through the call operator of both objects.
  for (int k = 0; k <= p; ++k) {
    const auto u = cn(iv[k], k);
    const auto v = field(iv[k], k);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(same(u[i], v[i])) << k << " " << i;
  }
}

}  // namespace
