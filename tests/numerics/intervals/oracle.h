// Independent references for the interval tests: MPFR numbers at high
// precision with their own directed rounding, exact GMP rationals, and the
// checks that an interval contains a reference value.
#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/intervals/rounding.h"

namespace oracle {

using rigo::Interval;

// Enough bits that a correctly rounded 400-bit value rounded again to a
// double in the same direction is the double rounding of the exact value.
constexpr mpfr_prec_t precision = 400;

class Real {
 public:
  Real() { mpfr_init2(v_, precision); }
  explicit Real(double x) : Real() { mpfr_set_d(v_, x, MPFR_RNDN); }
  ~Real() { mpfr_clear(v_); }
  Real(const Real& o) : Real() { mpfr_set(v_, o.v_, MPFR_RNDN); }
  Real& operator=(const Real& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }
  // The doubles next to the value, with subnormals handled by MPFR's own
  // conversion.
  double down() const { return mpfr_get_d(v_, MPFR_RNDD); }
  double up() const { return mpfr_get_d(v_, MPFR_RNDU); }

 private:
  mpfr_t v_;
};

// A lower and an upper bound of f(x) from one MPFR function with directed
// rounding.
struct Bounds {
  Real lo, hi;
};
using UnaryMpfr = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
inline Bounds bounds(UnaryMpfr f, double x) {
  Bounds b;
  Real arg(x);
  f(b.lo.get(), arg.get(), MPFR_RNDD);
  f(b.hi.get(), arg.get(), MPFR_RNDU);
  return b;
}

inline bool contains(const Interval& x, const Real& lo, const Real& hi) {
  return mpfr_cmp_d(lo.get(), x.left()) >= 0 && mpfr_cmp_d(hi.get(), x.right()) <= 0;
}
inline bool contains(const Interval& x, const Bounds& b) { return contains(x, b.lo, b.hi); }
inline bool contains(const Interval& x, const mpq_class& q) {
  return mpq_class(x.left()) <= q && q <= mpq_class(x.right());
}

inline std::string show(const Interval& x) {
  rigo::rounding::NearestGuard nearest;
  char text[96];
  std::snprintf(text, sizeof text, "[%a, %a]", x.left(), x.right());
  return text;
}

// Number of doubles from a to b (b >= a, both finite).
inline double ulpsBetween(double a, double b) {
  double n = 0;
  for (double x = a; x < b && n < 1e6; x = std::nextafter(x, b)) n += 1;
  return n;
}

// Random doubles across magnitudes: tiny, subnormal, huge, of both signs.
class Sampler {
 public:
  explicit Sampler(unsigned seed) : gen_(seed) {}
  // sign * mantissa * 2^e with e uniform in [minExp, maxExp].
  double magnitude(int minExp, int maxExp, bool bothSigns = true) {
    std::uniform_real_distribution<double> mant(1.0, 2.0);
    std::uniform_int_distribution<int> ex(minExp, maxExp);
    double x = std::ldexp(mant(gen_), ex(gen_));
    if (bothSigns && coin()) x = -x;
    return x;
  }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen_); }
  bool coin() { return std::uniform_int_distribution<int>(0, 1)(gen_) == 1; }
  int integer(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen_); }
  std::mt19937_64& engine() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace oracle
