// A moving set: a rigorous enclosure of a set of points that a one-step map
// carries forward step by step.
#pragma once

#include <string>

#include "dynsys/dynsys.h"

namespace rigo::dynset {

template <typename MatrixT>
class C0set {
 public:
  using MatrixType = MatrixT;
  using VectorType = typename MatrixT::VectorType;
  using ScalarType = typename MatrixT::ScalarType;
  using SystemType = rigo::dynsys::DynSys<MatrixT>;

  virtual ~C0set() {}

  // The creating operations return heap objects owned by the caller.
  virtual C0set* duplicate() = 0;
  virtual C0set* createEmpty() = 0;
  virtual C0set* createFromBox(const VectorType& box) = 0;
  // [m, m], m the largest component width of the enclosing box.
  virtual ScalarType hullDiameter() = 0;
  virtual VectorType basePoint() = 0;
  // One step of the system; afterwards the set contains the images of all
  // its former points.
  virtual void advance(SystemType& system) = 0;
  // Contains M (p - v) for every point p of the set.
  virtual VectorType affineImage(const MatrixType& M, const VectorType& v) const = 0;
  virtual std::string describe() const = 0;
  virtual VectorType enclosingBox() const = 0;
};

}  // namespace rigo::dynset
