// Taylor coefficients of the node kinds against exact series, over doubles
// and intervals; each tree is evaluated, evaluated again after invalidation,
// and again after a change of its number of coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "formulas/nodes.h"
#include "numerics/intervals/interval.h"
#include "series_oracle.h"

namespace {

using namespace rigo::map;
using oracle::Exact;
using oracle::QSeries;
using Q = mpq_class;

// Each case is evaluated for k = 0 to 9 first. Leaves get a bare pointer and this count, so every
// storage vector handed to one must hold at least that many entries.
constexpr int kOrder = 10;

// A builder may use x under several parents. The tests delete only the returned root and then
// expect the live node count back at its old value, so x and other shared nodes must be released
// through it.
template <typename T>
using Build = std::function<Node<T>*(Node<T>* x, int order)>;

// The values passed here, such as 0.5, -2.5 and 4, have exact binary forms, so over intervals the
// constant is a single point and adds no width of its own.
template <typename T>
Node<T>* num(double v, int order) {
  return new ConsNode<T>(T(v), order);
}

// One function of x with its Taylor series about x0. The same exact series serves both scalar
// types; only the builder depends on T.
template <typename T>
struct Case {
  std::string name;
  double x0;  // x(t) = x0 + t
  Build<T> build;
  // Has to be defined up to k = kOrder + 1 = 11, because the pass after setOrder asks for two more
  // coefficients.
  Exact exact;
};

// pi/2 * k + x0, to 300 bits.
void shifted(mpfr_ptr out, double x0, int k) {
  // The k-th derivative of sin at x0 is sin(x0 + k*pi/2), and likewise for cos, so this one angle
  // serves every k. For k = 1 sin turns into cos(x0) and cos into -sin(x0). Halving comes down to
  // an exponent change and is exact.
  oracle::Real pi;
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_mul_si(out, pi.get(), k, MPFR_RNDN);
  mpfr_div_2ui(out, out, 1, MPFR_RNDN);
  mpfr_add_d(out, out, x0, MPFR_RNDN);
}

// Turns a k-th derivative into a Taylor coefficient, in place. The loop does not run for k = 0 or
// 1, where the factorial is 1; for k = 4 it divides by 2, 3 and 4, that is by 24.
void divideByFactorial(mpfr_ptr v, int k) {
  for (int i = 2; i <= k; ++i) mpfr_div_ui(v, v, i, MPFR_RNDN);
}

template <typename T>
std::vector<Case<T>> cases() {
  const int n = kOrder + 2;  // also the coefficients added by setOrder
  // Tables instead of functions of k, because the product and quotient below work on whole series.
  // Coefficient k of either depends only on coefficients up to k, so cutting all of them at n
  // leaves the first n exact.
  const QSeries expS = oracle::tabulate(n, oracle::expAt0);
  const QSeries sinS = oracle::tabulate(n, oracle::sinAt0);
  const QSeries cosS = oracle::tabulate(n, oracle::cosAt0);
  // The series of 1 + x at x0 = 0: 1, 1, 0, 0 and so on, used as the denominator of sin(x)/(1+x).
  const QSeries onePlusT = oracle::tabulate(n, [](int k) -> Q { return Q(k < 2 ? 1 : 0); });
  return {
      {"exp(x) at 0", 0, [](Node<T>* x, int o) { return new ExpNode<T>(x, o); }, oracle::rational(expS)},
      {"exp(x) at 1", 1, [](Node<T>* x, int o) { return new ExpNode<T>(x, o); },
       oracle::real([](mpfr_ptr v, int k) {
         // Every derivative of exp at 1 is e, so coefficient k is e/k!.
         mpfr_set_ui(v, 1, MPFR_RNDN);
         mpfr_exp(v, v, MPFR_RNDN);
         divideByFactorial(v, k);
       })},
      {"log(x) at 1", 1, [](Node<T>* x, int o) { return new LogNode<T>(x, o); },
       oracle::rational([](int k) -> Q { return k == 0 ? Q(0) : Q(k % 2 ? 1 : -1, k); })},
      {"log(x) at 3", 3, [](Node<T>* x, int o) { return new LogNode<T>(x, o); },
       oracle::real([](mpfr_ptr v, int k) {
         // The general term divides by k, so the constant term log 3 needs its own branch.
         if (k == 0) {
           mpfr_set_ui(v, 3, MPFR_RNDN);
           mpfr_log(v, v, MPFR_RNDN);
           return;
         }
         // For k > 0 the coefficient is (-1)^(k+1) / (k * 3^k); k = 2 gives -1/2 here and -1/18
         // after the division by 3^2.
         mpfr_set_q(v, Q(k % 2 ? 1 : -1, k).get_mpq_t(), MPFR_RNDN);
         mpz_class p;
         mpz_ui_pow_ui(p.get_mpz_t(), 3, k);
         mpfr_div_z(v, v, p.get_mpz_t(), MPFR_RNDN);
       })},
      {"sin(x) at 0", 0, [](Node<T>* x, int o) { return new SinNode<T>(x, num<T>(1, o), o); },
       oracle::rational(sinS)},
      {"cos(x) at 0", 0, [](Node<T>* x, int o) { return new CosNode<T>(x, num<T>(1, o), o); },
       oracle::rational(cosS)},
      {"sin(x) at 1/2", 0.5, [](Node<T>* x, int o) { return new SinNode<T>(x, num<T>(1, o), o); },
       oracle::real([](mpfr_ptr v, int k) {
         shifted(v, 0.5, k);
         mpfr_sin(v, v, MPFR_RNDN);
         divideByFactorial(v, k);
       })},
      {"cos(x) at 1/2", 0.5, [](Node<T>* x, int o) { return new CosNode<T>(x, num<T>(1, o), o); },
       oracle::real([](mpfr_ptr v, int k) {
         shifted(v, 0.5, k);
         mpfr_cos(v, v, MPFR_RNDN);
         divideByFactorial(v, k);
       })},
      {"sqrt(x) at 4", 4, [](Node<T>* x, int o) { return new SqrtNode<T>(x, o); },
       oracle::rational([](int k) -> Q { return 2 * oracle::binomial(Q(1, 2), k) / Q(mpz_class(1) << (2 * k)); })},
      {"x^0.5 at 4", 4, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(0.5, o), o); },
       oracle::rational([](int k) -> Q { return 2 * oracle::binomial(Q(1, 2), k) / Q(mpz_class(1) << (2 * k)); })},
      {"x^(-2.5) at 4", 4, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(-2.5, o), o); },
       oracle::rational([](int k) -> Q { return oracle::binomial(Q(-5, 2), k) / 32 / Q(mpz_class(1) << (2 * k)); })},
      {"x^3 at 2", 2, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(3, o), o); },
       oracle::rational([](int k) -> Q { return k > 3 ? Q(0) : oracle::binomial(3, k) * Q(mpz_class(1) << (3 - k)); })},
      {"x^(-1) at 1", 1, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(-1, o), o); },
       oracle::rational([](int k) -> Q { return Q(k % 2 ? -1 : 1); })},
      {"x^1 at 1/2", 0.5, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(1, o), o); },
       oracle::rational([](int k) -> Q { return k == 0 ? Q(1, 2) : Q(k == 1 ? 1 : 0); })},
      {"x^2 at 0", 0, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(2, o), o); },
       oracle::rational([](int k) -> Q { return Q(k == 2 ? 1 : 0); })},
      {"x^3 at 0", 0, [](Node<T>* x, int o) { return new PowNode<T>(x, num<T>(3, o), o); },
       oracle::rational([](int k) -> Q { return Q(k == 3 ? 1 : 0); })},
      {"1/x at 1", 1, [](Node<T>* x, int o) { return new DivNode<T>(num<T>(1, o), x, o); },
       oracle::rational([](int k) -> Q { return Q(k % 2 ? -1 : 1); })},
      {"(x-1)*(x+1) at 2", 2,
       [](Node<T>* x, int o) {
         // With x = 2 + t the factors are 1 + t and 3 + t, whose product 3 + 4t + t^2 gives the
         // three nonzero coefficients expected. Both factors share the leaf x.
         return new MulNode<T>(new DifNode<T>(x, num<T>(1, o), o), new SumNode<T>(x, num<T>(1, o), o), o);
       },
       oracle::rational([](int k) -> Q { return Q(k == 0 ? 3 : k == 1 ? 4 : k == 2 ? 1 : 0); })},
      {"exp(x)*cos(x) at 0", 0,
       [](Node<T>* x, int o) { return new MulNode<T>(new ExpNode<T>(x, o), new CosNode<T>(x, num<T>(1, o), o), o); },
       oracle::rational(oracle::product(expS, cosS))},
      {"sin(x)/(1+x) at 0", 0,
       [](Node<T>* x, int o) {
         return new DivNode<T>(new SinNode<T>(x, num<T>(1, o), o), new SumNode<T>(num<T>(1, o), x, o), o);
       },
       oracle::rational(oracle::quotient(sinS, onePlusT))},
      {"3*exp(x) and exp(x)/4 at 0", 0,
       [](Node<T>* x, int o) {
         // The exponential is one node with two parents, reached through both operands of the
         // difference. The constant stands left in MulConsNode and right in DivConsNode.
         // Coefficient k is (3 - 1/4)/k! = (11/4)/k!.
         auto* e = new ExpNode<T>(x, o);
         return new DifNode<T>(new MulConsNode<T>(num<T>(3, o), e, o), new DivConsNode<T>(e, num<T>(4, o), o), o);
       },
       oracle::rational([](int k) -> Q { return Q(11, 4) / oracle::factorial(k); })},
      {"exp(log(x)) at 3", 3, [](Node<T>* x, int o) { return new ExpNode<T>(new LogNode<T>(x, o), o); },
       oracle::rational([](int k) -> Q { return Q(k == 0 ? 3 : k == 1 ? 1 : 0); })},
      {"sin(x)^2+cos(x)^2 at 1/2", 0.5,
       [](Node<T>* x, int o) {
         // Both squares have nonconstant series that must cancel in every coefficient above the
         // constant term, so an error in either the sine or the cosine branch shows up in the sum.
         return new SumNode<T>(new PowNode<T>(new SinNode<T>(x, num<T>(1, o), o), num<T>(2, o), o),
                               new PowNode<T>(new CosNode<T>(x, num<T>(1, o), o), num<T>(2, o), o), o);
       },
       oracle::rational([](int k) -> Q { return Q(k == 0 ? 1 : 0); })},
  };
}

