// A test one-step map with known derivatives: the true map is the quadratic
//   psi_i(x) = b_i + sum_j A_ij x_j + 1/2 sum_jk Q_ijk x_j x_k
// and the system reports it split into a polynomial part (b, A, Q) and a
// remainder part (d, M, N), psi being their sum. The remainders may be
// widened by [-slack, slack], which keeps them valid enclosures. With the
// exact form of psi in rationals, the tests follow the exact iterates of
// points, their derivatives and second derivatives.
#pragma once

#include <gmpxx.h>

#include <array>

#include "dynsys/dynsys.h"
#include "formulas/c2_coeff.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_ops.h"

namespace c2test {

using rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using NormType = Norm<IVector, IMatrix>;
using rigo::map::C2Coeff;

// One quadratic map: constant, linear and symmetric second-order terms.
struct Quadratic {
  double b[3] = {};
  double A[3][3] = {};
  double Q[3][3][3] = {};  // Q[i][j][k] == Q[i][k][j]

  void setSecond(int i, int j, int k, double v) { Q[i][j][k] = Q[i][k][j] = v; }

  IVector value(const IVector& x) const {
    IVector y;
    for (int i = 0; i < 3; ++i) {
      Interval s(b[i], b[i]);
      for (int j = 0; j < 3; ++j) s += Interval(A[i][j]) * x[j];
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) s += (Interval(0.5 * Q[i][j][k]) * x[j]) * x[k];
      }
      y[i] = s;
    }
    return y;
  }
  IMatrix derivative(const IVector& x) const {
    IMatrix m;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        Interval s(A[i][j], A[i][j]);
        for (int k = 0; k < 3; ++k) s += Interval(Q[i][j][k]) * x[k];
        m[i][j] = s;
      }
    }
    return m;
  }
  // Only the entries that h has.
  void second(C2Coeff& h) const {
    const int n = h.m_dimension < 3 ? h.m_dimension : 3;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        for (int k = j; k < n; ++k) h(i, j, k) = Interval(Q[i][j][k]);
      }
    }
  }
};

class QuadraticSystem : public rigo::dynsys::C2DynSys<IMatrix> {
 public:
  Quadratic poly;       // what imageAt, derivativeOver and secondOrderImage report
  Quadratic remainder;  // what the remainder operations report
  double slack = 0;
  bool failEnclosure = false;
  mutable const NormType* normSeen = nullptr;

  IVector imageAt(const IVector& x) const override { return poly.value(x); }
  IMatrix derivativeOver(const IVector& x) const override { return poly.derivative(x); }
  IVector remainderOver(const IVector& x) const override { return widened(remainder.value(x)); }

  void firstOrderRemainders(const IVector& Z, const IMatrix&, IVector& Rv, IMatrix& Rm) const override {
    Rv = widened(remainder.value(Z));
    Rm = widened(remainder.derivative(Z));
  }
  IMatrix derivativeEnclosure(const IVector& Z, const NormType& norm) const override {
    normSeen = &norm;
    return poly.derivative(Z) + remainder.derivative(Z);
  }
  IVector findEnclosure(const IVector& x, int* found) const override {
    if (failEnclosure) {
      throw rigo::dynsys::TaylorException<IVector>("Taylor error: cannot find enclosure guaranteeing bounds", x,
                                                   Interval(1, 1));
    }
    *found = 1;
    return x;
  }

  void secondOrderImage(const IVector& x, IMatrix& D, C2Coeff& H) const override {
    D = poly.derivative(x);
    poly.second(H);
  }
  void secondDerivativeEnclosure(const IVector&, const IMatrix&, const NormType& norm,
                                 C2Coeff& H) const override {
    if (&norm != normSeen) normSeen = nullptr;  // both calls must get the same object
    C2Coeff r(3);
    poly.second(H);
    remainder.second(r);
    H += r;
  }
  void secondOrderRemainders(const IVector& Z, const IMatrix&, const C2Coeff&, IVector& Rv, IMatrix& Rm,
                             C2Coeff& Rh) const override {
    Rv = widened(remainder.value(Z));
    Rm = widened(remainder.derivative(Z));
    remainder.second(Rh);
    for (int e = 0; e < Rh.size(); ++e) Rh.m_elements[e] += Interval(-slack, slack);
  }

 private:
  IVector widened(IVector v) const {
    v += Interval(-slack, slack);
    return v;
  }
  IMatrix widened(IMatrix m) const {
    for (Interval& e : m) e += Interval(-slack, slack);
    return m;
  }
};

// The true map psi = poly + remainder in exact rationals, and the iterates
// of a point with their first and second derivatives by the initial point.
class ExactOrbit {
 public:
  using Q3 = std::array<mpq_class, 3>;
  using Q33 = std::array<Q3, 3>;

  ExactOrbit(const QuadraticSystem& s, const Q3& start) : m_x(start) {
    for (int i = 0; i < 3; ++i) {
      m_b[i] = mpq_class(s.poly.b[i]) + mpq_class(s.remainder.b[i]);
      for (int j = 0; j < 3; ++j) {
        m_A[i][j] = mpq_class(s.poly.A[i][j]) + mpq_class(s.remainder.A[i][j]);
        m_J[i][j] = i == j ? 1 : 0;
        for (int k = 0; k < 3; ++k) {
          m_Q[i][j][k] = mpq_class(s.poly.Q[i][j][k]) + mpq_class(s.remainder.Q[i][j][k]);
          m_H[i][j][k] = 0;
        }
      }
    }
  }

  // x' = psi(x), J' = Dpsi(x) J, H' = D2psi(J., J.) + Dpsi(x) H.
  void step() {
    Q33 dpsi;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        dpsi[i][j] = m_A[i][j];
        for (int k = 0; k < 3; ++k) dpsi[i][j] += m_Q[i][j][k] * m_x[k];
      }
    }
    Q3 x;
    Q33 J;
    mpq_class H[3][3][3];
    for (int i = 0; i < 3; ++i) {
      x[i] = m_b[i];
      for (int j = 0; j < 3; ++j) {
        x[i] += m_A[i][j] * m_x[j];
        for (int k = 0; k < 3; ++k) x[i] += m_Q[i][j][k] * m_x[j] * m_x[k] / 2;
        J[i][j] = 0;
        for (int p = 0; p < 3; ++p) J[i][j] += dpsi[i][p] * m_J[p][j];
        for (int k = 0; k < 3; ++k) {
          H[i][j][k] = 0;
          for (int p = 0; p < 3; ++p) {
            H[i][j][k] += dpsi[i][p] * m_H[p][j][k];
            for (int q = 0; q < 3; ++q) H[i][j][k] += m_Q[i][p][q] * m_J[p][j] * m_J[q][k];
          }
        }
      }
    }
    m_x = x;
    m_J = J;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) m_H[i][j][k] = H[i][j][k];
  }

  const Q3& x() const { return m_x; }
  const Q33& J() const { return m_J; }
  const mpq_class& H(int i, int j, int k) const { return m_H[i][j][k]; }

 private:
  Q3 m_b;
  Q33 m_A;
  mpq_class m_Q[3][3][3];
  Q3 m_x;
  Q33 m_J;
  mpq_class m_H[3][3][3];
};

}  // namespace c2test
