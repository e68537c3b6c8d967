// A map R^n -> R^n defined by formula text whose component trees and
// first-derivative trees live side by side in a CnContainer, parsed into
// one set of variables with one subformula table, so that equal
// subexpressions of a component and its derivatives are shared and
// computed once. It evaluates chosen derivative levels at once into the
// series containers of the C^n Taylor integrator.
#pragma once

#include <stdexcept>
#include <string>

#include "formulas/basic_function.h"
#include "formulas/c2_coeff.h"
#include "formulas/cn_container.h"
#include "formulas/formula_text.h"
#include "formulas/nodes.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

namespace rigo::map {

template <typename MatrixT, int rank>
class CnMap : private BasicFunction<typename MatrixT::ScalarType> {
  // The trees are built for levels 0 and 1; higher levels would need trees
  // this map does not make.
  static_assert(rank == 1, "CnMap holds value and first-derivative trees only");
  using Base = BasicFunction<typename MatrixT::ScalarType>;

 public:
  using MatrixType = MatrixT;
  using ScalarType = typename MatrixT::ScalarType;
  using VectorType = Vector<ScalarType, 3>;
  using NodeType = Node<ScalarType>;
  using SeriesContainer = CnContainer<NodeType*>;
  static constexpr int csRank = rank;

  // What the C^n integrator uses of the variables.
  using Base::assignParameter;
  using Base::clearDefinition;
  using Base::m_numVars;
  using Base::m_order;

  // Element of component i and level 0: the tree of formula i; of level 1
  // and variable j: the tree of its derivative by variable j. One reference
  // held on each element's node.
  SeriesContainer m_nodes{1, 1};
  CnContainer<std::string> m_formulas{1, 1};  // the texts of m_nodes' trees
  int m_numComponents = 1;                    // n; derivatives by variables 0..n-1
  const std::string* m_currentFormula = nullptr;  // quoted by the parser's errors

  // Variables with order + 1 coefficients each, then the trees of the
  // "fun:" section. Errors pass as they are.
  CnMap(const char* text, int order) : CnMap(std::string(text), order) {}
  CnMap(const std::string& text, int order) {
    checkOrder(order);
    this->readVariables(text, order);
    try {
      readFormulas(text);
    } catch (...) {
      releaseNodes();
      throw;
    }
  }
  // One unnamed variable, one component whose value and derivative trees
  // are the constant zero; texts empty.
  CnMap() { makeDefault(); }
  CnMap(const CnMap& other) : Base(other) {
    try {
      copyFrom(other);
    } catch (...) {
      releaseNodes();
      throw;
    }
  }
  CnMap& operator=(const CnMap& other) {
    if (this != &other) {
      copyVariables(other);
      copyFrom(other);
    }
    return *this;
  }
  ~CnMap() override { releaseNodes(); }

  // Names, counts and coefficients of other's variables (not its trees).
  void copyVariables(const CnMap& other) { Base::copyVariables(other); }

  const std::string& currentFormula() const override {
    static const std::string none;
    return m_currentFormula ? *m_currentFormula : none;
  }

  // The trees of the "fun:" section's formulas and of their derivatives by
  // variables 0..n-1 (a vanishing derivative is the text "0").
  void readFormulas(const std::string& text) {
    int n = 0;
    std::string* formulas = splitSection("fun:", text, n);
    try {
      checkComponentCount(n);
      releaseNodes();
      this->m_nodeCache.clear();
      m_numComponents = n;
      m_nodes = SeriesContainer(n, 1);
      m_formulas = CnContainer<std::string>(n, 1);
      const int block = m_nodes.blockSize();
      for (int i = 0; i < n; ++i) {
        m_formulas.m_elements[i * block] = formulas[i];
        m_currentFormula = &m_formulas.m_elements[i * block];
        parseInto(formulas[i], i * block);
      }
      for (int i = 0; i < n; ++i) {
        m_currentFormula = &m_formulas.m_elements[i * block];
        for (int j = 0; j < n; ++j) {
          std::string working = *m_currentFormula;
          std::string& derivative = m_formulas.m_elements[i * block + 1 + j];
          derivative = this->differentiate(working, j);
          if (derivative.empty()) derivative = "0";
          parseInto(derivative, i * block + 1 + j);
        }
      }
    } catch (...) {
      delete[] formulas;
      throw;
    }
    delete[] formulas;
  }

  // Texts of other, parsed anew into trees of this map's variables (set
  // them first with copyVariables). Copying a default map gives a default
  // map. On failure this map becomes the default map.
  void copyFrom(const CnMap& other) {
    try {
      checkComponentCount(other.m_numComponents);
      releaseNodes();
      this->m_nodeCache.clear();
      m_formulas = other.m_formulas;
      m_numComponents = other.m_numComponents;
      m_nodes = SeriesContainer(m_numComponents, 1);
      const int count = m_nodes.size();
      for (int e = 0; e < count; ++e) {
        std::string& text = m_formulas.m_elements[e];
        m_currentFormula = &text;
        if (text.empty()) {
          retainInto(new ConsNode<ScalarType>(ScalarType(0.0), m_order), e);
        } else {
          parseInto(text, e);
        }
      }
      m_currentFormula = &m_formulas.m_elements[(m_numComponents - 1) * m_nodes.blockSize()];
    } catch (...) {
      releaseNodes();
      this->clearDefinition();
      makeDefault();
      throw;
    }
  }

  // order + 1 coefficients per variable and in every tree.
  void setOrder(int order) {
    Base::setOrder(order);
    const int count = m_nodes.size();
    for (int e = 0; e < count; ++e) m_nodes.m_elements[e]->setOrder(m_order, this->m_varCoefficients);
  }

