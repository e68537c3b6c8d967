// The second-order doubleton set. Three doubleton enclosures side by side:
//   the value                       x + B*r + C*r0,
//   the derivative by the initial   D + Bjac*R + Cjac*R0,
//   the second derivatives          H + Bjac*Hr + Cjac*Hr0   (enclosed in Henc).
// r0, R0 and Hr0 hold the initial uncertainty and change only when a step
// folds a moving part that has grown too large into them (the reorganisation,
// governed by the factor; 0 switches it off). The set owns a norm object,
// which a step hands to the system for its bound of the derivative.
//
// The second-order parts are plain partial derivatives, d^2 x_i / dx_j dx_k.
#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "dynsys/c2set.h"
#include "dynsys/doubleton_step.h"
#include "formulas/c2_coeff.h"
#include "numerics/linalg/linalg_io.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/qr.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_functions.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynset {

template <typename MatrixT>
class C2rect2 : public C2set<MatrixT> {
 public:
  using Base = C2set<MatrixT>;
  using typename Base::C2CoeffType;
  using typename Base::MatrixType;
  using typename Base::NormType;
  using typename Base::ScalarType;
  using typename Base::SystemType;
  using typename Base::VectorType;

  static constexpr double defaultFactor = 20;

  // Every constructor keeps a duplicate of the norm object (none for a null
  // pointer), never the object itself.

  // The unit set of dimension n (0 to 3): x, r, r0 zero, all bases the
  // identity of n, R and R0 zero, factor 20.
  C2rect2(const NormType* norm, int n);
  // x the midpoints of the box, r0 the remainder, r zero.
  C2rect2(const VectorType& box, const NormType* norm, double factor);
  C2rect2(const VectorType& x, const MatrixType& C, const VectorType& r0, const NormType* norm, double factor);
  C2rect2(const VectorType& x, const VectorType& r0, const NormType* norm, double factor);
  // A full copy, second-order parts included.
  C2rect2(const C2rect2& other);

  C2rect2& operator=(const C2rect2& other);
  // The set of the box v, as constructor 2 builds it, in dimension 3; the
  // norm object and the factor stay.
  C2rect2& operator=(const VectorType& v);

  C2rect2* duplicate() const override { return new C2rect2(*this); }
  C2rect2* createEmpty() const override { return new C2rect2(m_norm.get(), m_dimension); }
  // Factor 20, whatever this set's factor.
  C2rect2* createFromBox(const VectorType& box) const override;
  ScalarType hullDiameter() const override { return maxDiam(enclosingBox()); }
  VectorType basePoint() const override { return x; }
  void advance(SystemType& system) override { advanceInto(system, *this); }
  NormType* usedNorm() override { return m_norm.get(); }
  // Ends with a NUL character after the text of R.
  std::string describe() const override;
  VectorType enclosingBox() const override;
  MatrixType enclosingDerivative() const override;
  // The indices are not checked: each must be below the dimension.
  const ScalarType& secondDerivativeEntry(int i, int j, int k) const override { return Henc(i, j, k); }
  VectorType secondDerivativeColumn(int j, int k) const override;
  MatrixType secondDerivativeMatrix(int i) override;

  const C2CoeffType& secondOrderEnclosure() const { return Henc; }

  // One step of this set written into result, which may be this set: every
  // field of this set is read before result's field of that name is
  // written. A distinct result also receives the parts a step keeps (r0, R0,
  // Hr0), the norm object and the factor. A failing enclosure search leaves
  // result unchanged; a later failure leaves the fields written by then.
  // A set whose dimension is not 3 cannot step and is refused unchanged.
  void advanceInto(SystemType& system, C2rect2& result) const;

  int dimension() const { return m_dimension; }
  double factor() const { return m_factor; }
  const VectorType& get_x() const { return x; }
  const VectorType& get_r() const { return r; }
  const VectorType& get_r0() const { return r0; }
  const MatrixType& get_B() const { return B; }
  const MatrixType& get_C() const { return C; }
  const MatrixType& get_D() const { return D; }
  const MatrixType& get_Bjac() const { return Bjac; }
  const MatrixType& get_R() const { return R; }
  const MatrixType& get_Cjac() const { return Cjac; }
  const MatrixType& get_R0() const { return R0; }
  const C2CoeffType& get_H() const { return H; }
  const C2CoeffType& get_Hr() const { return Hr; }
  const C2CoeffType& get_Hr0() const { return Hr0; }

