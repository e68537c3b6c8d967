// Discrete dynamical systems as seen by the moving sets: a one-step map
// that gives the image of a point, its derivative over a box and a bound of
// its remainder over a box, and refinements for sets of higher order.
// Every level inherits virtually, so an implementation reached along
// several paths holds one DynSys. All interfaces are templates over the
// 3 by 3 matrix type; vectors and scalars are the matrix's own.
#pragma once

#include <string>

#include "dynsys/taylor_exception.h"
#include "formulas/c2_coeff.h"
#include "formulas/cn_coeff.h"
#include "numerics/linalg/norms.h"

namespace rigo::dynsys {

template <typename MatrixT>
class DynSys {
 public:
  using MatrixType = MatrixT;
  using VectorType = typename MatrixT::VectorType;
  using ScalarType = typename MatrixT::ScalarType;
  using NormType = Norm<VectorType, MatrixType>;

  // The polynomial part of the step at a point (or thin box), without
  // remainder.
  virtual VectorType imageAt(const VectorType& x) const = 0;
  // The derivative of the polynomial part by the initial value, over x.
  virtual MatrixType derivativeOver(const VectorType& x) const = 0;
  // Contains, for every initial value in x, the true image minus the
  // polynomial part.
  virtual VectorType remainderOver(const VectorType& x) const = 0;

  // [r, r], r the right end of n's matrix norm of derivativeOver(x).
  virtual ScalarType derivativeNorm(const VectorType& x, const NormType& n) {
    const ScalarType m = n.matrixNorm(this->derivativeOver(x));
    return ScalarType(m.right(), m.right());
  }
  virtual std::string kindName() { return "cascade"; }

  virtual ~DynSys() {}
};

template <typename MatrixT>
class C1DynSys : public virtual DynSys<MatrixT> {
 public:
  using typename DynSys<MatrixT>::MatrixType;
  using typename DynSys<MatrixT>::VectorType;
  using typename DynSys<MatrixT>::ScalarType;
  using typename DynSys<MatrixT>::NormType;

  // Rv: the remainder of the value, Rm: that of the derivative, over one
  // step, from an enclosure Z of the solutions and Jenc of the derivative.
  virtual void firstOrderRemainders(const VectorType& Z, const MatrixType& Jenc, VectorType& Rv,
                                    MatrixType& Rm) const = 0;
  // The derivative of the flow by the initial value over all times of the
  // step, for solutions inside Z; n yields a logarithmic norm.
  virtual MatrixType derivativeEnclosure(const VectorType& Z, const NormType& n) const = 0;
  // Contains the solution through every point of x at every time of the
  // step; sets *found to 1 on success and throws TaylorException otherwise.
  virtual VectorType findEnclosure(const VectorType& x, int* found) const = 0;

  ~C1DynSys() override {}
};

template <typename MatrixT>
class C2DynSys : public virtual C1DynSys<MatrixT> {
 public:
  using typename C1DynSys<MatrixT>::MatrixType;
  using typename C1DynSys<MatrixT>::VectorType;
  using typename C1DynSys<MatrixT>::ScalarType;
  using typename C1DynSys<MatrixT>::NormType;
  using C2CoeffType = rigo::map::C2Coeff;

  // D and H: the first and second derivatives of the polynomial part at x.
  virtual void secondOrderImage(const VectorType& x, MatrixType& D, C2CoeffType& H) const = 0;
  // H: the second derivatives of the flow over the step, from the
  // enclosures Z of the solutions and J of the first derivative (made with
  // the same norm).
  virtual void secondDerivativeEnclosure(const VectorType& Z, const MatrixType& J, const NormType& norm,
                                         C2CoeffType& H) const = 0;
  // The remainders of the value, the first and the second derivatives.
  virtual void secondOrderRemainders(const VectorType& Z, const MatrixType& Jenc, const C2CoeffType& Henc,
                                     VectorType& Rv, MatrixType& Rm, C2CoeffType& Rh) const = 0;

  ~C2DynSys() override {}
};

template <typename MatrixT>
class CnDynSys : public virtual C2DynSys<MatrixT> {
 public:
  using typename C2DynSys<MatrixT>::MatrixType;
  using typename C2DynSys<MatrixT>::VectorType;
  using typename C2DynSys<MatrixT>::ScalarType;
  using typename C2DynSys<MatrixT>::NormType;
  using CnCoeffType = rigo::map::CnCoeff<ScalarType>;

  // P: the value and the derivatives up to P's rank of the polynomial part
  // at x; only P's dimension and rank are read.
  virtual void operator()(const VectorType& x, CnCoeffType& P) const = 0;
  // out: the flow over the step (level 0) and its derivatives up to out's
  // rank.
  virtual void higherDerivativeEnclosure(const VectorType& x, CnCoeffType& out, const NormType& norm) const = 0;
  // out: the remainders of the value and every derivative up to its rank.
  virtual void higherOrderRemainders(const VectorType& x, const NormType& norm, CnCoeffType& out) const = 0;
  // The terms of the derivatives of f o g that use derivatives of f of
  // order 2 or more, at out's levels 2..rank; A is g's jet, B f's at g.
  virtual void composeDerivatives(const CnCoeffType& A, const CnCoeffType& B, CnCoeffType& out) const = 0;
  // The derivatives of f o g at out's levels 0..rank.
  virtual void evaluateDerivatives(const CnCoeffType& A, const CnCoeffType& B, CnCoeffType& out) const = 0;

  ~CnDynSys() override {}
};

}  // namespace rigo::dynsys