  // Coefficient k of variables 0..n-1 := x; k = 0 first starts a new
  // expansion in every tree.
  void loadCoefficients(const VectorType& x, int k) const {
    if (k < 0 || k >= m_order) {
      throw std::out_of_range("Incorrect index " + std::to_string(k) +
                              " in CnMap::loadCoefficients(const VectorType&, int)\nThe m_order is " +
                              std::to_string(m_order - 1) + "\n");
    }
    if (k == 0) invalidateNodes();
    for (int v = 0; v < m_numComponents; ++v) this->m_varCoefficients[v * m_order + k] = x[v];
  }

  void invalidateNodes() const {
    const int count = m_nodes.size();
    for (int e = 0; e < count; ++e) m_nodes.m_elements[e]->invalidate();
  }

  // Coefficient index of every tree of levels from..to of every component,
  // written into coefficient index of the node of out at the same
  // (component, multi-index); x is the index-th coefficient vector of the
  // curve.
  void computeDerivatives(const VectorType& x, SeriesContainer& out, int index, int from, int to) const {
    if (index >= m_order) {
      throw std::runtime_error("CnMap::computeDerivatives - requested order=" + std::to_string(index) +
                               " is to large!\nObject CnMap has order=" + std::to_string(m_order) + "\n");
    }
    if (m_numComponents != out.m_dimension || to > m_nodes.m_rank || to > out.m_rank || to < from ||
        from < 0 || !outHolds(out, index, from, to)) {
      throw std::runtime_error(
          "CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap");
    }
    loadCoefficients(x, index);
    const int block = m_nodes.blockSize();
    const int outBlock = out.blockSize();
    const int start = m_nodes.levelStart(from);
    const int end = m_nodes.levelStart(to + 1);  // C(n+to, n)
    for (int i = 0; i < m_numComponents; ++i) {
      for (int e = start; e < end; ++e) {
        NodeType* target = out.m_elements[i * outBlock + e];
        target->m_coefficients[index] = m_nodes.m_elements[i * block + e]->coefficient(index);
      }
    }
  }

  // The k-th coefficients of the components' value trees; entries of
  // components beyond n are zero.
  VectorType operator()(const VectorType& x_k, int k) const {
    loadCoefficients(x_k, k);
    VectorType result;
    const int block = m_nodes.blockSize();
    for (int i = 0; i < m_numComponents; ++i) result[i] = m_nodes.m_elements[i * block]->coefficient(k);
    return result;
  }

  // The first derivatives at x: entry (i, j) by variable j of component i;
  // entries outside n by n are zero.
  MatrixType operator[](const VectorType& x) const {
    loadCoefficients(x, 0);
    MatrixType result;
    const int block = m_nodes.blockSize();
    for (int i = 0; i < m_numComponents; ++i) {
      for (int j = 0; j < m_numComponents; ++j) {
        result[i][j] = m_nodes.m_elements[i * block + 1 + j]->coefficient(0);
      }
    }
    return result;
  }

  // Second derivatives need level-2 trees, which this map does not hold.
  void secondDerivatives(const VectorType& /*x*/, C2Coeff& /*out*/) const {
    throw std::runtime_error("CnMap::secondDerivatives - the map holds no second derivatives (rank " +
                             std::to_string(m_nodes.m_rank) + ")");
  }

 private:
  // One variable with the empty name and one zero coefficient: the state
  // of BasicFunction::initDefault, reached through readVariables because
  // g++ 12 reports a false use-after-free in initDefault's inlined cleanup
  // under the sanitizer flags.
  void oneUnnamedVariable() { this->readVariables("var:;", 0); }

  static void checkOrder(int order) {
    if (order < 0) {
      throw std::out_of_range("BasicFunction error: invalid argument " + std::to_string(order) +
                              " in method setOrder");
    }
  }

  // The results have 3 entries, and derivatives are taken by variables
  // 0..n-1.
  void checkComponentCount(int n) const {
    if (n > 3 || n > m_numVars) {
      throw std::runtime_error("CnMap - " + std::to_string(n) + " components over " +
                               std::to_string(m_numVars) +
                               " variables; at most 3 components and no more than the variables");
    }
  }

  // Whether every node of out that computeDerivatives writes exists and has
  // room for coefficient index.
  bool outHolds(const SeriesContainer& out, int index, int from, int to) const {
    const int outBlock = out.blockSize();
    const int start = out.levelStart(from);
    const int end = out.levelStart(to + 1);
    for (int i = 0; i < out.m_dimension; ++i) {
      for (int e = start; e < end; ++e) {
        const NodeType* node = out.m_elements[i * outBlock + e];
        if (node == nullptr || index >= node->m_order) return false;
      }
    }
    return true;
  }

  // Parses text (normalised in place) into element e, holding one
  // reference on its root.
  void parseInto(std::string& text, int e) {
    NodeType* root = nullptr;
    this->parseExpression(text, root);
    retainInto(root, e);
  }
  void retainInto(NodeType* node, int e) {
    ++node->m_refCount;
    m_nodes.m_elements[e] = node;
  }

  // Drops this map's reference on every element; nodes that the integrator
  // still holds survive.
  void releaseNodes() {
    const int count = m_nodes.size();
    for (int e = 0; e < count; ++e) {
      NodeType*& node = m_nodes.m_elements[e];
      if (node && --node->m_refCount == 0) delete node;
      node = nullptr;
    }
  }

  void makeDefault() {
    oneUnnamedVariable();
    m_numComponents = 1;
    m_nodes = SeriesContainer(1, 1);
    m_formulas = CnContainer<std::string>(1, 1);
    m_currentFormula = nullptr;
    for (int e = 0; e < 2; ++e) retainInto(new ConsNode<ScalarType>(ScalarType(0.0), m_order), e);
  }
};

}  // namespace rigo::map