// Holds no state; it only carries the scalar type, so each typed test below runs once over double
// and once over Interval.
template <typename T>
class NodeSeries : public ::testing::Test {};
using ScalarTypes = ::testing::Types<double, rigo::Interval>;
TYPED_TEST_SUITE(NodeSeries, ScalarTypes);

// Storage of one variable with `order` coefficients: x0, 1, 0, ...
template <typename T>
std::vector<T> curve(double x0, int order) {
  // The slope 1 makes x(t) = x0 + t, so the root's coefficients are the Taylor coefficients of the
  // function itself, with no chain rule factor. order must be at least 1, as s[0] is written
  // without a check.
  std::vector<T> s(order, T(0.0));
  s[0] = T(x0);
  if (order > 1) s[1] = T(1.0);
  return s;
}

TYPED_TEST(NodeSeries, MatchesExactSeries) {
  using T = TypeParam;
  // Taken before any node is made, so the leak check compares against what was already alive
  // instead of assuming zero.
  const long live = Node<T>::liveNodeCount();
  for (const Case<T>& c : cases<T>()) {
    std::vector<T> storage = curve<T>(c.x0, kOrder);
    auto* x = new VarNode<T>(storage.data(), kOrder, 0);
    Node<T>* root = c.build(x, kOrder);
    for (int pass = 0; pass < 2; ++pass) {  // the second after invalidation
      // In the second pass the tree already holds results for every k. Resetting it makes the same
      // storage go through the recurrences again, which must not depend on anything left from the
      // first pass.
      root->invalidate();
      for (int k = 0; k < kOrder; ++k)
        oracle::expectCoefficient(root->coefficient(k), c.exact, k, c.name + " pass " + std::to_string(pass));
    }
    // More coefficients, in a new storage.
    std::vector<T> wider = curve<T>(c.x0, kOrder + 2);
    // The first vector has only ten entries, so the new count comes with a new storage. No
    // invalidate() follows: the requests below start again at k = 0 and have to be right without
    // it. wider outlives the tree, which is deleted before the vector goes out of scope.
    root->setOrder(kOrder + 2, wider.data());
    for (int k = 0; k < kOrder + 2; ++k)
      oracle::expectCoefficient(root->coefficient(k), c.exact, k, c.name + " after setOrder");
    delete root;
    EXPECT_EQ(Node<T>::liveNodeCount(), live) << c.name;
  }
}

