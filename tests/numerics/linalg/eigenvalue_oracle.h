// Exact eigenvalue bounds of symmetric 3 by 3 rational matrices, and point
// matrices sampled from interval matrices.
//
// u bounds every eigenvalue of a symmetric S from above exactly when u I - S
// is positive semidefinite, that is when all seven principal minors of
// u I - S are >= 0; in rationals this decides the question without any
// rounding.
#pragma once

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "exact_oracle.h"

namespace spectral {

using oracle::DMatrix;
using oracle::IMatrix;
using oracle::Interval;
using QMatrix = std::array<std::array<mpq_class, 3>, 3>;

inline QMatrix exactOf(const DMatrix& a) {
  QMatrix m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = mpq_class(a[i][j]);
  }
  return m;
}

inline QMatrix transposed(const QMatrix& a) {
  QMatrix t;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
  }
  return t;
}

// transpose(a) * a
inline QMatrix gram(const QMatrix& a) {
  QMatrix g;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      g[i][j] = 0;
      for (int k = 0; k < 3; ++k) g[i][j] += a[k][i] * a[k][j];
    }
  }
  return g;
}

// (transpose(a) + a) / 2
inline QMatrix symmetricPart(const QMatrix& a) {
  QMatrix s;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) s[i][j] = (a[i][j] + a[j][i]) / 2;
  }
  return s;
}

inline QMatrix negated(const QMatrix& a) {
  QMatrix n;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) n[i][j] = -a[i][j];
  }
  return n;
}

// Every eigenvalue of the symmetric s is at most u.
inline bool boundsEigenvalues(const QMatrix& s, const mpq_class& u) {
  QMatrix m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = (i == j ? u : mpq_class(0)) - s[i][j];
  }
  for (int i = 0; i < 3; ++i) {
    if (m[i][i] < 0) return false;
    for (int j = i + 1; j < 3; ++j) {
      if (m[i][i] * m[j][j] - m[i][j] * m[j][i] < 0) return false;
    }
  }
  const mpq_class det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                        m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                        m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  return det >= 0;
}

// Every eigenvalue of the symmetric s lies in [-u, u].
inline bool boundsSpectralRadius(const QMatrix& s, const mpq_class& u) {
  return boundsEigenvalues(s, u) && boundsEigenvalues(negated(s), u);
}

// Symmetric test matrices of several kinds: entries in [-1, 1], entries of
// every sign and magnitude from 2^-12 to 2^13, small integers (exact
// arithmetic, ties), and nearly diagonal ones.
class SymmetricInputs {
 public:
  explicit SymmetricInputs(unsigned seed) : m_gen(seed), m_wide(seed + 1) {}

  DMatrix next(int kind) {
    DMatrix a;
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> small(-4, 4);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j <= i; ++j) {
        double x = 0.0;
        switch (kind % 4) {
          case 0: x = unit(m_gen); break;
          case 1: x = m_wide.number(); break;
          case 2: x = small(m_gen); break;
          default: x = i == j ? 10.0 * unit(m_gen) : 1e-4 * unit(m_gen); break;
        }
        a[i][j] = a[j][i] = x;
      }
    }
    return a;
  }

  // A symmetric interval matrix around a: each element widened by up to
  // width times its size (or by width where it is 0), and with straddle
  // set the off-diagonal elements straddle 0.
  IMatrix widen(const DMatrix& a, double width, bool straddle) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    IMatrix b;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j <= i; ++j) {
        const double x = a[i][j];
        const double r = width * (x == 0.0 ? 1.0 : std::fabs(x));
        Interval e(x - r * unit(m_gen), x + r * unit(m_gen));
        if (straddle && i != j) e = Interval(-std::fabs(x) - r, std::fabs(x) * 0.5 + r);
        b[i][j] = b[j][i] = e;
      }
    }
    return b;
  }

  // A point matrix of b: ends or random points of the elements (mirrored
  // when symmetric is set).
  DMatrix sample(const IMatrix& b, bool symmetric) {
    std::uniform_int_distribution<int> pick(0, 2);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    DMatrix a;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (symmetric && j > i) continue;
        const double l = b[i][j].left(), r = b[i][j].right();
        const int how = pick(m_gen);
        double x = how == 0 ? l : how == 1 ? r : l + (r - l) * unit(m_gen);
        x = std::min(std::max(x, l), r);
        a[i][j] = x;
        if (symmetric) a[j][i] = x;
      }
    }
    return a;
  }

 private:
  std::mt19937_64 m_gen;
  oracle::Inputs m_wide;
};

}  // namespace spectral
