/*
 * Builds vector fields from formula texts and compares their values, Jacobians and Taylor
 * coefficients with exact rationals; the typed tests run once for double and once for Interval. A
 * call f(x, k) takes coefficient k of the argument and continues the expansion from the earlier
 * calls, so the tests call it with k = 0, 1, 2 and so on in order. Evaluating f[x] gives the
 * Jacobian at a point, and variational gives the Jacobian's coefficients along a whole curve. The
 * fixture also compares the number of live nodes before and after each test.
 */
#include "formulas/map.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "tests/formulas/field_oracle.h"
#include "tests/formulas/series_oracle.h"

using rigo::Interval;
using rigo::map::Node;
namespace fo = field_oracle;

using field_oracle::expectExact;
using field_oracle::vec;

namespace {

template <typename T>
class MapTest : public ::testing::Test {
 protected:
  using M = rigo::map::Map<Matrix<T, 3, 3>>;
  using V = Vector<T, 3>;
  using Mat = Matrix<T, 3, 3>;
  // Runs after the test body has ended, when the maps declared there are already destroyed, so any
  // difference means that nodes were leaked or released too often.
  void TearDown() override { EXPECT_EQ(Node<T>::liveNodeCount(), liveAtStart); }
  // Initialised when the fixture is constructed, before the body builds its first map.
  long liveAtStart = Node<T>::liveNodeCount();
};
using Scalars = ::testing::Types<double, Interval>;
TYPED_TEST_SUITE(MapTest, Scalars);

fo::QVector qvec(long a, long b, long c) { return {mpq_class(a), mpq_class(b), mpq_class(c)}; }

// Runs f and returns the text of the exception of kind E. If nothing is thrown, the fallback text
// makes the caller's comparison fail, while an exception of another kind passes through and fails
// the test by itself. std::out_of_range does not derive from std::runtime_error, so the tests tell
// the two kinds apart.
template <typename E, typename F>
std::string message(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "no error of the expected kind";
}

TYPED_TEST(MapTest, RotationFieldValuesJacobianAndSolutionCoefficients) {
  using T = TypeParam;
  typename TestFixture::M f("var:x,y,z;fun:y,-x,0;", 2);
  EXPECT_EQ(f.m_numComponents, 3);
  fo::expectVector(f(vec<T>(1, 2, 3), 0), qvec(2, -1, 0), "value");
  const fo::QMatrix rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}};
  fo::expectMatrix(f[vec<T>(1, 2, 3)], rotation, "Jacobian");
  // The field is linear, so its Jacobian must be the same at every point.
  fo::expectMatrix(f[vec<T>(-7, 0.5, 9)], rotation, "Jacobian elsewhere");

  // c[0] = (1,0,0), c[i+1] = f(c[i], i) / (i+1).
  std::vector<typename TestFixture::V> c{vec<T>(1, 0, 0)};
  // From c[0] = (1, 0, 0) the field gives (0, -1, 0), divided by 1 for c[1]. The field of c[1] is
  // (-1, 0, 0), divided by 2 for c[2] = (-1/2, 0, 0).
  for (int i = 0; i < 2; ++i) {
    typename TestFixture::V next = f(c[i], i);
    next /= T(i + 1.0);
    c.push_back(next);
  }
  fo::expectVector(c[1], qvec(0, -1, 0), "c1");
  fo::expectVector(c[2], {mpq_class(-1, 2), 0, 0}, "c2");
  // A negative index gives the zero vector, whereas an index above the order, here 3 against 2,
  // throws.
  fo::expectVector(f(vec<T>(5, 5, 5), -1), qvec(0, 0, 0), "negative index");
  EXPECT_THROW(f(vec<T>(1, 2, 3), 3), std::out_of_range);
}

