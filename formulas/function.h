// A scalar function of several variables defined by formula text
// ("var:x,y,z;fun:x*y+z;"): its expression tree evaluates the function and
// its Taylor coefficients along a curve, and the formula texts of its
// partial derivatives are produced on demand and kept.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "formulas/basic_function.h"
#include "formulas/node_schedule.h"
#include "formulas/nodes.h"

namespace rigo::map {

template <typename VectorT>
class Function : private BasicFunction<typename VectorT::ScalarType> {
  using Base = BasicFunction<typename VectorT::ScalarType>;

 public:
  using VectorType = VectorT;
  using ScalarType = typename VectorT::ScalarType;

  // The zero function of one unnamed variable.
  Function() {
    oneUnnamedVariable();
    makeZero();
  }
  Function(const Function& other) : Function() { *this = other; }
  ~Function() override { releaseFormula(); }

  // Replaces the definition; the new one has order 0. On any failure the
  // function becomes the zero function of one unnamed variable. Runtime
  // errors of reading the formula are rethrown behind this operation's
  // prefix; errors of the "var:" section and other exceptions pass as they
  // are.
  Function& operator=(const std::string& textArg) {
    const std::string text = textArg;  // textArg may be our own formula
    try {
      this->clearDefinition();
      this->readVariables(text, 0);
    } catch (...) {
      becomeZero();
      throw;
    }
    try {
      releaseFormula();
      readFormula(text);
    } catch (const std::runtime_error& e) {
      becomeZero();
      throw std::runtime_error("exception in Function &Function::operator=(const string &)\n" +
                               std::string(e.what()));
    } catch (...) {
      becomeZero();
      throw;
    }
    return *this;
  }

  // An independent copy: the formula is parsed anew, the derivative texts
  // already computed are taken over.
  Function& operator=(const Function& other) {
    if (this == &other) return *this;
    try {
      this->clearDefinition();
      this->copyVariables(other);
      releaseFormula();
      m_formula = other.m_formula;
      m_derivativeFormulas = other.m_derivativeFormulas;
      this->parseExpression(m_formula, m_root);
      m_schedule.build(m_root);
    } catch (...) {
      becomeZero();
      throw;
    }
    return *this;
  }

  // Coefficients 0..order become computable; a negative order is refused
  // with nothing changed.
  void setOrder(int order) {
    Base::setOrder(order);
    m_root->setOrder(this->m_order, this->m_varCoefficients);
  }

  // The value at x: variables 0, 1, 2 take x, the parameters keep theirs.
  ScalarType operator()(const VectorType& x) const {
    if (this->m_numVars < VectorType::dimension()) {
      throw std::runtime_error("Exception in Function::operator(const VectorType &)\n" +
                               tooFewVariables() + " \n");
    }
    writeVariables(x, 0);
    return rootCoefficient(0);
  }

  // Coefficient k of the function along the curve whose coefficient
  // vectors are passed for k = 0, 1, 2, ... in turn; k = 0 starts anew.
  ScalarType operator()(const VectorType& x_k, int k) const {
    if (this->m_numVars < VectorType::dimension() || k < 0 || k >= this->m_order) [[unlikely]] {
      throwUnevaluable(k);
    }
    writeVariables(x_k, k);
    return rootCoefficient(k);
  }

  // The complete definition text of the partial derivative by variable i.
  std::string operator[](int i) const {
    return this->variablesHeader() + "fun:" + derivativeFormula(i) + ";";
  }

  // The formula of the partial derivative by variable i ("0" when it
  // vanishes), differentiated once and then kept.
  const std::string& derivativeFormula(int i) const {
    if (i < 0 || i >= this->m_numVars) {
      throw std::runtime_error("Exception in Function::operator[](int i)\n"
                               "Cannot compute partial derivative with respect to " +
                               std::to_string(i) + " coordinate\nFunction object has " +
                               std::to_string(this->m_numVars) + " variables");
    }
    std::string& entry = m_derivativeFormulas[i];
    if (entry == "?") {
      std::string working = m_formula;
      entry = this->differentiate(working, i);
      if (entry.empty()) entry = "0";
    }
    return entry;
  }

