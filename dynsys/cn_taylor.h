// The rigorous one-step map of x' = f(x) over one time step h by a Taylor
// method of fixed order, whose Taylor coefficients of the solution and of
// all its derivatives by the initial value come from the node graphs of
// BasicCnTaylor. It answers every dynamical-system interface: the image,
// derivative and remainders of first order, the second-order operations
// and the operations on jets of derivatives of any order up to the rank R
// of the map type. Derivatives of order 2 and more are enclosed over the
// step by the growth bound of their variational equations, which start
// from 0.
//
// Operations are const but write the node coefficients and
// m_logNormBound: one object serves one thread at a time. Each operation
// loads its own initial data, the higher levels of a polynomial's jet
// included (zero: the flow's derivatives of order 2 and more vanish at
// time 0).
#pragma once

#include <stdexcept>
#include <string>

#include "dynsys/basic_cn_taylor.h"
#include "dynsys/dynsys.h"
#include "dynsys/growth_bound.h"
#include "dynsys/step_enclosure.h"
#include "dynsys/taylor_exception.h"
#include "formulas/c2_coeff.h"
#include "formulas/cn_coeff.h"
#include "numerics/intervals/interval.h"
#include "numerics/intervals/interval_exp.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/matrix_ops.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::dynsys {

template <typename MapT>
class CnTaylor : public BasicCnTaylor<MapT>, public CnDynSys<typename MapT::MatrixType> {
  using Core = BasicCnTaylor<MapT>;

 public:
  using MatrixType = typename MapT::MatrixType;
  using VectorType = typename MatrixType::VectorType;
  using ScalarType = typename MatrixType::ScalarType;
  using NormType = typename CnDynSys<MatrixType>::NormType;
  using CnCoeffType = map::CnCoeff<ScalarType>;
  using C2CoeffType = map::C2Coeff;
  using Core::csRank;

  // The right end of the logarithmic norm of Df over the last a-priori
  // enclosure; written by derivativeEnclosure.
  mutable double m_logNormBound = 0.0;

  CnTaylor(const char* formula, int order, const ScalarType& step) : Core(formula, order, step) {}
  CnTaylor(const MapT& f, int order, const ScalarType& step) : Core(f, order, step) {}
  CnTaylor(const std::string& formula, int order, const ScalarType& step) : Core(formula, order, step) {}
  ~CnTaylor() override {}

  // The polynomials of the core: degree N at a point, with its derivative,
  // and of degree N - 1 on a jet.
  using Core::operator();

  // ---- First order.

  // The a-priori enclosure search of aPrioriEnclosure over the value trees
  // of f; coordinates at or beyond the dimension of f are searched for
  // nothing.
  VectorType findEnclosure(const VectorType& x, int* found) const override {
    return aPrioriEnclosure(this->m_vectorField, x, this->m_step, this->dimension(), found,
                            "CnTaylor error: cannot find enclosure guaranteeing bounds");
  }

  // D(t) = I + integral of Df(x(s)) D(s) ds with every entry of D(s) within
  // exp(t l), l the logarithmic norm of Df over Z (of -Df for times before
  // 0); each entry is kept within that bound too.
  MatrixType derivativeEnclosure(const VectorType& Z, const NormType& norm) const override {
    const MatrixType Df = this->m_vectorField[Z];
    m_logNormBound = norm.matrixNorm(Df).right();
    m_backwardLogNormBound = backwardLogNormBound(norm, Df, this->m_step);
    return flowDerivativeEnclosure(Df, m_logNormBound, m_backwardLogNormBound, this->m_step, this->dimension());
  }

  // The Taylor polynomial of degree N - 1 (the order) at x.
  VectorType imageAt(const VectorType& x) const override {
    return this->valuePolynomial(x, this->m_numCoefficients - 1);
  }

