// The doubleton set x + B r + C r0: r0 holds the initial uncertainty,
// carried through the linear part C unchanged; r collects what the steps
// add, in the coordinates of B. Each step re-chooses B as the orthonormal
// factor of the QR decomposition of the midpoint of the propagated B, which
// keeps the wrapping effect of interval arithmetic small.
#pragma once

#include <sstream>
#include <string>

#include "dynsys/c0set.h"
#include "dynsys/doubleton_step.h"
#include "numerics/linalg/linalg_io.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_functions.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynset {

template <typename MatrixT>
class Rect2Set : public C0set<MatrixT> {
 public:
  using typename C0set<MatrixT>::MatrixType;
  using typename C0set<MatrixT>::VectorType;
  using typename C0set<MatrixT>::ScalarType;
  using typename C0set<MatrixT>::SystemType;

  // The point x.
  explicit Rect2Set(const VectorType& x) : m_x(x), m_B(identity()), m_C(identity()) {}
  // x + C r0.
  Rect2Set(const VectorType& x, const MatrixType& C, const VectorType& r0)
      : m_x(x), m_r0(r0), m_B(identity()), m_C(C) {}
  // x + B r + C r0; note the order of the arguments.
  Rect2Set(const VectorType& x, const MatrixType& C, const VectorType& r0, const MatrixType& B, const VectorType& r)
      : m_x(x), m_r(r), m_r0(r0), m_B(B), m_C(C) {}
  // The box x + r0.
  Rect2Set(const VectorType& x, const VectorType& r0) : m_x(x), m_r0(r0), m_B(identity()), m_C(identity()) {}
  // The origin, with unit matrices of size n (n at most 3).
  explicit Rect2Set(int n) : m_B(MatrixType::unitMatrix(n)), m_C(MatrixType::unitMatrix(n)) {}

  C0set<MatrixT>* duplicate() override { return new Rect2Set(*this); }
  C0set<MatrixT>* createEmpty() override { return new Rect2Set(3); }
  // The box as its midpoint plus the outward rounded rest; this set is not
  // read.
  C0set<MatrixT>* createFromBox(const VectorType& box) override {
    const VectorType centre = mid(box);
    return new Rect2Set(centre, box - centre);
  }
  ScalarType hullDiameter() override { return maxDiam(enclosingBox()); }
  VectorType basePoint() override { return m_x; }
  void advance(SystemType& system) override { advanceInto(system, *this); }

  VectorType affineImage(const MatrixType& M, const VectorType& v) const override {
    const MatrixType MB = M * m_B;
    const VectorType MBr = MB * m_r;
    const MatrixType MC = M * m_C;
    const VectorType MCr0 = MC * m_r0;
    const VectorType shifted = m_x - v;
    const VectorType Mx = M * shifted;
    const VectorType partial = Mx + MCr0;
    return partial + MBr;
  }

  std::string describe() const override {
    std::ostringstream text;
    text << "Rect2Set: x=" << m_x << "\n B=" << m_B << "\n r=" << m_r << "\n C=" << m_C << "\n r0=" << m_r0 << " ";
    return text.str();
  }

  VectorType enclosingBox() const override {
    const VectorType Br = m_B * m_r;
    const VectorType Cr0 = m_C * m_r0;
    const VectorType xC = m_x + Cr0;
    return xC + Br;
  }

  VectorType get_x() const { return m_x; }
  VectorType get_r() const { return m_r; }
  VectorType get_r0() const { return m_r0; }
  MatrixType get_B() const { return m_B; }
  MatrixType get_C() const { return m_C; }

  // One step of this set written into result, which may be this set: each
  // field is read before result's field of the same name is written. The
  // system's failures leave result as it was; a failed QR decomposition
  // leaves it with C already replaced.
  void advanceInto(SystemType& system, Rect2Set& result) const {
    VectorType rest;
    const VectorType S = enclosingBox();
    VectorType y = system.imageAt(m_x);
    split(y, rest);
    rest += system.remainderOver(S);
    // The mean-value form about x needs the derivative on the segments from
    // x to the points of S; x lies outside S when C r0 + B r misses 0.
    const MatrixType J = system.derivativeOver(hull(S, m_x));
    doubletonStep(J, y, rest, m_B, m_r, m_C, m_r0, result.m_x, result.m_B, result.m_r, result.m_C);
    result.m_r0 = m_r0;
  }

 private:
  static MatrixType identity() { return MatrixType::unitMatrix(3); }

  VectorType m_x;
  VectorType m_r;
  VectorType m_r0;
  MatrixType m_B;
  MatrixType m_C;
};

}  // namespace rigo::dynset
