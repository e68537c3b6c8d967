// Reals of 256 bits (MPFR) for exact flows given in closed form, and
// containment of such values and of exact rationals in double intervals.
#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include <string>

#include "numerics/intervals/interval.h"
#include "rational_oracle.h"

namespace flowtest {

class Real {
 public:
  Real(double d = 0.0) {  // NOLINT: doubles convert exactly
    mpfr_init2(m_v, 256);
    mpfr_set_d(m_v, d, MPFR_RNDN);
  }
  Real(const Real& o) {
    mpfr_init2(m_v, 256);
    mpfr_set(m_v, o.m_v, MPFR_RNDN);
  }
  Real& operator=(const Real& o) {
    mpfr_set(m_v, o.m_v, MPFR_RNDN);
    return *this;
  }
  ~Real() { mpfr_clear(m_v); }

  mpfr_ptr get() { return m_v; }
  mpfr_srcptr get() const { return m_v; }

  friend Real operator+(const Real& a, const Real& b) { return op(mpfr_add, a, b); }
  friend Real operator-(const Real& a, const Real& b) { return op(mpfr_sub, a, b); }
  friend Real operator*(const Real& a, const Real& b) { return op(mpfr_mul, a, b); }
  friend Real operator/(const Real& a, const Real& b) { return op(mpfr_div, a, b); }
  friend Real exp(const Real& a) { return fn(mpfr_exp, a); }
  friend Real cos(const Real& a) { return fn(mpfr_cos, a); }
  friend Real sin(const Real& a) { return fn(mpfr_sin, a); }

  std::string text() const {
    char buf[64];
    mpfr_snprintf(buf, sizeof buf, "%.25Rg", m_v);
    return buf;
  }

 private:
  template <typename F>
  static Real op(F f, const Real& a, const Real& b) {
    Real r;
    f(r.m_v, a.m_v, b.m_v, MPFR_RNDN);
    return r;
  }
  template <typename F>
  static Real fn(F f, const Real& a) {
    Real r;
    f(r.m_v, a.m_v, MPFR_RNDN);
    return r;
  }
  mpfr_t m_v;
};

inline bool contains(const rigo::Interval& x, const Real& v) {
  return mpfr_cmp_d(v.get(), x.left()) >= 0 && mpfr_cmp_d(v.get(), x.right()) <= 0;
}

// Exact rationals: the common oracle of the dynsys tests.
using dynsys_oracle::contains;

}  // namespace flowtest
