// A vector field f: R^n -> R^n, n <= 3, defined by formula text
// ("var:x,y,z;fun:y,-x,0;"): one scalar function per component and one per
// partial derivative of each component by variables 0..n-1. It gives the
// Taylor coefficients of f along a curve, the Jacobian at a point or over a
// box, and the Taylor coefficients of the Jacobian along a curve (those of
// the variational equations).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "formulas/formula_text.h"
#include "formulas/function.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

namespace rigo::map {

template <typename MatrixT>
class Map {
 public:
  using MatrixType = MatrixT;
  using ScalarType = typename MatrixT::ScalarType;
  using VectorType = Vector<ScalarType, 3>;
  using FunctionType = Function<VectorType>;

  int m_numComponents = 0;  // n; also the number of variables derivatives are taken by
  int m_taylorOrder = 0;    // every function computes coefficients 0..m_taylorOrder
  std::unique_ptr<FunctionType[]> m_components;   // n
  std::unique_ptr<FunctionType[]> m_derivatives;  // n*n; (i,j) at i*n+j: d f_i / d x_j

  // Runtime errors of reading the text are rethrown behind the
  // constructor's prefix; other exceptions pass as they are.
  Map(const char* text, int order) {
    readWrapped(text, order, "exception in constructor Map::Map(const char *, int)\n");
  }
  Map(const std::string& text, int order) {
    readWrapped(text, order, "exception in constructor Map::Map(const string&, int)\n");
  }
  Map(const Map& other) { copyFrom(other); }
  // The copy is built aside first, so a failed copy leaves this map as it
  // was.
  Map& operator=(const Map& other) {
    if (this == &other) return *this;
    Map copy(other);
    std::swap(m_numComponents, copy.m_numComponents);
    std::swap(m_taylorOrder, copy.m_taylorOrder);
    std::swap(m_components, copy.m_components);
    std::swap(m_derivatives, copy.m_derivatives);
    return *this;
  }
  virtual ~Map() = default;

  // Sets the named variable in every function; other names change nothing.
  virtual void assignParameter(const std::string& name, const ScalarType& value) {
    const int n = m_numComponents;
    for (int i = 0; i < n; ++i) {
      m_components[i].assignParameter(name, value);
      for (int j = 0; j < n; ++j) m_derivatives[i * n + j].assignParameter(name, value);
    }
  }

  // Every function computes coefficients 0..order. A negative order is
  // refused before anything changes.
  virtual void setOrder(int order) {
    if (order < 0) {
      throw std::out_of_range("BasicFunction error: invalid argument " + std::to_string(order) +
                              " in method setOrder");
    }
    m_taylorOrder = order;
    const int n = m_numComponents;
    for (int m = 0; m < n; ++m) {
      m_components[m].setOrder(order);
      m_derivatives[m].setOrder(order);
    }
    for (int m = n; m < n * n; ++m) m_derivatives[m].setOrder(order);
  }

  // The k-th Taylor coefficients of the components along the curve whose
  // coefficient vectors are passed for k = 0, 1, 2, ...; zero for k < 0.
  VectorType operator()(const VectorType& x_k, int k) const {
    VectorType result;
    if (k < 0) return result;
    for (int i = 0; i < m_numComponents; ++i) result[i] = m_components[i](x_k, k);
    return result;
  }

  // The Jacobian at x (over a box, an enclosure of it); entries outside n
  // by n are zero.
  MatrixType operator[](const VectorType& x) const {
    MatrixType result;
    const int n = m_numComponents;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) result[i][j] = m_derivatives[i * n + j](x);
    }
    return result;
  }

  // im[k] := the k-th Taylor coefficient of Df along the curve with the
  // coefficient vectors iv[0..p], k = 0..p; entries outside n by n are not
  // written.
  void variational(VectorType iv[], MatrixType im[], int p) const {
    if (p < 0 || p > m_taylorOrder) throwBadIndex(p);
    const int n = m_numComponents;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const FunctionType& d = m_derivatives[i * n + j];
        for (int k = 0; k <= p; ++k) im[k][i][j] = d(iv[k], k);
      }
    }
  }

 private:
  static constexpr int kMaxComponents = 3;  // results have 3 entries

  // The refusal of an index p of variational outside 0..m_taylorOrder; its
  // text is built only then.
  [[noreturn, gnu::cold]] void throwBadIndex(int p) const {
    const std::string prefix = "exception in void Map::variational(vectorType iv[], matrixType im[], int p)\n";
    if (p < 0) throw std::out_of_range(prefix + "negative index of Taylor coefficient");
    throw std::out_of_range(prefix + "Cannot compute " + std::to_string(p) + "-th Taylor coefficient\nThe order is " +
                            std::to_string(m_taylorOrder));
  }

  void readWrapped(const std::string& text, int order, const char* prefix) {
    try {
      readDefinition(text, order);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(prefix + std::string(e.what()));
    }
  }

  void readDefinition(const std::string& text, int order) {
    int nameCount = 0;
    std::unique_ptr<std::string[]> names(splitSection("var:", text, nameCount));
    int n = 0;
    std::unique_ptr<std::string[]> formulas(splitSection("fun:", text, n));
    m_numComponents = n;
    m_components.reset(new FunctionType[n]);
    m_derivatives.reset(new FunctionType[n * n]);
    m_taylorOrder = order;

    std::string header = "var:";
    for (int v = 0; v < nameCount; ++v) {
      if (v > 0) header += ",";
      header += names[v];
    }
    header += ";fun:";

    for (int i = 0; i < n; ++i) {
      m_components[i] = header + formulas[i] + ";";
      m_components[i].setOrder(order);
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        m_derivatives[i * n + j] = m_components[i][j];
        m_derivatives[i * n + j].setOrder(order);
      }
    }
    // More formulas than variables failed above, at the derivative by the
    // first missing variable.
    if (n > kMaxComponents) {
      throw std::runtime_error("Map::Map - a vector field has at most " +
                               std::to_string(kMaxComponents) + " components, the text has " +
                               std::to_string(n));
    }
  }

  void copyFrom(const Map& other) {
    const int n = other.m_numComponents;
    m_numComponents = n;
    m_components.reset(new FunctionType[n]);
    m_derivatives.reset(new FunctionType[n * n]);
    for (int m = 0; m < n; ++m) {
      m_components[m] = other.m_components[m];
      m_derivatives[m] = other.m_derivatives[m];
    }
    for (int m = n; m < n * n; ++m) m_derivatives[m] = other.m_derivatives[m];
    m_taylorOrder = other.m_taylorOrder;
  }
};

}  // namespace rigo::map
