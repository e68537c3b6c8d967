// A stand-in for CnMap of any rank, for the tests of the chain-rule graphs
// and of the C^n operations at ranks the formula maps do not reach. Its
// "formula" is its dimension. In dimension 1 it is f(x) = x^2, whose
// derivatives are 2x, 2 and 0, with the series of each along the curve
// whose Taylor coefficients are fed in; in other dimensions it computes
// nothing (the tests write the field series themselves).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/c2_coeff.h"
#include "formulas/cn_container.h"
#include "formulas/node.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

template <typename MatrixT, int Rank>
class SquareFieldMap {
 public:
  using MatrixType = MatrixT;
  using ScalarType = typename MatrixT::ScalarType;
  using VectorType = typename MatrixT::VectorType;
  using SeriesContainer = rigo::map::CnContainer<rigo::map::Node<ScalarType>*>;
  static constexpr int csRank = Rank;

  int m_numComponents;
  int m_order;  // coefficients per variable

  SquareFieldMap(const std::string& text, int order)
      : m_numComponents(std::stoi(text)), m_order(order + 1), m_x(order + 1, ScalarType(0.0)) {}
  SquareFieldMap(const char* text, int order) : SquareFieldMap(std::string(text), order) {}

  void setOrder(int order) {
    m_order = order + 1;
    m_x.assign(m_order, ScalarType(0.0));
  }
  void assignParameter(const std::string&, const ScalarType&) {}

  // Coefficient index of f, f', f'', ... of levels from..to.
  void computeDerivatives(const VectorType& x, SeriesContainer& out, int index, int from, int to) const {
    if (index >= m_order || to > Rank || from < 0) {
      throw std::runtime_error("CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap");
    }
    load(x, index);
    for (int level = from; level <= to; ++level) {
      out.m_elements[out.levelStart(level)]->m_coefficients[index] = derivative(level, index);
    }
  }
  VectorType operator()(const VectorType& x, int k) const {
    load(x, k);
    VectorType y;
    y[0] = derivative(0, k);
    return y;
  }
  MatrixType operator[](const VectorType& x) const {
    load(x, 0);
    MatrixType d;
    d[0][0] = derivative(1, 0);
    return d;
  }
  void secondDerivatives(const VectorType& x, rigo::map::C2Coeff& out) const {
    load(x, 0);
    out(0, 0, 0) = derivative(2, 0);
  }

 private:
  void load(const VectorType& x, int index) const {
    if (m_numComponents != 1) throw std::runtime_error("SquareFieldMap computes in dimension 1 only");
    m_x[index] = x[0];
  }
  // Coefficient k of the level-th derivative of x^2 along the curve.
  ScalarType derivative(int level, int k) const {
    ScalarType c(0.0);
    if (level == 0) {
      for (int l = 0; l <= k; ++l) c = c + m_x[l] * m_x[k - l];
    } else if (level == 1) {
      c = ScalarType(2.0) * m_x[k];
    } else if (level == 2 && k == 0) {
      c = ScalarType(2.0);
    }
    return c;
  }

  mutable std::vector<ScalarType> m_x;
};