// The Van der Pol field of the flow maps against its exact rational
// values, Jacobian and the Taylor coefficients of both along a curve.
TYPED_TEST(MapTest, VanDerPolFieldAgainstExactRationals) {
  using T = TypeParam;
  const int p = 3;
  typename TestFixture::M f(fo::kVanDerPol, p);
  const std::vector<fo::QVector> curve = fo::testCurve();
  const std::vector<fo::QVector> fSeries = fo::vanDerPolSeries(curve);
  const std::vector<fo::QMatrix> jSeries = fo::vanDerPolJacobianSeries(curve);

  // The order of k matters: coefficient k of a product such as x*x needs the argument's
  // coefficients 0 to k, and each call passes only the newest one.
  for (int k = 0; k <= p; ++k) {
    fo::expectVector(f(fo::toVector<T>(curve[k]), k), fSeries[k], "f coefficient " + std::to_string(k));
  }
  fo::expectMatrix(f[fo::toVector<T>(curve[0])], jSeries[0], "Jacobian");

  // The last argument of variational is the highest index, not a count, so both arrays need p + 1
  // entries.
  typename TestFixture::V iv[p + 1];
  typename TestFixture::Mat im[p + 1];
  for (int k = 0; k <= p; ++k) iv[k] = fo::toVector<T>(curve[k]);
  f.variational(iv, im, p);
  for (int k = 0; k <= p; ++k) fo::expectMatrix(im[k], jSeries[k], "variational " + std::to_string(k));

  // The solution's coefficients as the integrator forms them.
  std::vector<fo::QVector> exact{curve[0]};
  std::vector<typename TestFixture::V> c{iv[0]};
  // Step i needs the exact coefficients 0 to i only, which the earlier passes have already
  // appended; the series is therefore computed afresh from the longer list each time. The calls to
  // f start again at index 0, which begins a new expansion from c[0].
  for (int i = 0; i < p; ++i) {
    const fo::QVector fi = fo::vanDerPolSeries(exact)[i];
    exact.push_back({fi[0] / (i + 1), fi[1] / (i + 1), fi[2] / (i + 1)});
    typename TestFixture::V next = f(c[i], i);
    next /= T(i + 1.0);
    c.push_back(next);
  }
  for (int i = 0; i <= p; ++i) fo::expectVector(c[i], exact[i], "solution coefficient " + std::to_string(i));
}

TEST(MapIntervals, JacobianOverABoxEnclosesItsRange) {
  rigo::map::Map<Matrix<Interval, 3, 3>> f(fo::kVanDerPol, 1);
  const Vector<Interval, 3> box(Interval(-0.5, 0.25), Interval(1.0, 2.0), Interval(-1.0, 1.0));
  // Only enclosure is required, so a result wider than the true range passes. The constant entries
  // 1 and -8 are checked from both sides too, since outward rounding may widen them.
  const Matrix<Interval, 3, 3> J = f[box];
  // 1 - 3x^2 over x in [-1/2, 1/4] is [1/4, 1].
  EXPECT_LE(J[0][0].left(), 0.25);
  EXPECT_GE(J[0][0].right(), 1.0);
  EXPECT_LE(J[0][1].left(), 1.0);
  EXPECT_GE(J[0][1].right(), 1.0);
  EXPECT_LE(J[2][2].left(), -8.0);
  EXPECT_GE(J[2][2].right(), -8.0);
}

TYPED_TEST(MapTest, VariationalChecksItsIndexAndWritesNothingElse) {
  using T = TypeParam;
  typename TestFixture::M f("var:x,y,z;fun:x*y,z*z,x;", 1);
  typename TestFixture::V iv[3] = {vec<T>(2, 3, 5), vec<T>(1, 1, 1), vec<T>(0, 0, 0)};
  typename TestFixture::Mat im[3];
  // 42 is a marker that none of the expected derivatives equals, so a write to an entry beyond the
  // requested index shows up.
  for (auto& m : im) m = T(42.0);
  f.variational(iv, im, 0);
  // At (2, 3, 5) the rows are the derivatives of x*y, which are (3, 2, 0), of z*z, which are (0,
  // 0, 10), and of x.
  fo::expectMatrix(im[0], {{{3, 2, 0}, {0, 0, 10}, {1, 0, 0}}}, "p=0");
  expectExact(im[1][0][0], 42, "im[1] untouched");

  const std::string prefix = "exception in void Map::variational(vectorType iv[], matrixType im[], int p)\n";
  // The arrays have three entries although the order is 1, so index 2 is refused because of the
  // order and not for want of space.
  EXPECT_EQ(message<std::out_of_range>([&] { f.variational(iv, im, 2); }),
            prefix + "Cannot compute 2-th Taylor coefficient\nThe order is 1");
  EXPECT_EQ(message<std::out_of_range>([&] { f.variational(iv, im, -1); }),
            prefix + "negative index of Taylor coefficient");
  expectExact(im[1][0][0], 42, "untouched by the errors");
}

TYPED_TEST(MapTest, ParametersReachEveryComponentAndDerivative) {
  using T = TypeParam;
  typename TestFixture::M f("var:x,y,z,a;fun:a*y,-a*x,a*z*z;", 0);
  // The parameter is an ordinary fourth variable set by name. The value must reach the derivative
  // formulas as well as the components: at z = 3 with a = 3, a*z*z is 27 and its derivative 2*a*z
  // is 18. The Jacobian has no column for a itself.
  f.assignParameter("a", T(3.0));
  fo::expectVector(f(vec<T>(1, 2, 3), 0), qvec(6, -3, 27), "value with a=3");
  fo::expectMatrix(f[vec<T>(1, 2, 3)], {{{0, 3, 0}, {-3, 0, 0}, {0, 0, 18}}}, "Jacobian with a=3");
  f.assignParameter("b", T(100.0));
  fo::expectVector(f(vec<T>(1, 2, 3), 0), qvec(6, -3, 27), "unknown name ignored");
}