  const std::string& currentFormula() const override { return m_formula; }

  using Base::assignParameter;

 private:
  // One variable with the empty name and one zero coefficient: the state
  // of BasicFunction::initDefault, reached through readVariables because
  // g++ 12 reports a false use-after-free in initDefault's inlined cleanup
  // under the sanitizer flags.
  void oneUnnamedVariable() { this->readVariables("var:;", 0); }

  // Coefficient k of variables 0, 1, 2 := the entries of x_k, written
  // one by one without a loop: it runs for every coefficient of every
  // function.
  void writeVariables(const VectorType& x_k, int k) const {
    writeEntries(x_k, this->m_varCoefficients + k, std::make_integer_sequence<int, VectorType::dimension()>());
  }
  template <int... I>
  void writeEntries(const VectorType& x_k, ScalarType* c, std::integer_sequence<int, I...>) const {
    ((c[I * this->m_order] = x_k[I]), ...);
  }

  // Coefficient k of the root, the variables written; k = 0 starts a new
  // expansion. The schedule computes it when it can, the descent otherwise.
  const ScalarType& rootCoefficient(int k) const {
    if (const ScalarType* c = m_schedule.coefficient(k, k == 0)) return *c;
    if (k == 0) m_root->invalidate();
    return m_root->coefficient(k);
  }

  // The refusal of a coefficient request: too few variables, else an index
  // k outside 0..m_order-1. Out of line, so that the texts cost the
  // evaluation nothing.
  [[noreturn, gnu::cold, gnu::noinline]] void throwUnevaluable(int k) const {
    if (this->m_numVars < VectorType::dimension()) {
      throw std::runtime_error("Exception in Function::operator(const VectorType &,int)\n" + tooFewVariables());
    }
    throw std::out_of_range("Incorrect index " + std::to_string(k) +
                            " in Function::operator()(const vector&, int)\nThe m_order is " +
                            std::to_string(this->m_order - 1) + "\n");
  }

  std::string tooFewVariables() const {
    return "VectorType has " + std::to_string(VectorType::dimension()) +
           " coordinates\nFunction object has " + std::to_string(this->m_numVars) + " variables";
  }

  // The formula is the text between "fun:" and the next ';'; a comma stays
  // part of it.
  void readFormula(const std::string& text) {
    const std::size_t start = text.find("fun:");
    const std::size_t end = start == std::string::npos ? start : text.find(';', start);
    if (end == std::string::npos) {
      throw std::runtime_error("Cannot find delimiter ';' in the formula " + text);
    }
    m_formula = text.substr(start + 4, end - start - 4);
    this->parseExpression(m_formula, m_root);
    m_schedule.build(m_root);
    m_derivativeFormulas.assign(this->m_numVars, "?");
  }

  // Frees the tree (and forgets the subformula table that names its nodes)
  // and the derivative texts.
  void releaseFormula() {
    m_schedule.clear();
    this->m_nodeCache.clear();
    delete m_root;
    m_root = nullptr;
    m_derivativeFormulas.clear();
  }

  // Formula "0" as a constant zero tree, for the one-variable default.
  void makeZero() {
    m_formula = "0";
    m_root = new ConsNode<ScalarType>(ScalarType(0.0), this->m_order);
    m_derivativeFormulas.assign(1, "?");
  }

  void becomeZero() {
    releaseFormula();
    this->clearDefinition();
    oneUnnamedVariable();
    makeZero();
  }

  // Entry i: the formula of the partial derivative by variable i, "?" until
  // computed. Written by the const accessors.
  mutable std::vector<std::string> m_derivativeFormulas;
  std::string m_formula;
  Node<ScalarType>* m_root = nullptr;  // owned: deleted directly
  // The schedule of m_root's tree, or none. Nothing but this function's
  // requests and setOrder touches the tree's memo fields.
  NodeSchedule<ScalarType> m_schedule;
};

}  // namespace rigo::map
