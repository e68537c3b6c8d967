// Exact rational values for the tests of vector fields: the Van der Pol
// field in R^3, its Jacobian and their Taylor coefficients along a curve,
// and enclosing intervals of rational inputs.
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "tests/formulas/series_oracle.h"

namespace field_oracle {

using QVector = std::array<mpq_class, 3>;
using QMatrix = std::array<std::array<mpq_class, 3>, 3>;

inline const char* const kVanDerPol = "var:x,y,z;fun:y-(x*((x*x)-1)),-x,0.015625-8*(z-0.015625);";

// The neighbouring doubles around q: an interval that contains q.
inline rigo::Interval enclose(const mpq_class& q) {
  const double d = q.get_d();
  return rigo::Interval(std::nextafter(d, -std::numeric_limits<double>::infinity()),
                        std::nextafter(d, std::numeric_limits<double>::infinity()));
}

template <typename T>
T toScalar(const mpq_class& q) {
  if constexpr (std::is_same_v<T, double>) {
    return q.get_d();
  } else {
    return enclose(q);
  }
}

template <typename T>
Vector<T, 3> toVector(const QVector& q) {
  return Vector<T, 3>(toScalar<T>(q[0]), toScalar<T>(q[1]), toScalar<T>(q[2]));
}

// Series of coordinate i of the curve whose coefficient vectors are c.
inline oracle::QSeries coordinate(const std::vector<QVector>& c, int i) {
  oracle::QSeries s;
  for (const QVector& v : c) s.push_back(v[i]);
  return s;
}

inline mpq_class delta0(int k) { return k == 0 ? mpq_class(1) : mpq_class(0); }

// Coefficients of f(x(t)) for f = (y - x^3 + x, -x, 9/64 - 8z).
inline std::vector<QVector> vanDerPolSeries(const std::vector<QVector>& c) {
  const oracle::QSeries x = coordinate(c, 0), y = coordinate(c, 1), z = coordinate(c, 2);
  const oracle::QSeries x3 = oracle::product(oracle::product(x, x), x);
  std::vector<QVector> f(c.size());
  for (size_t k = 0; k < c.size(); ++k) {
    f[k] = {y[k] - x3[k] + x[k], -x[k], mpq_class(9, 64) * delta0(k) - 8 * z[k]};
  }
  return f;
}

// Coefficients of Df(x(t)): rows (1 - 3x^2, 1, 0), (-1, 0, 0), (0, 0, -8).
inline std::vector<QMatrix> vanDerPolJacobianSeries(const std::vector<QVector>& c) {
  const oracle::QSeries x = coordinate(c, 0);
  const oracle::QSeries x2 = oracle::product(x, x);
  std::vector<QMatrix> J(c.size());
  for (size_t k = 0; k < c.size(); ++k) {
    const mpq_class d = delta0(k);
    J[k] = {{{d - 3 * x2[k], d, 0}, {-d, 0, 0}, {0, 0, -8 * d}}};
  }
  return J;
}

inline QVector vanDerPolAt(const QVector& p) {
  return vanDerPolSeries({p})[0];
}

// The curve of the tests: rational coefficients that no double holds.
inline std::vector<QVector> testCurve() {
  return {{mpq_class(1, 3), mpq_class(-2, 7), mpq_class(1, 10)},
          {mpq_class(3, 5), mpq_class(1, 9), mpq_class(-4, 3)},
          {mpq_class(-1, 6), mpq_class(5, 11), mpq_class(2, 13)},
          {mpq_class(7, 3), mpq_class(-1, 5), mpq_class(3, 17)}};
}

template <typename T>
void expectVector(const Vector<T, 3>& got, const QVector& exact, const std::string& label) {
  for (int i = 0; i < 3; ++i) {
    oracle::expectCoefficient(got[i], oracle::rational([&](int) { return exact[i]; }), 0,
                              label + " entry " + std::to_string(i));
  }
}

template <typename T>
void expectMatrix(const Matrix<T, 3, 3>& got, const QMatrix& exact, const std::string& label) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      oracle::expectCoefficient(got[i][j], oracle::rational([&](int) { return exact[i][j]; }), 0,
                                label + " (" + std::to_string(i) + "," + std::to_string(j) + ")");
    }
  }
}

// A vector of three exact doubles, over doubles or intervals.
template <typename T>
Vector<T, 3> vec(double a, double b, double c) {
  return Vector<T, 3>(T(a), T(b), T(c));
}

// A double must lie within a relative 1e-12 of exact; an interval must
// contain it and be narrow.
template <typename T>
void expectExact(const T& got, const mpq_class& exact, const std::string& label) {
  oracle::expectCoefficient(got, oracle::rational([&](int) { return exact; }), 0, label);
}

}  // namespace field_oracle