// Each trigonometric node leaves the other function's series in its companion.
TYPED_TEST(NodeSeries, CompanionsHoldTheOtherSeries) {
  using T = TypeParam;
  std::vector<T> storage = curve<T>(0.0, kOrder);
  auto* x = new VarNode<T>(storage.data(), kOrder, 0);
  // Each node gets a constant of its own as companion, because its coefficients are overwritten
  // during evaluation. A shared one would receive both the sine and the cosine series.
  auto* s = new SinNode<T>(x, num<T>(1, kOrder), kOrder);
  auto* c = new CosNode<T>(x, num<T>(1, kOrder), kOrder);
  auto* root = new SumNode<T>(s, c, kOrder);
  // Only the sum is asked; the companions are filled as a side effect of evaluating s and c.
  for (int k = 0; k < kOrder; ++k) root->coefficient(k);
  const Exact sinE = oracle::rational(oracle::sinAt0), cosE = oracle::rational(oracle::cosAt0);
  for (int k = 0; k < kOrder; ++k) {
    oracle::expectCoefficient(s->m_right->m_coefficients[k], cosE, k, "sin companion");
    oracle::expectCoefficient(c->m_right->m_coefficients[k], sinE, k, "cos companion");
  }
  // The companion's own memo stays at -1 although its coefficients are filled: the parent writes
  // them without marking the node as computed.
  EXPECT_EQ(s->m_right->m_lastComputed, -1);
  EXPECT_EQ(s->m_right->m_refCount, 1);
  delete root;
}

