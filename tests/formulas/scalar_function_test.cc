/*
 * Defines functions by assigning formula texts, evaluates them at points or one Taylor coefficient
 * at a time, and compares the results with exact rationals. Evaluation at an index k keeps state:
 * a call passes only the k-th coefficients of the arguments and builds on those of earlier calls,
 * so setOrder comes first and k then rises from 0. Error texts are compared verbatim, and after an
 * error the same object is used again to show that it still works. Each test runs over double and
 * Interval.
 */
#include "formulas/function.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/vector.h"
#include "tests/formulas/field_oracle.h"
#include "tests/formulas/series_oracle.h"

using rigo::Interval;
using rigo::map::Function;
using rigo::map::Node;

using field_oracle::expectExact;
using field_oracle::vec;

namespace {

// Vectors have three coordinates throughout, while the formulas declare two, three or four
// variables to exercise the count rules.
template <typename T>
class FunctionTest : public ::testing::Test {
 protected:
  using F = Function<Vector<T, 3>>;
  using V = Vector<T, 3>;
  // Every test must free every node it made.
  void TearDown() override { EXPECT_EQ(Node<T>::liveNodeCount(), liveAtStart); }
  // Initialised when the fixture is constructed, before the test body runs. TearDown comes after
  // the body's local functions are destroyed, so their nodes must be gone by then.
  long liveAtStart = Node<T>::liveNodeCount();
};
using Scalars = ::testing::Types<double, Interval>;
TYPED_TEST_SUITE(FunctionTest, Scalars);

// Catches only E and types derived from it; another exception escapes and fails the test. If
// nothing is thrown, the returned text matches none of the expected messages, so the comparison
// fails.
template <typename E, typename F>
std::string message(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "no error of the expected kind";
}

TYPED_TEST(FunctionTest, ValueAndTaylorCoefficientsAlongACurve) {
  using T = TypeParam;
  typename TestFixture::F f;
  f = "var:x,y,z;fun:x*y+z;";
  expectExact(f(vec<T>(2, 3, 4)), 10, "value");
  f.setOrder(2);
  expectExact(f(vec<T>(2, 3, 4), 0), 10, "k=0");
  // The product rule gives x1*y0 + x0*y1 + z1 = 1*3 + 2*0 + 0 = 3, which uses the values 2 and 3
  // passed at k = 0.
  expectExact(f(vec<T>(1, 0, 0), 1), 3, "k=1");
  expectExact(f(vec<T>(0, 0, 0), 2), 0, "k=2");

  // A rational function along a curve of non-dyadic coefficients, against
  // the exact series: g = x*y/(1+z*z) - x.
  f = "var:x,y,z;fun:x*y/(1+z*z)-x;";
  f.setOrder(3);
  const auto curve = field_oracle::testCurve();
  const oracle::QSeries x = field_oracle::coordinate(curve, 0), y = field_oracle::coordinate(curve, 1),
                        z = field_oracle::coordinate(curve, 2);
  oracle::QSeries denominator = oracle::product(z, z);
  // Adding 1 to z*z changes the constant term only.
  denominator[0] += 1;
  const oracle::QSeries quotient = oracle::quotient(oracle::product(x, y), denominator);
  for (int k = 0; k <= 3; ++k) {
    expectExact(f(field_oracle::toVector<T>(curve[k]), k), quotient[k] - x[k], "k=" + std::to_string(k));
  }
}

TYPED_TEST(FunctionTest, ParametersKeepTheirValueAndAreNeverFilledFromTheArgument) {
  using T = TypeParam;
  typename TestFixture::F f;
  f = "var:x,y,z,a;fun:a*x;";
  // The fourth variable has no coordinate in the vector and takes its value from here, so more
  // variables than coordinates are accepted.
  f.assignParameter("a", T(5.0));
  expectExact(f(vec<T>(3, 1, 1)), 15, "a=5");
  expectExact(f(vec<T>(-2, 7, 7)), -10, "a kept");
  f.assignParameter("b", T(9.0));  // not a variable: ignored
  f.setOrder(1);                   // keeps the value
  expectExact(f(vec<T>(1, 0, 0), 0), 5, "after setOrder");
  // The parameter is constant along the curve, so coefficient 1 is a*x1 = 5*2.
  expectExact(f(vec<T>(2, 0, 0), 1), 10, "k=1");
}

TYPED_TEST(FunctionTest, EvaluationErrors) {
  using T = TypeParam;
  typename TestFixture::F f;
  f = "var:x,y;fun:x*y;";
  // Fewer variables than coordinates is an error in both overloads. Their texts differ in the
  // overload named and in the ending, so each is spelled out.
  EXPECT_EQ(message<std::runtime_error>([&] { f(vec<T>(1, 2, 3)); }),
            "Exception in Function::operator(const VectorType &)\nVectorType has 3 coordinates\n"
            "Function object has 2 variables \n");
  EXPECT_EQ(message<std::runtime_error>([&] { f(vec<T>(1, 2, 3), 0); }),
            "Exception in Function::operator(const VectorType &,int)\nVectorType has 3 coordinates\n"
            "Function object has 2 variables");

  f = "var:x,y,z;fun:x;";
  EXPECT_EQ(message<std::out_of_range>([&] { f(vec<T>(1, 2, 3), 1); }),
            "Incorrect index 1 in Function::operator()(const vector&, int)\nThe m_order is 0\n");
  EXPECT_EQ(message<std::out_of_range>([&] { f(vec<T>(1, 2, 3), -1); }),
            "Incorrect index -1 in Function::operator()(const vector&, int)\nThe m_order is 0\n");
  EXPECT_EQ(message<std::out_of_range>([&] { f.setOrder(-1); }),
            "BasicFunction error: invalid argument -1 in method setOrder");
  expectExact(f(vec<T>(4, 2, 3)), 4, "unchanged by the errors");

  // At x = y the divisor is zero. The next call, 1/(3-1) = 1/2, must not see anything left by the
  // failed one.
  f = "var:x,y,z;fun:1/(x-y);";
  EXPECT_ANY_THROW(f(vec<T>(1, 1, 0)));
  expectExact(f(vec<T>(3, 1, 0)), mpq_class(1, 2), "after a failed evaluation");
}

// The obvious fault: a failed assignment must leave the zero function of
// one variable whose counts match its storage, on every failure path; a
// later evaluation then fails cleanly instead of writing through null.
TYPED_TEST(FunctionTest, FailedAssignmentsLeaveTheZeroFunction) {
  using T = TypeParam;
  const std::string wrapped = "exception in Function &Function::operator=(const string &)\n";
  struct Case {
    const char* text;
    std::string expected;
    bool outOfRange;
  };
  const Case cases[] = {
      {"var:x,y,z;fun:x*y", wrapped + "Cannot find delimiter ';' in the formula var:x,y,z;fun:x*y", false},
      {"var:x,y,z;", wrapped + "Cannot find delimiter ';' in the formula var:x,y,z;", false},
      {"var:x,y,z;fun:x*w;", wrapped + "undefined symbol 'w' in the formula: x*w", false},
      {"fun:x;", "Connot find 'var:' in fun:x;", false},
      {"var:x,y,z;fun:x*;", "basic_string::at", true},
  };
  for (const Case& c : cases) {
    typename TestFixture::F f;
    // Four variables and order 2 differ from the zero function's counts, so a value left over from
    // this definition would show in the checks below.
    f = "var:x,y,z,p;fun:x+y+z+p;";
    f.setOrder(2);
    const std::string got = c.outOfRange ? message<std::out_of_range>([&] { f = c.text; })
                                         : message<std::runtime_error>([&] { f = c.text; });
    EXPECT_EQ(got, c.expected) << c.text;
    // The derivative text carries the variable list, here empty, so it also shows that the old
    // names are gone.
    EXPECT_EQ(f[0], "var:;fun:0;") << c.text;
    EXPECT_EQ(message<std::runtime_error>([&] { f(vec<T>(1, 2, 3)); }),
              "Exception in Function::operator(const VectorType &)\nVectorType has 3 coordinates\n"
              "Function object has 1 variables \n")
        << c.text;
    f = "var:x,y,z;fun:x-z;";
    expectExact(f(vec<T>(5, 0, 2)), 3, std::string("reassigned after ") + c.text);
  }
}

TYPED_TEST(FunctionTest, PartialDerivativeTextsAreCompleteDefinitions) {
  using T = TypeParam;
  typename TestFixture::F f;
  f = "var:x,y,z;fun:y;";
  EXPECT_EQ(f[0], "var:x,y,z;fun:0;");
  EXPECT_EQ(message<std::runtime_error>([&] { f[3]; }),
            "Exception in Function::operator[](int i)\nCannot compute partial derivative with respect to 3 "
            "coordinate\nFunction object has 3 variables");
  EXPECT_ANY_THROW(f[-1]);

  // d/dy of x*x*y + z/y = x*x - z/y^2, evaluated through its own text.
  f = "var:x,y,z;fun:x*x*y+z/y;";
  typename TestFixture::F d;
  // Works because the text includes the variable list and the closing delimiter, just as an
  // assignment requires.
  d = f[1];
  const mpq_class x(3, 7), y(-5, 3), z(2, 9);
  expectExact(d(field_oracle::toVector<T>({x, y, z})), x * x - z / (y * y), "d/dy");

  // A copy keeps the derivative texts already computed.
  typename TestFixture::F copy;
  copy = f;
  EXPECT_EQ(copy[1], f[1]);
  EXPECT_EQ(copy.derivativeFormula(0), f.derivativeFormula(0));
}

TYPED_TEST(FunctionTest, CopiesAreIndependent) {
  using T = TypeParam;
  // Declared outside the block so that it outlives the source, which is freed at the closing
  // brace.
  typename TestFixture::F copy;
  {
    auto source = std::make_unique<typename TestFixture::F>();
    *source = "var:x,y,z,a;fun:a*(x+y)-z;";
    source->setOrder(1);
    source->assignParameter("a", T(2.0));
    copy = *source;
    typename TestFixture::F constructed(*source);
    // Made after both copies: with a = 2 they give 2*(1+2) - 3 = 3, whereas a shared parameter
    // would give 297.
    source->assignParameter("a", T(100.0));
    expectExact(constructed(vec<T>(1, 2, 3)), 3, "copy constructed");
  }
  expectExact(copy(vec<T>(1, 2, 3), 0), 3, "source destroyed");
  // Index 1 is accepted only if the order came along with the copy; the value is 2*(1+1) - 1 = 3.
  expectExact(copy(vec<T>(1, 1, 1), 1), 3, "order copied");

  copy = copy;
  expectExact(copy(vec<T>(1, 2, 3)), 3, "self-assignment");

  const typename TestFixture::F zero;
  EXPECT_EQ(zero[0], "var:;fun:0;");
  copy = zero;
  EXPECT_EQ(copy[0], "var:;fun:0;");
}

}  // namespace
