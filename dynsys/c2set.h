// A moving set that carries, besides an enclosure of its points, enclosures
// of the first and second derivatives of the flow by the initial value. A
// second-order dynamical system moves it one step at a time.
#pragma once

#include <string>

#include "dynsys/dynsys.h"
#include "formulas/c2_coeff.h"
#include "numerics/linalg/norms.h"

namespace rigo::dynset {

template <typename MatrixT>
class C2set {
 public:
  using MatrixType = MatrixT;
  using VectorType = typename MatrixT::VectorType;
  using ScalarType = typename MatrixT::ScalarType;
  using NormType = Norm<VectorType, MatrixType>;
  using C2CoeffType = rigo::map::C2Coeff;
  using SystemType = rigo::dynsys::C2DynSys<MatrixT>;

  // The creating operations return heap objects owned by the caller.
  virtual C2set* duplicate() const = 0;
  virtual C2set* createEmpty() const = 0;
  virtual C2set* createFromBox(const VectorType& box) const = 0;
  // [m, m], m the largest component width of the enclosing box.
  virtual ScalarType hullDiameter() const = 0;
  virtual VectorType basePoint() const = 0;
  // One step of the system.
  virtual void advance(SystemType& system) = 0;
  // The set keeps ownership of its norm object.
  virtual NormType* usedNorm() = 0;
  virtual std::string describe() const { return "This is an unkonown set"; }
  virtual VectorType enclosingBox() const = 0;
  virtual MatrixType enclosingDerivative() const = 0;
  // Enclosure of d^2 x_i / dx_j dx_k; (i, j, k) and (i, k, j) are one entry.
  virtual const ScalarType& secondDerivativeEntry(int i, int j, int k) const = 0;
  // Component i: d^2 x_i / dx_j dx_k.
  virtual VectorType secondDerivativeColumn(int j, int k) const = 0;
  // Entry (j, k): d^2 x_i / dx_j dx_k (symmetric).
  virtual MatrixType secondDerivativeMatrix(int i) = 0;
  virtual ~C2set() {}
};

}  // namespace rigo::dynset
