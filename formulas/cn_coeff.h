// The values and partial derivatives of a map R^d -> R^d at one point (or
// their Taylor coefficients), up to rank r, laid out as a CnContainer.
#pragma once

#include "formulas/cn_container.h"
#include "numerics/linalg/scalar.h"
#include "numerics/linalg/vector.h"

namespace rigo::map {

template <typename T>
class CnCoeff : public CnContainer<T> {
 public:
  using ScalarType = T;
  using VectorType = Vector<T, 3>;

  // d * C(d+r, d) zero entries.
  CnCoeff(int dimension, int rank) : CnContainer<T>(dimension, rank) { setToZero(); }

  void setToZero() {
    const int n = this->size();
    for (int i = 0; i < n; ++i) this->m_elements[i] = linalg_detail::zero<T>();
  }

  // The level-0 entries of components 0, 1, 2; the entries of components
  // that a coefficient set of dimension below 3 lacks stay zero.
  VectorType values() const {
    VectorType v;
    const int stride = this->blockSize();
    for (int i = 0; i < 3 && i < this->m_dimension; ++i) v[i] = this->m_elements[i * stride];
    return v;
  }
};

}  // namespace rigo::map
