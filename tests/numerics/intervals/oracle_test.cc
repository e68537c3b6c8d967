// Containment against independent references, for random arguments across
// magnitudes: exact GMP rationals for + - * / and sqrt, MPFR with its own
// directed rounding for the transcendental functions. Point arguments also
// check tightness: the arithmetic gives exactly the directed roundings of
// the exact result, the elementary functions stay within a few units.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numerics/intervals/interval.h"
#include "tests/numerics/intervals/oracle.h"

namespace {

using oracle::Real;
using oracle::Sampler;
using rigo::Interval;
using rigo::intervals::IntervalError;
using rigo::rounding::DoubleRounding;

constexpr double inf = INFINITY;
constexpr int trials = 4000;

// x contains the rational q; infinite ends contain everything beyond them.
bool containsExact(const Interval& x, const mpq_class& q) {
  if (std::isnan(x.left()) || std::isnan(x.right())) return false;
  const bool leftOk = x.left() == -inf || (x.left() != inf && mpq_class(x.left()) <= q);
  const bool rightOk = x.right() == inf || (x.right() != -inf && q <= mpq_class(x.right()));
  return leftOk && rightOk;
}

// A random interval of one of several shapes: a point, a narrow interval,
// a wide one, one straddling zero, ends tiny (also subnormal) or huge.
Interval randomInterval(Sampler& s, int minExp = -1074, int maxExp = 1023) {
  double a, b;
  switch (s.integer(0, 5)) {
    case 0:
      a = b = s.magnitude(minExp, maxExp);
      break;
    case 1: {
      a = s.magnitude(minExp, maxExp);
      b = a;
      for (int i = s.integer(1, 1000); i > 0; --i) b = std::nextafter(b, inf);
      break;
    }
    case 2:
      a = s.magnitude(minExp, maxExp);
      b = s.magnitude(minExp, maxExp);
      break;
    case 3:
      a = -s.magnitude(minExp, maxExp, false);
      b = s.magnitude(minExp, maxExp, false);
      break;
    case 4:
      a = s.magnitude(std::max(minExp, -1074), std::max(minExp, -1020));
      b = s.magnitude(std::max(minExp, -1074), std::max(minExp, -1020));
      break;
    default:
      a = s.magnitude(std::min(maxExp, 1000), maxExp);
      b = s.magnitude(std::min(maxExp, 1000), maxExp);
      break;
  }
  if (a > b) std::swap(a, b);
  return Interval(a, b);
}

// The ends and a few points between them.
std::vector<double> samplePoints(Sampler& s, const Interval& x) {
  std::vector<double> p = {x.left(), x.right()};
  DoubleRounding::setNearest();
  for (int i = 0; i < 3; ++i) {
    const double t = s.uniform(0, 1);
    double v = x.left() + t * (x.right() - x.left());
    if (!std::isfinite(v)) v = x.left() * (1 - t) + x.right() * t;
    if (v >= x.left() && v <= x.right()) p.push_back(v);
  }
  if (x.left() < 0 && x.right() > 0) p.push_back(0.0);
  return p;
}

// The direction in force when a test computes its references must not
// matter: start every case from a different one.
void scrambleDirection(Sampler& s) {
  switch (s.integer(0, 2)) {
    case 0: DoubleRounding::setDownward(); break;
    case 1: DoubleRounding::setUpward(); break;
    default: DoubleRounding::setNearest(); break;
  }
}

// Directed roundings of an exact result given by MPFR at high precision.
struct Directed {
  double down, up;
};
using BinaryMpfr = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
Directed directed(BinaryMpfr f, double a, double b) {
  Real x(a), y(b), lo, hi;
  f(lo.get(), x.get(), y.get(), MPFR_RNDD);
  f(hi.get(), x.get(), y.get(), MPFR_RNDU);
  return {lo.down(), hi.up()};
}

struct ArithmeticOp {
  const char* name;
  std::function<Interval(const Interval&, const Interval&)> op;
  std::function<mpq_class(const mpq_class&, const mpq_class&)> exact;
  BinaryMpfr mpfr;
};

const std::vector<ArithmeticOp>& arithmeticOps() {
  static const std::vector<ArithmeticOp> ops = {
      {"+", [](auto& a, auto& b) { return a + b; }, [](auto& a, auto& b) { return mpq_class(a + b); }, mpfr_add},
      {"-", [](auto& a, auto& b) { return a - b; }, [](auto& a, auto& b) { return mpq_class(a - b); }, mpfr_sub},
      {"*", [](auto& a, auto& b) { return a * b; }, [](auto& a, auto& b) { return mpq_class(a * b); }, mpfr_mul},
      {"/", [](auto& a, auto& b) { return a / b; }, [](auto& a, auto& b) { return mpq_class(a / b); }, mpfr_div},
  };
  return ops;
}

TEST(ExactOracle, ArithmeticContainsEveryPointResult) {
  Sampler s(11);
  for (const ArithmeticOp& op : arithmeticOps()) {
    int checked = 0;
    for (int i = 0; i < trials; ++i) {
      const Interval a = randomInterval(s), b = randomInterval(s);
      scrambleDirection(s);
      Interval r;
      try {
        r = op.op(a, b);
      } catch (const IntervalError<double>&) {
        ASSERT_TRUE(op.name[0] == '/' && b.left() <= 0 && b.right() >= 0) << oracle::show(b);
        continue;
      }
      for (double x : samplePoints(s, a)) {
        for (double y : samplePoints(s, b)) {
          if (op.name[0] == '/' && y == 0) continue;
          ASSERT_TRUE(containsExact(r, op.exact(mpq_class(x), mpq_class(y))))
              << oracle::show(a) << " " << op.name << " " << oracle::show(b) << " = " << oracle::show(r)
              << " misses " << x << " " << op.name << " " << y;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, trials) << op.name;
  }
}

TEST(ExactOracle, ArithmeticOfPointsIsTheDirectedRounding) {
  Sampler s(12);
  for (const ArithmeticOp& op : arithmeticOps()) {
    for (int i = 0; i < trials; ++i) {
      const double x = s.magnitude(-1074, 1023), y = s.magnitude(-1074, 1023);
      scrambleDirection(s);
      const Interval r = op.op(Interval(x), Interval(y));
      const Directed d = directed(op.mpfr, x, y);
      ASSERT_EQ(r.left(), d.down) << x << " " << op.name << " " << y;
      ASSERT_EQ(r.right(), d.up) << x << " " << op.name << " " << y;
    }
  }
}

TEST(ExactOracle, ProductsAndQuotientsWithIntegers) {
  Sampler s(13);
  for (int i = 0; i < trials; ++i) {
    const Interval a = randomInterval(s, -1074, 900);
    const long n = static_cast<long>(s.engine()()) >> s.integer(0, 62);
    if (n == 0) continue;
    const mpq_class q(mpz_class(std::to_string(n)));
    scrambleDirection(s);
    const Interval p = a * n, d = a / n;
    for (double x : samplePoints(s, a)) {
      ASSERT_TRUE(containsExact(p, mpq_class(x) * q)) << oracle::show(a) << " * " << n;
      ASSERT_TRUE(containsExact(d, mpq_class(x) / q)) << oracle::show(a) << " / " << n;
    }
  }
}

TEST(ExactOracle, SplitEnclosesTheInterval) {
  Sampler s(14);
  for (int i = 0; i < trials; ++i) {
    const Interval a = randomInterval(s, -1074, 1023);
    scrambleDirection(s);
    Interval mid, rem;
    a.split(mid, rem);
    double radius;
    Interval mid2;
    split(a, mid2, radius);
    ASSERT_EQ(mid.left(), mid.right());
    ASSERT_EQ(mid2.left(), mid.left());
    ASSERT_TRUE(std::isfinite(mid.left())) << oracle::show(a);
    const mpq_class c(mid.left());
    ASSERT_LE(c + mpq_class(rem.left()), mpq_class(a.left())) << oracle::show(a);
    ASSERT_GE(c + mpq_class(rem.right()), mpq_class(a.right())) << oracle::show(a);
    ASSERT_LE(c - mpq_class(radius), mpq_class(a.left())) << oracle::show(a);
    ASSERT_GE(c + mpq_class(radius), mpq_class(a.right())) << oracle::show(a);
  }
}

TEST(ExactOracle, SquareRoot) {
  Sampler s(15);
  for (int i = 0; i < trials; ++i) {
    Interval a = randomInterval(s);
    a = Interval(std::fabs(a.left()), std::fabs(a.right()));
    if (a.left() > a.right()) a = Interval(a.right(), a.left());
    scrambleDirection(s);
    const Interval r = sqrt(a);
    ASSERT_GE(r.left(), 0);
    for (double x : samplePoints(s, a)) {
      // l^2 <= x <= r^2, exactly.
      ASSERT_LE(mpq_class(r.left()) * mpq_class(r.left()), mpq_class(x)) << oracle::show(a);
      ASSERT_GE(mpq_class(r.right()) * mpq_class(r.right()), mpq_class(x)) << oracle::show(a);
    }
    // A point gives exactly the two directed roundings.
    const Interval p = sqrt(a.leftPoint());
    Real x(a.left()), lo, hi;
    mpfr_sqrt(lo.get(), x.get(), MPFR_RNDD);
    mpfr_sqrt(hi.get(), x.get(), MPFR_RNDU);
    ASSERT_EQ(p.left(), lo.down()) << a.left();
    ASSERT_EQ(p.right(), hi.up()) << a.left();
  }
}

// One elementary function: the interval form, its MPFR reference, the
// exponent range of the random ends, and a bound of the width of a point
// result as a function of the point (checked where it is finite).
struct Elementary {
  const char* name;
  Interval (*f)(const Interval&);
  oracle::UnaryMpfr ref;
  int minExp, maxExp;
  bool positiveOnly;
  double (*pointWidthBound)(double x, double value);
};

double relativeUlps(double value) { return std::ldexp(std::fabs(value), -52); }

const Elementary elementaries[] = {
    {"exp", [](const Interval& x) { return exp(x); }, mpfr_exp, -1074, 10, false,
     // The powers of the enclosure of e grow with |x|.
     [](double x, double v) { return (8 + 6 * std::fabs(x)) * relativeUlps(v); }},
    {"log", [](const Interval& x) { return log(x); }, mpfr_log, -1074, 1023, true,
     // The series of ln(1 + t), t <= 0.5, and k ln 1.5.
     [](double, double v) { return 2e-14 + 1.5e-15 * std::fabs(v); }},
    {"sin", [](const Interval& x) { return sin(x); }, mpfr_sin, -1074, 12, false,
     [](double x, double) { return 5e-15 + 4e-15 * std::fabs(x); }},
    {"cos", [](const Interval& x) { return cos(x); }, mpfr_cos, -1074, 12, false,
     [](double x, double) { return 5e-15 + 4e-15 * std::fabs(x); }},
    {"sinh", [](const Interval& x) { return sinh(x); }, mpfr_sinh, -1074, 9, false, nullptr},
    {"cosh", [](const Interval& x) { return cosh(x); }, mpfr_cosh, -1074, 9, false, nullptr},
    {"tanh", [](const Interval& x) { return tanh(x); }, mpfr_tanh, -1074, 9, false, nullptr},
    {"coth", [](const Interval& x) { return coth(x); }, mpfr_coth, -1074, 9, false, nullptr},
    {"tan", [](const Interval& x) { return tan(x); }, mpfr_tan, -1074, 10, false, nullptr},
    {"cot", [](const Interval& x) { return cot(x); }, mpfr_cot, -1074, 10, false, nullptr},
};

TEST(MpfrOracle, ElementaryFunctionsContainEveryPointValue) {
  Sampler s(21);
  for (const Elementary& e : elementaries) {
    int checked = 0;
    for (int i = 0; i < trials; ++i) {
      Interval a = randomInterval(s, e.minExp, e.maxExp);
      if (e.positiveOnly) {
        a = Interval(std::fabs(a.left()), std::fabs(a.right()));
        if (a.left() > a.right()) a = Interval(a.right(), a.left());
        if (a.left() == 0) continue;
      }
      scrambleDirection(s);
      Interval r;
      try {
        r = e.f(a);
      } catch (const IntervalError<double>&) {
        continue;  // a quotient whose divisor may be 0: refused, not wrong
      }
      for (double x : samplePoints(s, a)) {
        if (x == 0 && (e.ref == mpfr_coth || e.ref == mpfr_cot)) continue;
        ASSERT_TRUE(oracle::contains(r, oracle::bounds(e.ref, x)))
            << e.name << oracle::show(a) << " = " << oracle::show(r) << " misses the value at " << x;
        ++checked;
      }
    }
    // Quotients refuse every interval that may hold a pole.
    EXPECT_GT(checked, trials / 20) << e.name;
  }
}

TEST(MpfrOracle, PointResultsAreTight) {
  Sampler s(22);
  for (const Elementary& e : elementaries) {
    if (!e.pointWidthBound) continue;
    for (int i = 0; i < trials; ++i) {
      double x = s.magnitude(-30, e.maxExp - 2);
      if (e.positiveOnly) x = std::fabs(s.magnitude(-1074, 1023));
      if (e.ref == mpfr_exp) x = s.uniform(-700, 700);
      scrambleDirection(s);
      const Interval r = e.f(Interval(x));
      DoubleRounding::setNearest();
      const double w = r.right() - r.left();
      ASSERT_LE(w, e.pointWidthBound(x, r.right())) << e.name << "(" << x << ") = " << oracle::show(r);
    }
  }
  // Small arguments of exp stay within a few units.
  for (int i = 0; i < trials; ++i) {
    const double x = s.uniform(-1, 1);
    const Interval r = exp(Interval(x));
    ASSERT_LE(oracle::ulpsBetween(r.left(), r.right()), 12) << x;
  }
}

// The exact range of the sine over [a, b]: the values at the ends and +-1
// where the interval holds a maximum pi/2 + 2 k pi or a minimum
// -pi/2 + 2 k pi, decided with a high-precision pi.
oracle::Bounds sineRange(double a, double b) {
  oracle::Bounds range = oracle::bounds(mpfr_sin, a);
  const oracle::Bounds atB = oracle::bounds(mpfr_sin, b);
  mpfr_min(range.lo.get(), range.lo.get(), atB.lo.get(), MPFR_RNDD);
  mpfr_max(range.hi.get(), range.hi.get(), atB.hi.get(), MPFR_RNDU);
  Real halfPi, x(a), y(b);
  mpfr_const_pi(halfPi.get(), MPFR_RNDN);
  mpfr_div_2ui(halfPi.get(), halfPi.get(), 1, MPFR_RNDN);
  // Quarter turns j with j pi/2 in [a, b]: j = 1 mod 4 is a maximum, 3 a minimum.
  mpfr_div(x.get(), x.get(), halfPi.get(), MPFR_RNDN);
  mpfr_div(y.get(), y.get(), halfPi.get(), MPFR_RNDN);
  mpfr_ceil(x.get(), x.get());
  mpfr_floor(y.get(), y.get());
  const long first = mpfr_get_si(x.get(), MPFR_RNDN), last = mpfr_get_si(y.get(), MPFR_RNDN);
  for (long j = first; j <= last && j < first + 4; ++j) {
    const long m = ((j % 4) + 4) % 4;
    if (m == 1) mpfr_set_d(range.hi.get(), 1.0, MPFR_RNDN);
    if (m == 3) mpfr_set_d(range.lo.get(), -1.0, MPFR_RNDN);
  }
  return range;
}

TEST(MpfrOracle, SineAndCosineContainTheWholeRange) {
  Sampler s(23);
  for (int i = 0; i < trials; ++i) {
    const double a = s.magnitude(-1074, 12);
    double b = a;
    switch (s.integer(0, 2)) {
      case 0: b = a + s.uniform(0, 8); break;
      case 1: b = a + s.uniform(0, 1e-3); break;
      default: b = a + s.magnitude(-60, -20, false); break;
    }
    DoubleRounding::setNearest();
    const Interval x(a, b);
    const Interval r = sin(x);
    ASSERT_TRUE(oracle::contains(r, sineRange(a, b))) << "sin" << oracle::show(x) << " = " << oracle::show(r);
    // cos x = sin(x + pi/2): compare on the interval the oracle shifts.
    const Interval c = cos(x);
    for (double t : {a, b, 0.5 * (a + b)}) {
      ASSERT_TRUE(oracle::contains(c, oracle::bounds(mpfr_cos, t))) << "cos" << oracle::show(x) << " at " << t;
    }
    Real pi;
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    // Every multiple of pi in x is a maximum or minimum of the cosine.
    Real ka(a), kb(b);
    mpfr_div(ka.get(), ka.get(), pi.get(), MPFR_RNDN);
    mpfr_div(kb.get(), kb.get(), pi.get(), MPFR_RNDN);
    mpfr_ceil(ka.get(), ka.get());
    mpfr_floor(kb.get(), kb.get());
    for (long k = mpfr_get_si(ka.get(), MPFR_RNDN), last = mpfr_get_si(kb.get(), MPFR_RNDN); k <= last; ++k) {
      if (k % 2 == 0) {
        ASSERT_EQ(c.right(), 1) << "cos" << oracle::show(x);
      } else {
        ASSERT_EQ(c.left(), -1) << "cos" << oracle::show(x);
      }
    }
  }
}

TEST(MpfrOracle, Powers) {
  Sampler s(24);
  for (int i = 0; i < trials; ++i) {
    const Interval a = randomInterval(s, -60, 60);
    const int n = s.coin() ? s.integer(-12, 12) : s.integer(-3000, 3000);
    scrambleDirection(s);
    Interval r;
    try {
      r = pow(a, n);
    } catch (const IntervalError<double>&) {
      ASSERT_LT(n, 0);
      continue;
    }
    for (double x : samplePoints(s, a)) {
      if (x == 0 && n < 0) continue;
      Real base(x), lo, hi;
      mpfr_pow_si(lo.get(), base.get(), n, MPFR_RNDD);
      mpfr_pow_si(hi.get(), base.get(), n, MPFR_RNDU);
      ASSERT_TRUE(oracle::contains(r, lo, hi)) << oracle::show(a) << "^" << n << " = " << oracle::show(r) << " at " << x;
    }
  }
  for (int i = 0; i < trials; ++i) {
    Interval a = randomInterval(s, -60, 60);
    a = Interval(std::fabs(a.left()), std::fabs(a.right()));
    if (a.left() > a.right()) a = Interval(a.right(), a.left());
    if (a.left() == 0) continue;
    const double e1 = s.uniform(-8, 8), e2 = e1 + (s.coin() ? 0 : s.uniform(0, 2));
    const Interval b(e1, e2);
    scrambleDirection(s);
    const Interval r = pow(a, b);
    for (double x : samplePoints(s, a)) {
      for (double y : samplePoints(s, b)) {
        Real base(x), ex(y), lo, hi;
        mpfr_pow(lo.get(), base.get(), ex.get(), MPFR_RNDD);
        mpfr_pow(hi.get(), base.get(), ex.get(), MPFR_RNDU);
        ASSERT_TRUE(oracle::contains(r, lo, hi)) << oracle::show(a) << "^" << oracle::show(b) << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
