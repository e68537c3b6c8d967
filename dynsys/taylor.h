// The rigorous one-step map of x' = f(x) over one time step h by a Taylor
// method of order p: the polynomial part at a point, its derivative over a
// box, and a bound of the Lagrange remainder over a box, which rests on an
// a-priori enclosure of the solutions over [0, h] found by inflating a
// guess until the Picard operator maps it strictly inside itself.
#pragma once

#include <string>

#include "dynsys/basic_taylor.h"
#include "dynsys/dynsys.h"
#include "dynsys/step_enclosure.h"
#include "dynsys/taylor_exception.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynsys {

template <typename MapT>
class Taylor : public virtual C1DynSys<typename MapT::MatrixType>, public virtual BasicTaylor<MapT> {
 public:
  using BaseTaylor = BasicTaylor<MapT>;
  using VectorFieldType = MapT;
  using MatrixType = typename MapT::MatrixType;
  using VectorType = typename MapT::VectorType;
  using ScalarType = typename MapT::ScalarType;
  using NormType = typename C1DynSys<MatrixType>::NormType;

  Taylor(const char* formula, int order, const ScalarType& step) : BaseTaylor(formula, order, step) {}
  Taylor(const VectorFieldType& f, int order, const ScalarType& step) : BaseTaylor(f, order, step) {}
  Taylor(const std::string& formula, int order, const ScalarType& step) : BaseTaylor(formula, order, step) {}
  Taylor(const Taylor& other) : BaseTaylor(other) {}
  Taylor& operator=(const Taylor& other) {
    BaseTaylor::operator=(other);
    return *this;
  }
  ~Taylor() override {}

  // c[0] + c[1] h + ... + c[p] h^p.
  VectorType imageAt(const VectorType& x) const override { return this->stepValue(x); }

  // M[0] + M[1] h + ... + M[p] h^p, M[0] the unit matrix.
  MatrixType derivativeOver(const VectorType& x) const override {
    this->fillCoefficients(x, this->m_order);
    return this->derivativeOfPolynomial();
  }

  // c[p+1](Z) h^(p+1) over the a-priori enclosure Z of x.
  VectorType remainderOver(const VectorType& x) const override {
    int found = 0;
    const VectorType Z = this->findEnclosure(x, &found);
    this->fillCoefficients(Z, this->m_order + 1);
    return this->m_coeff[this->m_order + 1] * powerOfStep();
  }

  // Rv = c[p+1](Z) h^(p+1), Rm = M[p+1] h^(p+1) with M started from Jenc.
  void firstOrderRemainders(const VectorType& Z, const MatrixType& Jenc, VectorType& Rv,
                            MatrixType& Rm) const override {
    const int p = this->m_order;
    this->fillCoefficients(Z, p + 1);
    this->m_vectorField.variational(this->m_coeff.get(), this->m_jacobianCoeff.get(), p + 1);
    this->computeMatrixCoeff(p, Jenc);
    const ScalarType q = powerOfStep();
    Rv = this->m_coeff[p + 1] * q;
    Rm = this->m_matrixCoeff[p + 1] * q;
  }

  // D(t) = I + integral of Df(x(s)) D(s) ds, every entry of D(s) bounded by
  // exp(t L) with L the logarithmic norm of Df over Z (of -Df for times
  // before 0); each entry is also kept within that bound.
  MatrixType derivativeEnclosure(const VectorType& Z, const NormType& n) const override {
    const MatrixType A = this->m_vectorField[Z];
    const double l = n.matrixNorm(A).right();
    return flowDerivativeEnclosure(A, l, backwardLogNormBound(n, A, this->m_step), this->m_step, this->m_dimension);
  }

  // The a-priori enclosure search of aPrioriEnclosure over the field.
  VectorType findEnclosure(const VectorType& x, int* found) const override {
    return aPrioriEnclosure(this->m_vectorField, x, this->m_step, this->m_dimension, found,
                            "Taylor error: cannot find enclosure guaranteeing bounds");
  }

 private:
  ScalarType powerOfStep() const { return pow(this->m_step, this->m_order + 1); }
};

}  // namespace rigo::dynsys