 private:
  static std::unique_ptr<NormType> duplicateOf(const NormType* norm) {
    return std::unique_ptr<NormType>(norm ? norm->duplicate() : nullptr);
  }
  static int checkedDimension(int n) {
    if (n < 0 || n > VectorType::dimension()) {
      throw std::out_of_range("C2rect2: dimension " + std::to_string(n) + " out of range 0.." +
                              std::to_string(VectorType::dimension()));
    }
    return n;
  }
  void setIdentities();

  int m_dimension;
  VectorType x;
  VectorType r;
  VectorType r0;
  MatrixType B;
  MatrixType C;
  MatrixType D;
  MatrixType Bjac;
  MatrixType R;
  MatrixType Cjac;
  MatrixType R0;
  C2CoeffType H;
  C2CoeffType Hr;
  C2CoeffType Hr0;
  C2CoeffType Henc;
  std::unique_ptr<NormType> m_norm;
  double m_factor;
};

// Vectors and matrices default to zero, coefficient sets to [0,0].

template <typename MatrixT>
void C2rect2<MatrixT>::setIdentities() {
  B = C = D = Bjac = Cjac = MatrixType::unitMatrix(m_dimension);
}

template <typename MatrixT>
C2rect2<MatrixT>::C2rect2(const NormType* norm, int n)
    : m_dimension(checkedDimension(n)), H(n), Hr(n), Hr0(n), Henc(n), m_norm(duplicateOf(norm)),
      m_factor(defaultFactor) {
  setIdentities();
}

template <typename MatrixT>
C2rect2<MatrixT>::C2rect2(const VectorType& box, const NormType* norm, double factor)
    : m_dimension(3), x(box), H(3), Hr(3), Hr0(3), Henc(3), m_norm(duplicateOf(norm)), m_factor(factor) {
  split(x, r0);
  setIdentities();
}

template <typename MatrixT>
C2rect2<MatrixT>::C2rect2(const VectorType& x0, const MatrixType& C0, const VectorType& rInitial,
                          const NormType* norm, double factor)
    : m_dimension(3), x(x0), r0(rInitial), H(3), Hr(3), Hr0(3), Henc(3), m_norm(duplicateOf(norm)),
      m_factor(factor) {
  setIdentities();
  C = C0;
}

template <typename MatrixT>
C2rect2<MatrixT>::C2rect2(const VectorType& x0, const VectorType& rInitial, const NormType* norm, double factor)
    : m_dimension(3), x(x0), r0(rInitial), H(3), Hr(3), Hr0(3), Henc(3), m_norm(duplicateOf(norm)),
      m_factor(factor) {
  setIdentities();
}

template <typename MatrixT>
C2rect2<MatrixT>::C2rect2(const C2rect2& o)
    : Base(o), m_dimension(o.m_dimension), x(o.x), r(o.r), r0(o.r0), B(o.B), C(o.C), D(o.D), Bjac(o.Bjac),
      R(o.R), Cjac(o.Cjac), R0(o.R0), H(o.H), Hr(o.Hr), Hr0(o.Hr0), Henc(o.Henc),
      m_norm(duplicateOf(o.m_norm.get())), m_factor(o.m_factor) {}

template <typename MatrixT>
C2rect2<MatrixT>& C2rect2<MatrixT>::operator=(const C2rect2& o) {
  // Duplicated first: safe on self-assignment, and a failing duplicate
  // leaves the set as it was.
  std::unique_ptr<NormType> norm = duplicateOf(o.m_norm.get());
  x = o.x;
  B = o.B;
  r = o.r;
  C = o.C;
  r0 = o.r0;
  D = o.D;
  Bjac = o.Bjac;
  R = o.R;
  Cjac = o.Cjac;
  R0 = o.R0;
  m_dimension = o.m_dimension;
  Henc = o.Henc;
  H = o.H;
  Hr = o.Hr;
  Hr0 = o.Hr0;
  m_factor = o.m_factor;
  m_norm = std::move(norm);
  return *this;
}