// An interval base containing zero is raised to an integer power n by
// repeated squaring of its truncated series: every coefficient encloses
// the exact one for every base inside the intervals.
TEST(IntervalPower, BaseContainingZeroEnclosesTheExactPowerForEveryN) {
  using T = rigo::Interval;
  const long live = Node<T>::liveNodeCount();
  // u = [-1/2, 1/4] + [1/4, 1/2] t - t^2, sampled at the ends and inside.
  const Q u0s[] = {Q(-1, 2), Q(-1, 4), Q(0), Q(1, 8), Q(1, 4)};
  // Together with the five values of u0 this gives 15 sample series for each n.
  const Q u1s[] = {Q(1, 4), Q(3, 8), Q(1, 2)};
  for (int n = 1; n <= 12; ++n) {
    std::vector<T> storage(kOrder, T(0.0));
    // All ends are dyadic, so the doubles equal the rationals sampled above and the samples really
    // lie inside the intervals, ends included.
    storage[0] = T(-0.5, 0.25);
    storage[1] = T(0.25, 0.5);
    storage[2] = T(-1.0);
    auto* x = new VarNode<T>(storage.data(), kOrder, 0);
    Node<T>* power = new PowNode<T>(x, num<T>(n, kOrder), kOrder);
    std::vector<T> got;
    for (int k = 0; k < kOrder; ++k) got.push_back(power->coefficient(k));
    for (const Q& u0 : u0s) {
      for (const Q& u1 : u1s) {
        QSeries u(kOrder);
        u[0] = u0;
        u[1] = u1;
        u[2] = -1;
        // Starting from u itself, n - 1 products give the n-th power; n = 1 leaves u unchanged.
        QSeries exact = u;
        for (int p = 1; p < n; ++p) exact = oracle::product(exact, u);
        for (int k = 0; k < kOrder; ++k) {
          // A double converts to a rational without rounding, so the enclosure is tested exactly,
          // with no tolerance.
          EXPECT_TRUE(Q(got[k].left()) <= exact[k] && exact[k] <= Q(got[k].right()))
              << "n=" << n << " k=" << k << " u0=" << u0 << " u1=" << u1 << ": [" << got[k].left()
              << ", " << got[k].right() << "]";
        }
      }
    }
    delete power;
  }
  EXPECT_EQ(Node<T>::liveNodeCount(), live);
}