TYPED_TEST(MapTest, FewerComponentsThanCoordinates) {
  using T = TypeParam;
  typename TestFixture::M f("var:x,y,z;fun:x*z,y-z;", 0);
  EXPECT_EQ(f.m_numComponents, 2);
  // The component that the text does not give reads as zero: x*z is 10, y-z is -2, and the third
  // entry stays 0.
  fo::expectVector(f(vec<T>(2, 3, 5), 0), qvec(10, -2, 0), "value");
  // Derivatives by the first two variables only.
  fo::expectMatrix(f[vec<T>(2, 3, 5)], {{{5, 0, 0}, {0, 1, 0}, {0, 0, 0}}}, "Jacobian");
}

TYPED_TEST(MapTest, ConstructionErrors) {
  using M = typename TestFixture::M;
  const std::string charPrefix = "exception in constructor Map::Map(const char *, int)\n";
  const std::string stringPrefix = "exception in constructor Map::Map(const string&, int)\n";
  const std::string functionPrefix = "exception in Function &Function::operator=(const string &)\n";

  // With three variables the fourth component has no matching fourth derivative, and that error is
  // the one reported, rather than the limit on components.
  EXPECT_EQ(message<std::runtime_error>([] { M("var:x,y,z;fun:x,y,z,x;", 1); }),
            charPrefix + "Exception in Function::operator[](int i)\nCannot compute partial derivative with "
                         "respect to 3 coordinate\nFunction object has 3 variables");
  // Four components over four variables could be built, but not evaluated.
  EXPECT_EQ(message<std::runtime_error>([] { M("var:x,y,z,w;fun:x,y,z,w;", 1); }),
            charPrefix + "Map::Map - a vector field has at most 3 components, the text has 4");
  // The text passes through two layers, each putting its own prefix in front: the constructor's
  // comes first, then the one of the function that parses the formula. The const char* and
  // std::string constructors differ only in the first.
  EXPECT_EQ(message<std::runtime_error>([] { M("var:x,y,z;fun:x*q,y,z;", 1); }),
            charPrefix + functionPrefix + "undefined symbol 'q' in the formula: x*q");
  EXPECT_EQ(message<std::runtime_error>([] { M(std::string("var:x,y,z;fun:x*q,y,z;"), 1); }),
            stringPrefix + functionPrefix + "undefined symbol 'q' in the formula: x*q");
  EXPECT_EQ(message<std::runtime_error>([] { M("var:x,y,z;", 1); }), charPrefix + "Connot find 'fun:' in var:x,y,z;");
  EXPECT_EQ(message<std::runtime_error>([] { M(std::string("fun:x;"), 1); }),
            stringPrefix + "Connot find 'var:' in fun:x;");
  // The out_of_range errors arrive without the constructor's prefix, unlike the runtime_error
  // cases above.
  EXPECT_EQ(message<std::out_of_range>([] { M("var:x,y,z;fun:x,y,z;", -1); }),
            "BasicFunction error: invalid argument -1 in method setOrder");
  EXPECT_EQ(message<std::out_of_range>([] { M("var:x,y,z;fun:x+,y,z;", 1); }), "basic_string::at");
}

// Nested calls: a derivative text grows with the square of the nesting, so
// the depth limit of the parser bounds the work. 254 nested sines are the
// deepest whose derivative text (one level deeper) is parsed too; 1000 are
// refused at once.
TYPED_TEST(MapTest, NestedCallsAreBoundedByTheDepthLimit) {
  using M = typename TestFixture::M;
  using V = typename TestFixture::V;
  // For n = 2 this gives "sin(sin(x))".
  const auto nestedSin = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "sin(";
    s += "x";
    for (int i = 0; i < n; ++i) s += ")";
    return s;
  };
  const M m("var:x,y,z;fun:" + nestedSin(254) + ",y,z;", 1);
  // d/dx sin(sin(...sin(x))) at 0 is the product of cos(0) = 1.
  const auto J = m[V(0.0, 0.0, 0.0)];
  if constexpr (std::is_floating_point_v<TypeParam>) {
    EXPECT_NEAR(J[0][0], 1.0, 1e-12);
  } else {
    EXPECT_LE(J[0][0].left(), 1.0);
    EXPECT_GE(J[0][0].right(), 1.0);
  }
  const std::string tooDeep = "formula nested deeper than 256 levels";
  // 255 is the first depth past the accepted 254, and 1000 lies far beyond it.
  for (int n : {255, 1000}) {
    const std::string error = message<std::runtime_error>([&] { M("var:x,y,z;fun:" + nestedSin(n) + ",y,z;", 1); });
    // Searches for the phrase only, so the text around it may vary.
    EXPECT_NE(error.find(tooDeep), std::string::npos) << n << ": " << error;
  }
}