template <typename MatrixT>
C2rect2<MatrixT>& C2rect2<MatrixT>::operator=(const VectorType& v) {
  if (m_dimension != 3) {
    C2CoeffType fresh(3);
    Henc = fresh;
    H = fresh;
    Hr = fresh;
    Hr0 = fresh;
    m_dimension = 3;
  }
  x = v;
  split(x, r0);
  r.setToZero();
  setIdentities();
  R.setToZero();
  R0.setToZero();
  Henc.setToZero();
  H.setToZero();
  Hr.setToZero();
  Hr0.setToZero();
  return *this;
}

template <typename MatrixT>
C2rect2<MatrixT>* C2rect2<MatrixT>::createFromBox(const VectorType& box) const {
  const VectorType centre = mid(box);
  return new C2rect2(centre, box - centre, m_norm.get(), defaultFactor);
}

template <typename MatrixT>
std::string C2rect2<MatrixT>::describe() const {
  std::ostringstream out;
  out << "c2rect2:\n x=" << x << "\n B=" << B << "\n r=" << r << "\n D= " << D << "\n Bjac= " << Bjac
      << "\n R= " << R << '\0';
  return out.str();
}

template <typename MatrixT>
typename C2rect2<MatrixT>::VectorType C2rect2<MatrixT>::enclosingBox() const {
  const VectorType Br = B * r;
  const VectorType Cr0 = C * r0;
  const VectorType first = x + Cr0;
  return first + Br;
}

template <typename MatrixT>
typename C2rect2<MatrixT>::MatrixType C2rect2<MatrixT>::enclosingDerivative() const {
  const MatrixType CjacR0 = Cjac * R0;
  const MatrixType BjacR = Bjac * R;
  const MatrixType first = D + BjacR;
  return first + CjacR0;
}

template <typename MatrixT>
typename C2rect2<MatrixT>::VectorType C2rect2<MatrixT>::secondDerivativeColumn(int j, int k) const {
  VectorType column;
  for (int i = 0; i < m_dimension; ++i) column[i] = Henc(i, j, k);
  return column;
}

template <typename MatrixT>
typename C2rect2<MatrixT>::MatrixType C2rect2<MatrixT>::secondDerivativeMatrix(int i) {
  MatrixType m;
  for (int j = 0; j < m_dimension; ++j) {
    for (int k = 0; k < m_dimension; ++k) m[j][k] = Henc(i, j, k);
  }
  return m;
}

