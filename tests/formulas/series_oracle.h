// Exact Taylor coefficients for the node tests: rationals with GMP where the
// series is rational, reals to 300 bits with MPFR otherwise, and the checks
// that a computed coefficient encloses (interval) or approximates (double)
// the exact one.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace oracle {

using QSeries = std::vector<mpq_class>;

// A real number to 300 bits, freed with the object.
class Real {
 public:
  Real() { mpfr_init2(v_, 300); }
  ~Real() { mpfr_clear(v_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }

 private:
  mpfr_t v_;
};

// Coefficient k exactly: either rational or a 300-bit real.
struct Exact {
  std::function<mpq_class(int)> rational;
  std::function<void(mpfr_ptr, int)> real;
};

inline mpq_class factorial(int k) {
  mpz_class f = 1;
  for (int i = 2; i <= k; ++i) f *= i;
  return mpq_class(f);
}

// binomial(a, k) for a rational a.
inline mpq_class binomial(const mpq_class& a, int k) {
  mpq_class b = 1;
  for (int j = 0; j < k; ++j) b = b * (a - j) / (j + 1);
  return b;
}

inline QSeries tabulate(int n, const std::function<mpq_class(int)>& f) {
  QSeries s;
  for (int k = 0; k < n; ++k) s.push_back(f(k));
  return s;
}

inline QSeries product(const QSeries& a, const QSeries& b) {
  QSeries c(a.size());
  for (size_t k = 0; k < a.size(); ++k)
    for (size_t i = 0; i <= k; ++i) c[k] += a[i] * b[k - i];
  return c;
}

inline QSeries quotient(const QSeries& a, const QSeries& b) {
  QSeries c(a.size());
  for (size_t k = 0; k < a.size(); ++k) {
    mpq_class s = a[k];
    for (size_t i = 0; i < k; ++i) s -= c[i] * b[k - i];
    c[k] = s / b[0];
  }
  return c;
}

// Closed-form series at t = 0 along x(t) = t.
inline mpq_class expAt0(int k) { return 1 / factorial(k); }
inline mpq_class sinAt0(int k) { return k % 2 == 0 ? mpq_class(0) : mpq_class(k % 4 == 1 ? 1 : -1) / factorial(k); }
inline mpq_class cosAt0(int k) { return k % 2 == 1 ? mpq_class(0) : mpq_class(k % 4 == 0 ? 1 : -1) / factorial(k); }

inline Exact rational(std::function<mpq_class(int)> f) { return Exact{std::move(f), nullptr}; }
inline Exact rational(QSeries s) {
  return Exact{[s](int k) { return s[k]; }, nullptr};
}
inline Exact real(std::function<void(mpfr_ptr, int)> f) { return Exact{nullptr, std::move(f)}; }

// Checks coefficient k: a double must lie within a relative 1e-12 of the
// exact value; an interval must contain it and be narrow.
template <typename T>
void expectCoefficient(const T& got, const Exact& exact, int k, const std::string& label) {
  Real v;
  if (exact.rational) mpfr_set_q(v.get(), exact.rational(k).get_mpq_t(), MPFR_RNDN);
  else exact.real(v.get(), k);
  const double approx = mpfr_get_d(v.get(), MPFR_RNDN);
  const double scale = std::fmax(1.0, std::fabs(approx));
  if constexpr (std::is_floating_point_v<T>) {
    EXPECT_NEAR(got, approx, 1e-12 * scale) << label << " k=" << k;
  } else {
    ASSERT_TRUE(std::isfinite(got.left()) && std::isfinite(got.right())) << label << " k=" << k;
    EXPECT_LE(got.right() - got.left(), 1e-9 * scale) << label << " k=" << k;
    bool contains;
    if (exact.rational) {
      const mpq_class q = exact.rational(k);
      contains = mpq_class(got.left()) <= q && q <= mpq_class(got.right());
    } else {
      // The 300-bit value is within a relative 2^-250 of the exact one.
      Real lo, hi, margin;
      mpfr_abs(margin.get(), v.get(), MPFR_RNDU);
      mpfr_mul_2si(margin.get(), margin.get(), -250, MPFR_RNDU);
      mpfr_sub(lo.get(), v.get(), margin.get(), MPFR_RNDD);
      mpfr_add(hi.get(), v.get(), margin.get(), MPFR_RNDU);
      contains = mpfr_cmp_d(lo.get(), got.left()) >= 0 && mpfr_cmp_d(hi.get(), got.right()) <= 0;
    }
    EXPECT_TRUE(contains) << label << " k=" << k << ": [" << got.left() << ", " << got.right()
                          << "] misses " << approx;
  }
}

}  // namespace oracle