// A huge exponent costs a few dozen squarings, not n products: with n - 1
// products this test would not end within the test timeout.
TEST(IntervalPower, HugeIntegerExponentEndsAtOnce) {
  using T = rigo::Interval;
  // Fits a 32-bit int, whose largest value is 2147483647, and is exact as a double, so the node
  // receives this very integer.
  const int n = 2000000000;
  const int order = 4;
  std::vector<T> storage(order, T(0.0));
  storage[0] = T(-1.0, 1.0);
  storage[1] = T(1.0);
  auto* x = new VarNode<T>(storage.data(), order, 0);
  Node<T>* power = new PowNode<T>(x, num<T>(n, order), order);
  for (int k = 1; k < order; ++k) {
    // Coefficient k of (u0 + t)^n is binomial(n, k) u0^(n-k), for u0 = -1, 0, 1.
    const T c = power->coefficient(k);
    // Needs big integers: binomial(n, 3) is about 1.3e27, beyond 64 bits.
    mpz_class b;
    mpz_bin_uiui(b.get_mpz_t(), n, k);
    // In the order u0 = 1, 0, -1. At 0 the power n - k is positive, so the term vanishes. At -1
    // the sign follows the parity of n - k: n is even, so k = 1 gives -n and k = 2 gives a
    // positive value.
    for (const Q& exact : {Q(b), Q(0), Q((n - k) % 2 == 0 ? b : mpz_class(-b))})
      EXPECT_TRUE(Q(c.left()) <= exact && exact <= Q(c.right())) << k;
  }
  delete power;
}

// Products with a zero factor: over intervals [0, 0] times anything is
// [0, 0], also against an unbounded coefficient; over doubles 0 * inf is
// NaN and must stay so.
TEST(MulNodeZeros, ZeroFactorsOverIntervalsAndDoubles) {
  using rigo::Interval;
  const double inf = INFINITY;
  Interval iv[3] = {Interval(2), Interval(-inf, inf), Interval(0, 1)};
  auto* u = new ConsNode<Interval>(Interval(3), 3);  // coefficients 3, 0, 0
  auto* v = new VarNode<Interval>(iv, 3, 0);
  auto* p = new MulNode<Interval>(u, v, 3);
  EXPECT_EQ(p->coefficient(0).left(), 6);
  EXPECT_EQ(p->coefficient(1).left(), -inf);  // 3 v_1 + 0 v_0
  // 3 v_2 + 0 v_1 + 0 v_0: the unbounded v_1 meets only the zero u_1.
  EXPECT_EQ(p->coefficient(2).left(), 0);
  // Only 3 * [0, 1] = [0, 3] remains; had 0 * [-inf, inf] counted as unbounded, both ends would be
  // infinite.
  EXPECT_EQ(p->coefficient(2).right(), 3);
  delete p;

  // The infinity sits in coefficient 0, where it meets the constant's zero coefficient at k = 1.
  // Skipping zero factors would give 2 there instead of NaN.
  double dv[2] = {inf, 1};
  auto* du = new ConsNode<double>(2, 2);  // 2, 0
  auto* dx = new VarNode<double>(dv, 2, 0);
  auto* dp = new MulNode<double>(du, dx, 2);
  EXPECT_TRUE(std::isnan(dp->coefficient(1)));  // 2 * 1 + 0 * inf
  delete dp;
}

}  // namespace
