// Every failure of the node recurrences: the input that triggers it, the
// index at which it happens, the exception and its text; a retry of the
// failed request fails again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "formulas/nodes.h"
#include "numerics/intervals/interval.h"

namespace {

using namespace rigo::map;
using rigo::Interval;

// Names the catch clause in failure that must take the exception. The enum is scoped, so its
// Interval does not clash with rigo::Interval.
enum class Kind { Runtime, Range, Interval };

template <typename T>
struct ErrorCase {
  std::string name;
  T x0;  // x(t) = x0 + t
  // Builds the formula on top of x and returns its root. The root must reach x, because run
  // deletes nothing but the root.
  std::function<Node<T>*(Node<T>* x, int order)> build;
  // Every lower index must succeed first; 0 means that the very first request fails.
  int failsAt;
  Kind kind;
  std::string what;
};

// Makes a constant leaf for a parent node to take over, so it needs no delete of its own.
template <typename T>
Node<T>* num(const T& v, int order) {
  return new ConsNode<T>(v, order);
}

// Returns the message and checks the exception type on the way. The range_error clause has to come
// before runtime_error, its base class; in the reverse order a domain error would be taken for
// Kind::Runtime.
template <typename T>
std::string failure(Node<T>& root, int k, Kind kind) {
  try {
    root.coefficient(k);
  } catch (const rigo::intervals::IntervalError<double>& e) {
    EXPECT_EQ(kind, Kind::Interval);
    return e.what();
  } catch (const std::range_error& e) {
    EXPECT_EQ(kind, Kind::Range);
    return e.what();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(kind, Kind::Runtime) << typeid(e).name();
    return e.what();
  }
  return "no exception";
}

template <typename T>
void run(const std::vector<ErrorCase<T>>& cases) {
  // Compared again after the last case: a node that a failed computation or the deletion of a root
  // left behind would raise the count.
  const long live = Node<T>::liveNodeCount();
  constexpr int order = 4;
  for (const ErrorCase<T>& c : cases) {
    SCOPED_TRACE(c.name);
    // Coefficients x0, 1, 0, 0 of the curve x0 + t. The vector is declared before the root and
    // outlives it, since the variable node reads from this storage.
    std::vector<T> storage(order, T(0.0));
    storage[0] = c.x0;
    storage[1] = T(1.0);
    Node<T>* root = c.build(new VarNode<T>(storage.data(), order, 0), order);
    for (int k = 0; k < c.failsAt; ++k) EXPECT_NO_THROW(root->coefficient(k)) << k;
    EXPECT_EQ(failure(*root, c.failsAt, c.kind), c.what);
    // A node that marked the index as computed despite the failure would now return a stale entry
    // instead of throwing.
    EXPECT_EQ(failure(*root, c.failsAt, c.kind), c.what) << "retry";
    delete root;
  }
  EXPECT_EQ(Node<T>::liveNodeCount(), live);
}

// The cases append the exponent as it is printed and the closing words.
const std::string kZeroBase = "function error: can not compute Taylor series for x^(";
const std::string kVaryingExponent =
    "function error: can not compute Taylor series for x^y if y is not constant";
const std::string kSqrt = "function error: ScalarType sqrt error: nonpositive argument ";

TEST(NodeErrors, Doubles) {
  using T = double;
  auto pow = [](double a) {
    // The exponent is captured by value because the builder outlives the call that made it; a
    // reference would dangle.
    return [a](Node<T>* x, int o) -> Node<T>* { return new PowNode<T>(x, num<T>(a, o), o); };
  };
  auto sqrt = [](Node<T>* x, int o) -> Node<T>* { return new SqrtNode<T>(x, o); };
  // Powers of a zero base fail at index 1, not 0: coefficient 0 is the plain power and is
  // delivered even for exponent -1. Likewise x^x at 2 first yields 4 and fails only once the
  // exponent's own coefficient 1, which is not zero, comes into play.
  run<T>({
      {"1/(x-x)", 1.0,
       [](Node<T>* x, int o) -> Node<T>* { return new DivNode<T>(num<T>(1, o), new DifNode<T>(x, x, o), o); },
       0, Kind::Runtime, "function error: division by zero"},
      {"sqrt(0)", 0.0, sqrt, 0, Kind::Runtime, kSqrt + "0"},
      {"sqrt(-1.5)", -1.5, sqrt, 0, Kind::Runtime, kSqrt + "-1.5"},
      {"x^2.5 at 0", 0.0, pow(2.5), 1, Kind::Runtime, kZeroBase + "2.5) if x contains zero"},
      {"x^-1 at 0", 0.0, pow(-1), 1, Kind::Runtime, kZeroBase + "-1) if x contains zero"},
      {"x^inf at 0", 0.0, pow(std::numeric_limits<double>::infinity()), 1, Kind::Runtime,
       kZeroBase + "inf) if x contains zero"},
      {"x^x", 2.0, [](Node<T>* x, int o) -> Node<T>* { return new PowNode<T>(x, x, o); }, 1, Kind::Runtime,
       kVaryingExponent},
  });
}

TEST(NodeErrors, Intervals) {
  using T = Interval;
  auto divideBy = [](Node<T>* x, int o) -> Node<T>* { return new DivNode<T>(num<T>(T(1.0), o), x, o); };
  auto pow = [](double a) {
    return [a](Node<T>* x, int o) -> Node<T>* { return new PowNode<T>(x, num<T>(T(a), o), o); };
  };
  auto sqrt = [](Node<T>* x, int o) -> Node<T>* { return new SqrtNode<T>(x, o); };
  const std::string possible = "Interval error: Interval Error *** Possible division by zero.\n   left=";
  const std::string negative = "Interval error:  pow(A, B): Interval A must be nonnegative. \n\n   left=";
  // The divisor [0,0] gets the node's own message, while an interval that merely contains zero is
  // refused by the interval division, which prints its ends. For x^-2 at [-1,1] those ends are 0
  // and 1, because the divisor is the square [0,1]. With exponent 0.5, [-1,1] is refused for its
  // negative part; [0,1] passes that check and fails in the logarithm, hence Kind::Range.
  run<T>({
      {"1/x at [0,0]", T(0.0), divideBy, 0, Kind::Runtime, "function error: division by zero"},
      {"1/x at [-1,1]", T(-1.0, 1.0), divideBy, 0, Kind::Interval, possible + "-1  right=1"},
      {"1/x at [-1,0]", T(-1.0, 0.0), divideBy, 0, Kind::Interval, possible + "-1  right=0"},
      {"x/[-1,1]", T(1.0),
       [](Node<T>* x, int o) -> Node<T>* { return new DivConsNode<T>(x, num<T>(T(-1.0, 1.0), o), o); }, 0,
       Kind::Interval, possible + "-1  right=1"},
      {"sqrt([0,0])", T(0.0), sqrt, 0, Kind::Runtime, kSqrt + "[0,0]"},
      // The text encloses the interval: its left end written rounded down,
      // its right end rounded up.
      {"sqrt([-0.1,0.2])", T(-0.1, 0.2), sqrt, 0, Kind::Runtime, kSqrt + "[-0.100001,0.200001]"},
      {"log([-1,2])", T(-1.0, 2.0), [](Node<T>* x, int o) -> Node<T>* { return new LogNode<T>(x, o); }, 0,
       Kind::Range, "log(): domain error.\n"},
      {"x^0 at [-1,1]", T(-1.0, 1.0), pow(0), 1, Kind::Runtime, kZeroBase + "0) if x contains zero"},
      {"x^-2 at [-1,1]", T(-1.0, 1.0), pow(-2), 0, Kind::Interval, possible + "0  right=1"},
      {"x^0.5 at [-1,1]", T(-1.0, 1.0), pow(0.5), 0, Kind::Interval, negative + "-1  right=1"},
      {"x^0.5 at [0,1]", T(0.0, 1.0), pow(0.5), 0, Kind::Range, "log(): domain error.\n"},
      {"x^x", T(2.0), [](Node<T>* x, int o) -> Node<T>* { return new PowNode<T>(x, x, o); }, 1, Kind::Runtime,
       kVaryingExponent},
  });
}

}  // namespace
