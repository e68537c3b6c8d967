// The computing core of a Taylor integrator of an autonomous equation
// x' = f(x) in R^3, f given as a vector field of formula text: Taylor
// coefficients of the solution by automatic differentiation, the Taylor
// polynomial of order p at time h, and the coefficients of the derivative
// of the solution by its initial value (the variational equation).
//
// The coefficient arrays are workspace: every computing operation writes
// what it reads, so the const operations still change them and one
// integrator serves one thread at a time. Over intervals all arithmetic
// rounds outward; over doubles it runs in the current rounding mode.
#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "formulas/map.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynsys {

template <typename MapT>
class BasicTaylor {
 public:
  using VectorFieldType = MapT;
  using MatrixType = typename MapT::MatrixType;
  using VectorType = typename MapT::VectorType;
  using ScalarType = typename MapT::ScalarType;

  // The field keeps coefficients 0..order+1, one more than the polynomial
  // needs, for the remainder.
  BasicTaylor(const char* formula, int order, const ScalarType& step)
      : m_vectorField(formula, checkedOrder(order) + 1), m_order(order), m_step(step) {
    m_dimension = m_vectorField.m_numComponents;
    allocate();
  }
  BasicTaylor(const std::string& formula, int order, const ScalarType& step)
      : m_vectorField(formula, checkedOrder(order) + 1), m_order(order), m_step(step) {
    m_dimension = m_vectorField.m_numComponents;
    allocate();
  }
  BasicTaylor(const VectorFieldType& f, int order, const ScalarType& step)
      : m_vectorField(f), m_order(checkedOrder(order)), m_step(step) {
    m_dimension = m_vectorField.m_numComponents;
    m_vectorField.setOrder(order + 1);
    allocate();
  }
  BasicTaylor(const BasicTaylor& other)
      : m_vectorField(other.m_vectorField),
        m_order(other.m_order),
        m_step(other.m_step),
        m_dimension(other.m_dimension) {
    allocate();
    copyArrays(other);
  }

  BasicTaylor& operator=(const BasicTaylor& other) {
    m_vectorField = other.m_vectorField;
    m_order = other.m_order;
    if (this != &other) m_step = other.m_step;
    m_dimension = other.m_dimension;
    // Fresh arrays first: other's may be our own.
    std::unique_ptr<VectorType[]> c(new VectorType[arrayLength()]);
    std::unique_ptr<MatrixType[]> m(new MatrixType[arrayLength()]);
    std::unique_ptr<MatrixType[]> j(new MatrixType[arrayLength()]);
    for (int i = 0; i < arrayLength(); ++i) {
      c[i] = other.m_coeff[i];
      m[i] = other.m_matrixCoeff[i];
      j[i] = other.m_jacobianCoeff[i];
    }
    m_coeff = std::move(c);
    m_matrixCoeff = std::move(m);
    m_jacobianCoeff = std::move(j);
    return *this;
  }

  virtual ~BasicTaylor() {}

  // f becomes the field, with coefficients 0..p+1; the workspace is made
  // anew only when the number of components changes.
  virtual void setVectorField(const VectorFieldType& f) {
    m_vectorField = f;
    m_vectorField.setOrder(m_order + 1);
    if (m_dimension == m_vectorField.m_numComponents) return;
    m_dimension = m_vectorField.m_numComponents;
    allocate();
  }

  // A negative order is refused before anything changes.
  virtual void setOrder(int q) {
    checkedOrder(q);
    if (q == m_order) return;
    m_vectorField.setOrder(q + 1);
    m_order = q;
    allocate();
  }

  void assignParameter(const std::string& name, const ScalarType& value) {
    m_vectorField.assignParameter(name, value);
  }
  void assignStep(const ScalarType& h) { m_step = h; }

  const VectorFieldType& vectorField() const { return m_vectorField; }
  int currentOrder() const { return m_order; }
  const ScalarType& stepSize() const { return m_step; }
  // c[0..p+1]: the Taylor coefficients of the solution of the last call.
  VectorType* coefficients() { return m_coeff.get(); }
  // M[0..p+1]: those of its derivative by the initial value.
  MatrixType* matrixCoefficients() { return m_matrixCoeff.get(); }

  // c[0] + c[1] h + ... + c[p] h^p for the solution through x.
  VectorType stepValue(const VectorType& x) const {
    fillCoefficients(x, m_order);
    return hornerValue();
  }

  // The same value; D gets the derivative of the polynomial by x.
  VectorType stepValueAndDerivative(const VectorType& x, MatrixType& D) const {
    fillCoefficients(x, m_order);
    const VectorType value = hornerValue();
    D = derivativeOfPolynomial();
    return value;
  }