// The step, in the order the field comments below follow. Names of this
// set's fields denote the values before the step; result's are written.
template <typename MatrixT>
void C2rect2<MatrixT>::advanceInto(SystemType& system, C2rect2& result) const {
  if (!m_norm) throw std::invalid_argument("C2rect2::advanceInto: the set has no norm object");
  // The products of matrices and coefficient sets need dimension 3. Refused
  // before the system writes three components into smaller coefficient sets.
  if (m_dimension != 3) throw std::runtime_error("operator* - incompatible dimensions of matrix and C2Coeff");
  const int n = m_dimension;
  const NormType& norm = *m_norm;
  C2CoeffType L1(n), L2(n), L3(n), L4(n), L5(n);
  VectorType rest, rv;
  MatrixType CjacRest, Drest, JRr, rM, J;

  // The one-step map over the whole set and its remainders.
  const VectorType S = enclosingBox();
  const MatrixType DS = enclosingDerivative();
  int found = 0;
  const VectorType Z = system.findEnclosure(S, &found);
  const MatrixType E = system.derivativeEnclosure(Z, norm);
  system.secondDerivativeEnclosure(Z, E, norm, L1);
  system.secondOrderRemainders(Z, E, L1, rv, rM, L3);
  VectorType y = system.imageAt(x);
  split(y, rest);
  rest += rv;
  // The mean-value form of the value about x needs the derivative on the
  // segments from x to the points of S; x lies outside S when C r0 + B r
  // misses 0.
  system.secondOrderImage(hull(S, x), J, L2);

  if (&result != this) {
    // What a step keeps, so that result becomes the image of this set.
    result.m_norm = duplicateOf(m_norm.get());
    result.m_factor = m_factor;
    result.m_dimension = n;
    result.r0 = r0;
    result.R0 = R0;
    result.Hr0 = Hr0;
  }

  // Value: x + B r + C r0.
  doubletonStep(J, y, rest, B, r, C, r0, result.x, result.B, result.r, result.C);
  if (m_factor != 0) {
    // r has grown beyond factor times r0: fold it into r0.
    const ScalarType a = maxDiam(result.r);
    const ScalarType b = maxDiam(r0);
    const ScalarType p = b * m_factor;
    if (a.left() > p.right()) {
      const MatrixType QtC = transpose(result.B) * result.C;
      const VectorType folded = result.r + QtC * r0;
      result.r0 = folded;
      result.C = result.B;
      result.B = MatrixType::unitMatrix(n);
      result.r.setToZero();
    }
  }

  // Derivative: D + Bjac R + Cjac R0.
  MatrixType JR = J + rM;
  MatrixType newCjac = JR * Cjac;
  split(newCjac, CjacRest);
  result.Cjac = newCjac;
  split(JR, JRr);
  const MatrixType& JRm = JR;
  const MatrixType JRrDS = JRr * DS;
  const MatrixType JRmD = JRm * D;
  MatrixType newD = JRmD + JRrDS;
  split(newD, Drest);
  Drest += CjacRest * R0;
  result.D = newD;
  const MatrixType Ajac = JRm * Bjac;
  MatrixType Q2 = mid(Ajac);
  gramSchmidt(Q2);
  const MatrixType Q2t = transpose(Q2);
  const MatrixType Q2tAjac = Q2t * Ajac;
  const MatrixType Q2tDrest = Q2t * Drest;
  const MatrixType newRjac = Q2tAjac * R + Q2tDrest;
  result.R = newRjac;
  result.Bjac = Q2;

  // Second derivatives: H + Bjac Hr + Cjac Hr0, by the chain rule
  // D2(f o g) = D2f(Dg, Dg) + Df D2g, with g the set's map so far.
  L2 += L3;
  L4.setToZero();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = j; k < n; ++k) {
        for (int p = 0; p < n; ++p) {
          for (int q = 0; q < n; ++q) L4(i, j, k) += (L2(i, p, q) * DS[p][j]) * DS[q][k];
        }
      }
    }
  }
  L4 += JRm * H;
  L4 += JRr * Henc;
  split(L4, L5);
  result.H = L4;
  L2 = CjacRest * Hr0;
  L3 = Q2tAjac * Hr;
  L5 += L2;
  result.Hr = Q2t * L5;
  result.Hr += L3;
  result.Henc = result.H;
  result.Henc += newCjac * Hr0;
  result.Henc += Q2 * result.Hr;

  if (m_factor != 0) {
    // R has grown beyond factor times R0: fold it (and Hr) into the initial
    // parts. Henc already encloses the sum and stays.
    double widthR = 0, widthR0 = 0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        widthR = std::max(widthR, rigo::intervals::diam(newRjac[i][j]).left());
        widthR0 = std::max(widthR0, rigo::intervals::diam(R0[i][j]).left());
      }
    }
    if (widthR > widthR0 * m_factor) {
      const MatrixType Q2tCjac = Q2t * newCjac;
      const MatrixType foldedR0 = newRjac + Q2tCjac * R0;
      C2CoeffType foldedHr0 = (Q2t * newCjac) * Hr0;
      foldedHr0 += result.Hr;
      result.R0 = foldedR0;
      result.Hr0 = foldedHr0;
      result.R.setToZero();
      result.Hr.setToZero();
      result.Cjac = Q2;
      result.Bjac = MatrixType::unitMatrix(n);
    }
  }
}

}  // namespace rigo::dynset