  // Its derivative by the initial value, over x.
  MatrixType derivativeOver(const VectorType& x) const override {
    const int m = this->dimension();
    const int p = this->m_numCoefficients - 1;
    this->loadFirstOrder(x, p);
    MatrixType D;
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) D[i][j] = this->horner(this->solution(i, 1 + j), p);
    }
    return D;
  }

  // c_N(Z) h^N over the a-priori enclosure Z of x.
  VectorType remainderOver(const VectorType& x) const override {
    int found = 0;
    const VectorType Z = this->findEnclosure(x, &found);
    const int N = this->m_numCoefficients;
    this->computeSolutionCoefficients(Z, 0, N);
    this->setInitialValue(Z);
    VectorType r;
    for (int i = 0; i < this->dimension(); ++i) r[i] = this->solution(i, 0)[N];
    r *= stepPower();
    return r;
  }

  // Rv = c_N(Z) h^N and Rm = c_N of the derivative started from Jenc, times
  // h^N; entries of index m and above are only multiplied.
  void firstOrderRemainders(const VectorType& Z, const MatrixType& Jenc, VectorType& Rv,
                            MatrixType& Rm) const override {
    const int m = this->dimension();
    const int N = this->m_numCoefficients;
    this->computeSolutionCoefficients(Z, 1, N);
    this->setInitialValueAndDerivative(Z, Jenc);
    this->computeDerivativeCoefficients(1, N);
    for (int i = 0; i < m; ++i) {
      Rv[i] = this->solution(i, 0)[N];
      for (int j = 0; j < m; ++j) Rm[i][j] = this->solution(i, 1 + j)[N];
    }
    const ScalarType q = stepPower();
    Rv *= q;
    Rm *= q;
  }

  // ---- Second order: levels 2 of the graphs, which exist from rank 2 on.

  // D and H: the first and second derivatives of the polynomial of degree
  // N - 1 at x.
  void secondOrderImage(const VectorType& x, MatrixType& D, C2CoeffType& H) const override {
    const int m = this->dimension();
    const int p = this->m_numCoefficients - 1;
    this->setInitialValueAndDerivative(x, MatrixType::unitMatrix(m));
    requireSecondOrder(H);
    zeroLevelsAboveOne();
    this->computeSolutionCoefficients(x, 2, p);
    this->computeDerivativeCoefficients(2, p);
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) {
        D[i][j] = this->horner(this->solution(i, 1 + j), p);
        for (int k = j; k < m; ++k) H(i, j, k) = this->horner(secondOrderNode(i, j, k), p);
      }
    }
  }

  // H(i; j, k): the growth bound of the second variational equation, whose
  // inhomogeneous term D^2 f(x)(Dx e_j, Dx e_k) is bounded over Z and J.
  void secondDerivativeEnclosure(const VectorType& Z, const MatrixType& J, const NormType& norm,
                                 C2CoeffType& H) const override {
    requireSecondOrder(H);
    const int m = this->dimension();
    const MatrixType Df = this->m_vectorField[Z];
    const double l = norm.matrixNorm(Df).right();
    const double lBackward = backwardLogNormBound(norm, Df, this->m_step);
    C2CoeffType F2(m);
    this->m_vectorField.secondDerivatives(Z, F2);
    for (int j = 0; j < m; ++j) {
      for (int k = j; k < m; ++k) {
        VectorType g;
        for (int i = 0; i < m; ++i) {
          for (int p = 0; p < m; ++p) {
            for (int q = 0; q < m; ++q) g[i] += (F2(i, p, q) * J[q][k]) * J[p][j];
          }
        }
        const ScalarType bound = growthBound(norm.vectorNorm(g).right(), l, lBackward, this->m_step);
        for (int i = 0; i < m; ++i) H(i, j, k) = bound;
      }
    }
  }

  void secondOrderRemainders(const VectorType& Z, const MatrixType& Jenc, const C2CoeffType& Henc,
                             VectorType& Rv, MatrixType& Rm, C2CoeffType& Rh) const override {
    requireSecondOrder(Rh);
    const int m = this->dimension();
    const int N = this->m_numCoefficients;
    this->computeSolutionCoefficients(Z, 2, N);
    this->setInitialSecondOrder(Z, Jenc, Henc);
    this->computeDerivativeCoefficients(2, N);
    for (int i = 0; i < m; ++i) {
      Rv[i] = this->solution(i, 0)[N];
      for (int j = 0; j < m; ++j) {
        Rm[i][j] = this->solution(i, 1 + j)[N];
        for (int k = j; k < m; ++k) Rh(i, j, k) = secondOrderNode(i, j, k)[N];
      }
    }
    const ScalarType q = stepPower();
    Rv *= q;
    Rm *= q;
    for (int e = 0; e < Rh.size(); ++e) Rh.m_elements[e] = Rh.m_elements[e] * q;
  }

  // ---- Jets of any order up to R.

  // P: the value and the derivatives up to P's rank of the polynomial of
  // degree N - 1 at x.
  void operator()(const VectorType& x, CnCoeffType& P) const override {
    this->checkJet(P, "BasicCnTaylor::operator(CnCoeffType&)");
    const int m = this->dimension();
    const int r = P.m_rank;
    const int p = this->m_numCoefficients - 1;
    this->setInitialValueAndDerivative(x, MatrixType::unitMatrix(m));
    zeroLevelsAboveOne();
    this->computeSolutionCoefficients(x, r, p);
    this->computeDerivativeCoefficients(r, p);
    P.setToZero();
    const int block = this->m_solutionNodes.blockSize();
    const int pblock = P.blockSize();
    const int count = P.levelStart(r + 1);
    for (int t = p; t >= 0; --t) {
      for (int i = 0; i < m; ++i) {
        for (int e = 0; e < count; ++e) {
          ScalarType& entry = P.m_elements[i * pblock + e];
          entry = entry * this->m_step + this->m_solutionNodes.m_elements[i * block + e]->m_coefficients[t];
        }
      }
    }
  }

  // out: the a-priori enclosure Z (level 0), the enclosure J of the first
  // derivative (level 1) and the bounds of the higher ones.
  void higherDerivativeEnclosure(const VectorType& x, CnCoeffType& out, const NormType& norm) const override {
    checkDimension(out, "CnTaylor::higherDerivativeEnclosure");
    computeEnclosures(x, norm, out.m_rank);
    this->copyCoefficient(0, out);
  }

  // out: c_N h^N of the value and of every derivative, over the enclosures.
  void higherOrderRemainders(const VectorType& x, const NormType& norm, CnCoeffType& out) const override {
    checkDimension(out, "CnTaylor::higherOrderRemainders");
    const int r = out.m_rank;
    const int N = this->m_numCoefficients;
    const VectorType Z = computeEnclosures(x, norm, r);
    this->computeSolutionCoefficients(Z, r, N);
    this->computeDerivativeCoefficients(r, N);
    this->copyCoefficient(N, out);
    const ScalarType q = stepPower();
    const int oblock = out.blockSize();
    const int count = out.levelStart(r + 1);
    for (int i = 0; i < this->dimension(); ++i) {
      for (int e = 0; e < count; ++e) out.m_elements[i * oblock + e] = out.m_elements[i * oblock + e] * q;
    }
  }

  // The terms of the derivatives of f o g with derivatives of f of order 2
  // and more, at out's levels 2..rank (A: g's jet, B: f's at g's value).
  void composeDerivatives(const CnCoeffType& A, const CnCoeffType& B, CnCoeffType& out) const override {
    checkJets(A, B, out, "CnTaylor::composeDerivatives");
    this->loadJet(A);
    loadFieldSeries(B);
    const int block = this->m_compositionNodes.blockSize();
    const int oblock = out.blockSize();
    for (int i = 0; i < this->dimension(); ++i) {
      for (int e = out.levelStart(2); e < out.levelStart(out.m_rank + 1); ++e) {
        out.m_elements[i * oblock + e] = this->m_compositionNodes.m_elements[i * block + e]->coefficient(0);
      }
    }
    this->invalidateGraph();
  }

  // The derivatives of f o g at out's levels 0..rank, as the variational
  // graph forms them.
  void evaluateDerivatives(const CnCoeffType& A, const CnCoeffType& B, CnCoeffType& out) const override {
    checkJets(A, B, out, "CnTaylor::evaluateDerivatives");
    this->invalidateGraph();
    this->loadJet(A);
    loadFieldSeries(B);
    const int block = this->m_variationalNodes.blockSize();
    const int oblock = out.blockSize();
    for (int i = 0; i < this->dimension(); ++i) {
      for (int e = 0; e < out.levelStart(out.m_rank + 1); ++e) {
        out.m_elements[i * oblock + e] = this->m_variationalNodes.m_elements[i * block + e]->coefficient(0);
      }
    }
  }

  // Z, and the enclosures of levels 0..r as coefficient 0 of the solution
  // nodes: Z, J, then level by level the growth bound of the variational
  // equation whose inhomogeneous term (the composition part) is evaluated
  // over the enclosures of the levels below.
  VectorType computeEnclosures(const VectorType& x, const NormType& norm, int r) const {
    int found = 0;
    const VectorType Z = this->findEnclosure(x, &found);
    const MatrixType J = this->derivativeEnclosure(Z, norm);
    this->m_vectorField.computeDerivatives(Z, this->m_fieldSeries, 0, 0, r);
    this->setInitialValueAndDerivative(Z, J);
    for (int a = 2; a <= r; ++a) {
      this->evaluateCompositionLevel(a);
      Multipointer alpha(a);
      for (int& v : alpha) v = 0;
      do {
        const double c = compositionValueNorm(alpha, norm).right();
        const ScalarType bound = growthBound(c, m_logNormBound, m_backwardLogNormBound, this->m_step);
        for (int i = 0; i < this->dimension(); ++i) this->at(this->m_solutionNodes, i, alpha)->m_coefficients[0] = bound;
      } while (this->m_solutionNodes.nextMultipointer(alpha));
    }
    return Z;
  }

  // The norm of the composition part at alpha over all components, in the
  // vector norm that goes with the logarithmic norm of the growth bound;
  // the values also go to coefficient 0 of the solution nodes at alpha.
  ScalarType compositionValueNorm(const Multipointer& alpha, const NormType& norm) const {
    VectorType v;
    for (int i = 0; i < this->dimension(); ++i) {
      v[i] = this->at(this->m_compositionNodes, i, alpha)->coefficient(0);
      this->at(this->m_solutionNodes, i, alpha)->m_coefficients[0] = v[i];
    }
    return norm.vectorNorm(v);
  }

 private:
  // The logarithmic-norm bound of -Df over the same enclosure, for steps
  // that reach back in time (0 for the others); also written by
  // derivativeEnclosure.
  mutable double m_backwardLogNormBound = 0.0;

  ScalarType stepPower() const { return pow(this->m_step, this->m_numCoefficients); }

  // The coefficients of V(i, (j, k)).
  ScalarType* secondOrderNode(int i, int j, int k) const {
    return this->at(this->m_solutionNodes, i, this->pair(j, k))->m_coefficients;
  }

  // The refusal of maps without second derivatives, as their own; and a
  // C2Coeff must hold every pair of f's variables.
  void requireSecondOrder(const C2CoeffType& c2) const {
    if (csRank < 2) {
      throw std::runtime_error(
          "CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap");
    }
    if (c2.m_dimension < this->dimension()) {
      throw std::runtime_error("CnTaylor - C2Coeff of a lower dimension than the vector field");
    }
  }

  // Coefficient 0 of the solution nodes of levels 2..R := 0.
  void zeroLevelsAboveOne() const {
    const int block = this->m_solutionNodes.blockSize();
    for (int i = 0; i < this->dimension(); ++i) {
      for (int e = this->m_solutionNodes.levelStart(2); e < block; ++e) {
        this->m_solutionNodes.m_elements[i * block + e]->m_coefficients[0] = ScalarType(0.0);
      }
    }
  }

  void checkDimension(const CnCoeffType& u, const std::string& who) const {
    if (u.m_dimension != this->dimension()) throw std::runtime_error(who + " - incompatible dimensions");
  }
  void checkJets(const CnCoeffType& A, const CnCoeffType& B, const CnCoeffType& out, const std::string& who) const {
    for (const CnCoeffType* u : {&A, &B, &out}) this->checkJet(*u, who);
  }

  // Coefficient 0 of F(i, e) := B(i, e) for B's levels 0..rank.
  void loadFieldSeries(const CnCoeffType& B) const {
    const int block = this->m_fieldSeries.blockSize();
    const int bblock = B.blockSize();
    for (int i = 0; i < this->dimension(); ++i) {
      for (int e = 0; e < B.levelStart(B.m_rank + 1); ++e) {
        typename Core::NodeType* node = this->m_fieldSeries.m_elements[i * block + e];
        node->m_coefficients[0] = B.m_elements[i * bblock + e];
        node->invalidate();
      }
    }
  }
};

}  // namespace rigo::dynsys