TYPED_TEST(MapTest, SetOrderRefusesANegativeOrderBeforeChangingAnything) {
  using T = TypeParam;
  typename TestFixture::M f("var:x,y,z;fun:x*x,y,z;", 1);
  EXPECT_EQ(message<std::out_of_range>([&] { f.setOrder(-2); }),
            "BasicFunction error: invalid argument -2 in method setOrder");
  EXPECT_EQ(f.m_taylorOrder, 1);
  // Along x = 3 + t the component x*x is 9 + 6t + t^2, so the coefficients 9 and 6 show that the
  // map still works at its old order after the refusal.
  expectExact(f(vec<T>(3, 0, 0), 0)[0], 9, "k=0");
  expectExact(f(vec<T>(1, 0, 0), 1)[0], 6, "k=1");

  f.setOrder(3);
  EXPECT_EQ(f.m_taylorOrder, 3);
  // Order 3 needs four coefficients, and the curve 3 + t is filled up with zeros.
  typename TestFixture::V iv[4] = {vec<T>(3, 0, 0), vec<T>(1, 0, 0), vec<T>(0, 0, 0), vec<T>(0, 0, 0)};
  typename TestFixture::Mat im[4];
  f.variational(iv, im, 3);
  // The derivative 2x is 6 + 2t along the curve, and its coefficient 1 is 2.
  expectExact(im[1][0][0], 2, "d(2x)/dt along x = 3 + t");
}

TYPED_TEST(MapTest, CopiesAreIndependent) {
  using T = TypeParam;
  using M = typename TestFixture::M;
  auto source = std::make_unique<M>("var:x,y,z,a;fun:a*x,y*z,x-y;", 1);
  source->assignParameter("a", T(2.0));
  M copy(*source);
  // Starts with other variables, a single component and order 0, so that the assignment has to
  // replace all of them.
  M assigned("var:u,v,w;fun:u;", 0);
  assigned = *source;
  // The source is destroyed before the copies are used: a copy that still pointed into its trees
  // would read freed memory.
  source.reset();

  for (M* m : {&copy, &assigned}) {
    EXPECT_EQ(m->m_numComponents, 3);
    EXPECT_EQ(m->m_taylorOrder, 1);
    // With a = 2 carried over from the source, the components are 2*1, 2*3 and 1-2.
    fo::expectVector((*m)(vec<T>(1, 2, 3), 0), qvec(2, 6, -1), "copy value");
    fo::expectMatrix((*m)[vec<T>(1, 2, 3)], {{{2, 0, 0}, {0, 3, 2}, {1, -1, 0}}}, "copy Jacobian");
  }
  copy.assignParameter("a", T(5.0));
  fo::expectVector(assigned(vec<T>(1, 2, 3), 0), qvec(2, 6, -1), "copies do not share parameters");

  // An assignment that released its own trees before copying would lose them here.
  assigned = assigned;
  fo::expectVector(assigned(vec<T>(1, 2, 3), 0), qvec(2, 6, -1), "self-assignment");
}

// An expansion of the components is not disturbed by derivative
// evaluations between its steps.
TYPED_TEST(MapTest, ComponentExpansionSurvivesJacobianEvaluations) {
  using T = TypeParam;
  // The three calls for k = 0, 1, 2 form one expansion, with Jacobians at unrelated points in
  // between. If those overwrote the stored x = 1 with 10, coefficient 1 of x*x would come out as
  // 2*10*1 = 20 instead of 2.
  typename TestFixture::M f("var:x,y,z;fun:x*x,y*x,z;", 2);
  const auto a = f(vec<T>(1, 2, 0), 0);
  (void)a;
  (void)f[vec<T>(10, 10, 10)];
  const auto b = f(vec<T>(1, 0, 0), 1);
  (void)f[vec<T>(-3, 4, 4)];
  const auto c = f(vec<T>(0, 0, 0), 2);
  // x = 1 + t, y = 2: x^2 = 1 + 2t + t^2, xy = 2 + 2t.
  expectExact(b[0], 2, "x^2 k=1");
  expectExact(c[0], 1, "x^2 k=2");
  expectExact(b[1], 2, "xy k=1");
  expectExact(c[1], 0, "xy k=2");
}

}  // namespace
