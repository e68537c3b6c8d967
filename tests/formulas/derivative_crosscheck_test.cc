// The derivative texts, parsed and evaluated, against automatic
// differentiation through the nodes: coefficient 1 of the Taylor expansion
// of a formula along a unit direction is the partial derivative.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "formulas/basic_function.h"
#include "numerics/intervals/interval.h"
#include "numerics/intervals/rounding.h"

using rigo::Interval;
using namespace rigo::map;

namespace {

template <typename T>
class Holder : public BasicFunction<T> {
 public:
  explicit Holder(const std::string& text, int order) : formula(text) {
    this->readVariables("var:x,y,z;", order);
    this->parseExpression(formula, root);
  }
  ~Holder() override { delete root; }
  const std::string& currentFormula() const override { return formula; }

  std::string formula;
  Node<T>* root = nullptr;
};

// Random formulas of the grammar: every operator and function, unary
// minus, redundant brackets, number literals with exponent signs.
class FormulaGenerator {
 public:
  explicit FormulaGenerator(unsigned seed) : rng_(seed) {}

  std::string formula() {
    std::string f = expression(4);
    switch (pick(6)) {
      case 0: return "-" + f;
      case 1: return "+" + f;
      case 2: return "(" + f + ")";
      default: return f;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string leaf() {
    static const char* const leaves[] = {"x", "y", "z", "x", "y", "z", "2", "0.5",
                                         "3", "1.5", "1e-1", "2.5e+0", "0.125"};
    return leaves[pick(13)];
  }

  // An operand that can stand on either side of an operator.
  std::string operand(int depth) {
    if (depth == 0 || pick(3) == 0) return leaf();
    std::string e = expression(depth - 1);
    return pick(2) ? "(" + e + ")" : "((" + e + "))";
  }

  std::string expression(int depth) {
    if (depth == 0) return leaf();
    static const char* const functions[] = {"sin", "cos", "exp", "log", "sqrt", "sqr"};
    static const char* const exponents[] = {"2", "3", "0.5", "(-1)", "1e0", "2.5", "0", "(2)"};
    switch (pick(9)) {
      case 0: return operand(depth) + "+" + operand(depth);
      case 1: return operand(depth) + "-" + operand(depth);
      case 2: return operand(depth) + "*" + operand(depth);
      case 3: return operand(depth) + "/" + operand(depth);
      case 4: return operand(depth) + "^" + exponents[pick(8)];
      case 5: return operand(depth) + "+-" + operand(depth);
      case 6: return "(-" + expression(depth - 1) + ")";
      default: return std::string(functions[pick(6)]) + "(" + expression(depth - 1) + ")";
    }
  }

  std::mt19937 rng_;
};

// Coefficient 1 of the expansion of f at p along direction j.
template <typename T>
bool taylorDerivative(Holder<T>& f, const double p[3], int j, T& out) {
  for (int i = 0; i < 3; ++i) {
    f.m_varCoefficients[i * f.m_order] = T(p[i]);
    f.m_varCoefficients[i * f.m_order + 1] = T(i == j ? 1.0 : 0.0);
  }
  try {
    f.root->invalidate();
    f.root->coefficient(0);
    out = f.root->coefficient(1);
  } catch (const std::exception&) {
    return false;  // outside a function's domain
  }
  return true;
}

template <typename T>
bool value(Holder<T>& f, const double p[3], T& out) {
  for (int i = 0; i < 3; ++i) f.m_varCoefficients[i * f.m_order] = T(p[i]);
  try {
    f.root->invalidate();
    out = f.root->coefficient(0);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool usable(double v) { return std::isfinite(v) && std::fabs(v) < 1e12; }

TEST(DerivativeCrossCheck, DerivativeTextsAgreeWithTaylorCoefficients) {
  FormulaGenerator gen(20240611u);
  std::mt19937 rng(7u);
  std::uniform_real_distribution<double> coordinate(0.25, 2.0);
  int compared = 0, attempted = 0;
  for (int n = 0; n < 400; ++n) {
    const std::string text = gen.formula();
    // The expansion: the formula at order 1 (two coefficients), set up at
    // order 0 first and raised as the holders do.
    Holder<double> f(text, 0);
    f.setOrder(1);
    f.root->setOrder(f.m_order, f.m_varCoefficients);
    Holder<Interval> fi(text, 1);
    for (int j = 0; j < 3; ++j) {
      std::string copy = text;
      std::string derivative = f.differentiate(copy, j);
      if (derivative.empty()) derivative = "0";
      Holder<double> g(derivative, 0);
      Holder<Interval> gi(derivative, 0);
      for (int k = 0; k < 3; ++k) {
        const double p[3] = {coordinate(rng), coordinate(rng), coordinate(rng)};
        ++attempted;
        rigo::rounding::DoubleRounding::setNearest();
        double expected, actual;
        if (!taylorDerivative(f, p, j, expected) || !value(g, p, actual)) continue;
        if (!usable(expected) || !usable(actual)) continue;
        ++compared;
        EXPECT_NEAR(actual, expected, 1e-8 * (1.0 + std::fabs(expected)))
            << text << " by " << "xyz"[j] << ": " << derivative;
        // Both interval enclosures hold the exact derivative: they meet.
        Interval ei, ai;
        if (taylorDerivative(fi, p, j, ei) && value(gi, p, ai)) {
          EXPECT_TRUE(ei.left() <= ai.right() && ai.left() <= ei.right())
              << text << " by " << "xyz"[j] << ": " << derivative;
        }
      }
    }
  }
  rigo::rounding::DoubleRounding::setNearest();
  EXPECT_GT(compared, attempted / 2);
}

}  // namespace
