// Exact Taylor series (GMP rationals) of the solution of x' = f(x) for
// polynomial fields f in three variables, and of its derivative by the
// initial value (V' = Df(x) V): the independent reference of the C^n
// integrator's tests.
#pragma once

#include <gmpxx.h>

#include <array>
#include <functional>
#include <vector>

namespace cnoracle {

// Truncated power series in t: coefficients 0..size-1.
class Series {
 public:
  explicit Series(int size, const mpq_class& c0 = 0) : m_c(size) { m_c[0] = c0; }
  int size() const { return static_cast<int>(m_c.size()); }
  mpq_class& operator[](int k) { return m_c[k]; }
  const mpq_class& operator[](int k) const { return m_c[k]; }

  friend Series operator+(const Series& a, const Series& b) {
    Series r(a.size());
    for (int k = 0; k < a.size(); ++k) r[k] = a[k] + b[k];
    return r;
  }
  friend Series operator-(const Series& a, const Series& b) {
    Series r(a.size());
    for (int k = 0; k < a.size(); ++k) r[k] = a[k] - b[k];
    return r;
  }
  friend Series operator*(const Series& a, const Series& b) {
    Series r(a.size());
    for (int k = 0; k < a.size(); ++k) {
      for (int i = 0; i <= k; ++i) r[k] += a[i] * b[k - i];
    }
    return r;
  }
  friend Series operator*(const mpq_class& c, const Series& a) {
    Series r(a.size());
    for (int k = 0; k < a.size(); ++k) r[k] = c * a[k];
    return r;
  }

 private:
  std::vector<mpq_class> m_c;
};

using SVec = std::array<Series, 3>;
using SMat = std::array<SVec, 3>;  // [row][column]
using QVec = std::array<mpq_class, 3>;
using QMat = std::array<QVec, 3>;

// A polynomial field as functions of series: its value and its Jacobian.
struct Field {
  std::function<SVec(const SVec&)> f;
  std::function<SMat(const SVec&)> df;
};

inline SVec constant(int size, const QVec& v) { return {Series(size, v[0]), Series(size, v[1]), Series(size, v[2])}; }

// Coefficients 0..K of x(t) with x(0) = y, and of V(t) with V(0) = V0: the
// recurrences x_{k+1} = f(x)_k / (k+1) and V_{k+1} = (Df(x) V)_k / (k+1),
// exact because coefficient k of a polynomial of series depends only on
// the coefficients 0..k of its arguments.
struct Solution {
  SVec x;
  SMat V;
  Solution(const Field& field, const QVec& y, const QMat& V0, int K)
      : x(constant(K + 1, y)), V{constant(K + 1, V0[0]), constant(K + 1, V0[1]), constant(K + 1, V0[2])} {
    for (int k = 0; k < K; ++k) {
      const SVec fx = field.f(x);
      const SMat a = field.df(x);
      for (int i = 0; i < 3; ++i) x[i][k + 1] = fx[i][k] / (k + 1);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          Series s(K + 1);
          for (int p = 0; p < 3; ++p) s = s + a[i][p] * V[p][j];
          V[i][j][k + 1] = s[k] / (k + 1);
        }
      }
    }
  }
};

// s_0 + s_1 h + ... + s_degree h^degree.
inline mpq_class polynomial(const Series& s, int degree, const mpq_class& h) {
  mpq_class y = s[degree];
  for (int k = degree - 1; k >= 0; --k) y = y * h + s[k];
  return y;
}

inline QMat identity() {
  QMat m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1 : 0;
  }
  return m;
}

// The fields of the tests, each with its formula text.
// x' = y - x(x^2 - 1), y' = -x, z' = c - 8(z - c), c = 1/64.
inline const char* const vanderpolText = "var:x,y,z;fun:y-(x*((x*x)-1)),-x,0.015625-8*(z-0.015625);";
inline Field vanderpol() {
  const mpq_class c(1, 64);
  return {[c](const SVec& v) {
            const int n = v[0].size();
            const Series one(n, 1);
            return SVec{v[1] - v[0] * (v[0] * v[0] - one), mpq_class(-1) * v[0],
                        Series(n, c) - mpq_class(8) * (v[2] - Series(n, c))};
          },
          [](const SVec& v) {
            const int n = v[0].size();
            const Series zero(n);
            return SMat{SVec{Series(n, 1) - mpq_class(3) * (v[0] * v[0]), Series(n, 1), zero},
                        SVec{Series(n, -1), zero, zero}, SVec{zero, zero, Series(n, -8)}};
          }};
}

// x' = x y, y' = x^2 - z, z' = y z + 1/2.
inline const char* const quadraticText = "var:x,y,z;fun:x*y,x*x-z,y*z+0.5;";
inline Field quadratic() {
  return {[](const SVec& v) {
            const int n = v[0].size();
            return SVec{v[0] * v[1], v[0] * v[0] - v[2], v[1] * v[2] + Series(n, mpq_class(1, 2))};
          },
          [](const SVec& v) {
            const int n = v[0].size();
            const Series zero(n);
            return SMat{SVec{v[1], v[0], zero}, SVec{mpq_class(2) * v[0], zero, Series(n, -1)},
                        SVec{zero, v[2], v[1]}};
          }};
}

// x' = y, y' = -x, z' = 0.
inline const char* const rotationText = "var:x,y,z;fun:y,-x,0;";
inline Field rotation() {
  return {[](const SVec& v) {
            const int n = v[0].size();
            return SVec{v[1], mpq_class(-1) * v[0], Series(n)};
          },
          [](const SVec& v) {
            const int n = v[0].size();
            const Series zero(n);
            return SMat{SVec{zero, Series(n, 1), zero}, SVec{Series(n, -1), zero, zero}, SVec{zero, zero, zero}};
          }};
}

// The flow and its derivative at times t from y, by the series of degree
// 24: for the fields and times of the tests (|t| <= 1/8, coefficients
// growing at most geometrically with a small ratio) the truncation error
// lies below 1e-30, far under the width of any double interval.
class FlowSeries {
 public:
  FlowSeries(const Field& field, const QVec& y) : m_s(field, y, identity(), degree) {}
  struct At {
    QVec x;
    QMat D;
  };
  At at(const mpq_class& t) const {
    At a;
    for (int i = 0; i < 3; ++i) {
      a.x[i] = polynomial(m_s.x[i], degree, t);
      for (int j = 0; j < 3; ++j) a.D[i][j] = polynomial(m_s.V[i][j], degree, t);
    }
    return a;
  }

 private:
  static constexpr int degree = 24;
  Solution m_s;
};

}  // namespace cnoracle