  // M[0] := M0 and, from J[0..n], M[i+1] = (J[0] M[i] + ... + J[i] M[0]) / (i+1)
  // for i = 0..n: the coefficients of D' = Df(x(t)) D. Only the leading d
  // by d block is written. Most entries of the J[k] (and of M[0], a unit
  // matrix as a rule) are exactly zero, and so is every interval product
  // with such a factor: those terms are skipped.
  void computeMatrixCoeff(int n, const MatrixType& M0) const {
    if (n < 0) {
      std::ostringstream text;
      text << "Taylor error: negative index " << n << " of Taylor coefficient in function computeMatrixCoeff";
      throw std::out_of_range(text.str());
    }
    MatrixType* M = m_matrixCoeff.get();
    const MatrixType* J = m_jacobianCoeff.get();
    M[0] = M0;
    const int d = m_dimension;
    for (int i = 0; i <= n; ++i) {
      for (int r = 0; r < d; ++r) {
        // The sums of row r for every column at once, each over j, then k,
        // in that order: a zero J entry is tested once for the whole row.
        ScalarType sum[MatrixType::csCols];
        for (int s = 0; s < d; ++s) sum[s] = ScalarType(0.0);
        for (int j = 0; j < d; ++j) {
          for (int k = 0; k <= i; ++k) {
            const ScalarType& a = J[k][r][j];
            if (addsNothing(a)) continue;
            const ScalarType* b = M[i - k][j];
            for (int s = 0; s < d; ++s) {
              if (!addsNothing(b[s])) sum[s] = sum[s] + a * b[s];
            }
          }
        }
        for (int s = 0; s < d; ++s) M[i + 1][r][s] = sum[s] / (i + 1);
      }
    }
  }

 protected:
  // c[0] := x; c[i+1] := f_i(c) / (i+1) for i < n: (i+1) c[i+1] is the
  // i-th coefficient of f(x(t)).
  void fillCoefficients(const VectorType& x, int n) const {
    VectorType* c = m_coeff.get();
    c[0] = x;
    for (int i = 0; i < n; ++i) c[i + 1] = m_vectorField(c[i], i) / (i + 1);
  }

  // c[p] h^p + ... + c[0] by Horner's rule.
  VectorType hornerValue() const {
    const VectorType* c = m_coeff.get();
    VectorType v = c[m_order];
    for (int i = m_order - 1; i >= 0; --i) v = v * m_step + c[i];
    return v;
  }

  // M[0] + M[1] h + ... + M[p] h^p with M[0] the unit matrix, from the
  // coefficients c of the solution already in place.
  MatrixType derivativeOfPolynomial() const {
    m_vectorField.variational(m_coeff.get(), m_jacobianCoeff.get(), m_order);
    computeMatrixCoeff(m_order - 1, MatrixType::unitMatrix(m_dimension));
    return hornerDerivative();
  }

  // M[p] h^p + ... + M[0] by Horner's rule.
  MatrixType hornerDerivative() const {
    const MatrixType* M = m_matrixCoeff.get();
    MatrixType D = M[m_order];
    for (int i = m_order - 1; i >= 0; --i) D = D * m_step + M[i];
    return D;
  }

  // A factor whose products add nothing to a sum: an interval that is
  // exactly [0, 0] (whose product with anything is [0, 0]). No double
  // qualifies, since 0 * inf is NaN.
  static bool addsNothing(const ScalarType& x) {
    if constexpr (linalg_detail::isInterval<ScalarType>) {
      return x.left() == 0.0 && x.right() == 0.0;
    } else {
      return false;
    }
  }

  static int checkedOrder(int order) {
    if (order < 0) {
      throw std::out_of_range("Taylor error: negative order " + std::to_string(order) + " of the integrator");
    }
    return order;
  }

  int arrayLength() const { return m_order + 2; }

  // p+2 zero entries in each array.
  void allocate() {
    m_coeff.reset(new VectorType[arrayLength()]);
    m_matrixCoeff.reset(new MatrixType[arrayLength()]);
    m_jacobianCoeff.reset(new MatrixType[arrayLength()]);
  }

  void copyArrays(const BasicTaylor& other) {
    for (int i = 0; i < arrayLength(); ++i) {
      m_coeff[i] = other.m_coeff[i];
      m_matrixCoeff[i] = other.m_matrixCoeff[i];
      m_jacobianCoeff[i] = other.m_jacobianCoeff[i];
    }
  }

  VectorFieldType m_vectorField;
  int m_order;
  ScalarType m_step;
  std::unique_ptr<VectorType[]> m_coeff;
  std::unique_ptr<MatrixType[]> m_matrixCoeff;
  int m_dimension = 0;
  std::unique_ptr<MatrixType[]> m_jacobianCoeff;
};

}  // namespace rigo::dynsys
