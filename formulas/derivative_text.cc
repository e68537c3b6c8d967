#include "formulas/derivative_text.h"

#include <stdexcept>

#include "formulas/decimal_literal.h"
#include "formulas/formula_text.h"

namespace rigo::map {

namespace {

constexpr char splitOperators[] = {'+', '-', '*', '/', '^'};

void requireNonEmpty(const std::string& text) {
  if (text.empty()) throw std::out_of_range("basic_string::at");
}

}  // namespace

int DerivativeText::variableIndex(const std::string& text) const {
  for (int k = 0; k < m_count; ++k) {
    if (m_names[k] == text) return k;
  }
  return m_count;
}

bool DerivativeText::isVariable(std::string& text, int i) const {
  stripOuterBrackets(text);
  return variableIndex(text) == i;
}

bool DerivativeText::dependsOn(std::string& text, int i) const {
  stripOuterBrackets(text);
  requireNonEmpty(text);
  // Every leading sign, also nested ones as in -(-x).
  while (text[0] == '-' || text[0] == '+') {
    text.erase(0, 1);
    stripOuterBrackets(text);
  }
  for (char op : splitOperators) {
    std::size_t p = findTopLevelOperator(text, op);
    if (p == 0) continue;
    std::string left = text.substr(0, p);
    std::string right = text.substr(p + 1);
    // A variable in an exponent counts too: the power rule below refuses
    // such an exponent instead of treating the power as a constant.
    if (op == '^') return dependsOn(left, i) || dependsOn(right, i);
    return dependsOn(right, i) || dependsOn(left, i);
  }
  std::size_t argument;
  if (findFunctionCall(text, argument) != FunctionCall::None) {
    std::string inner = text.substr(argument);
    return dependsOn(inner, i);
  }
  return variableIndex(text) == i;
}

std::string DerivativeText::differentiate(std::string& text, int i) const {
  stripOuterBrackets(text);
  if (text[0] == '+') text.erase(0, 1);
  stripOuterBrackets(text);
  if (text[0] == '-') {
    text.insert(0, "0");  // -u is differentiated as 0-u
    return differentiate(text, i);
  }
  stripOuterBrackets(text);
  for (char op : splitOperators) {
    std::size_t p = findTopLevelOperator(text, op);
    if (p == 0) continue;
    std::string a = text.substr(0, p);
    std::string b = text.substr(p + 1);
    if (op == '^') return differentiatePower(a, b, text, i);
    return differentiateSplit(op, a, b, i);
  }
  std::size_t argument;
  if (findFunctionCall(text, argument) != FunctionCall::None) {
    return differentiateCall(text, argument, i);
  }
  return variableIndex(text) == i ? "1" : "0";
}

// Sum, difference, product and quotient. The fragments are appended in the
// order written; isVariable strips its operand in place, so an operand
// written after its test appears without its outer brackets.
std::string DerivativeText::differentiateSplit(char op, std::string& a,
                                               std::string& b, int i) const {
  std::string copyA = a, copyB = b;
  const bool da = dependsOn(copyA, i);
  const bool db = dependsOn(copyB, i);
  if (!da && !db) return "";
  auto pa = [&] { return isVariable(a, i) ? "" : "(" + differentiate(a, i) + ")*"; };
  auto qb = [&] { return isVariable(b, i) ? "" : "*(" + differentiate(b, i) + ")"; };
  auto sa = [&] { return isVariable(a, i) ? "" : "*(" + differentiate(a, i) + ")"; };
  auto rb = [&] { return isVariable(b, i) ? "" : "(" + differentiate(b, i) + ")*"; };
  std::string r;
  switch (op) {
    case '+':
      if (da && db) {
        r = differentiate(a, i);
        r += "+";
        r += differentiate(b, i);
        return r;
      }
      return da ? differentiate(a, i) : differentiate(b, i);
    case '-':
      if (da && db) {
        r = differentiate(a, i);
        r += "-(";
        r += differentiate(b, i);
        return r + ")";
      }
      return da ? differentiate(a, i) : "0-(" + differentiate(b, i) + ")";
    case '*':
      if (da) {
        r = pa();
        r += b;
        if (!db) return r;
        r += "+(";
      } else {
        r = "(";
      }
      r += a;
      r += ")";
      return r + qb();
    default:  // '/'
      if (!db) {
        r = "(" + differentiate(a, i);
        return r + ")/" + b;
      }
      if (!da) {
        r = "(0-" + rb();
        r += a;
      } else {
        r = "(" + b;
        r += sa();
        r += "-";
        r += rb();
        r += "(" + a;
        r += ")";
      }
      r += ")/(" + b;
      return r + ")^2";
  }
}

// Power a^b with a constant exponent: the exponent must be a number
// literal, read exactly, so that e - 1 is written exactly as well.
std::string DerivativeText::differentiatePower(std::string& a, std::string& b,
                                               const std::string& whole,
                                               int i) const {
  std::string copyA = a, copyB = b;
  const bool baseDepends = dependsOn(copyA, i);
  const bool exponentDepends = dependsOn(copyB, i);
  if (!baseDepends && !exponentDepends) return "";
  stripOuterBrackets(b);
  DecimalLiteral e;
  if (variableIndex(b) != m_count || !DecimalLiteral::parse(b, true, e)) {
    throw std::runtime_error("Cannot differentiate the power " + whole +
                             ": its exponent " + b + " is not a number");
  }
  if (e.isZero()) return "0";
  if (e.equals(1)) return differentiate(a, i);
  std::string r;
  if (e.equals(2)) {
    r = a + "*2";
    return r + (isVariable(a, i) ? "" : "*(" + differentiate(a, i) + ")");
  }
  r = isVariable(a, i) ? "" : "(" + differentiate(a, i) + ")*";
  r += "(" + b;
  r += ")*(" + a;
  r += ")^(" + e.minusOne().toPlainText();
  return r + ")";
}

std::string DerivativeText::differentiateCall(const std::string& whole,
                                              std::size_t argument,
                                              int i) const {
  std::string arg = whole.substr(argument);
  std::string copy = arg;
  if (!dependsOn(copy, i)) return "";
  auto ta = [&] { return isVariable(arg, i) ? "" : "*(" + differentiate(arg, i) + ")"; };
  std::size_t p;
  std::string r;
  switch (findFunctionCall(whole, p)) {
    case FunctionCall::Sqrt:
      r = "0.5*(" + differentiate(arg, i);
      return r + ")/" + whole;
    case FunctionCall::Sin:
      r = "cos" + arg;
      return r + ta();
    case FunctionCall::Cos:
      r = "(-sin" + arg;
      r += ")";
      return r + ta();
    case FunctionCall::Exp:
      return whole + ta();
    default:  // Log
      r = "(" + differentiate(arg, i);
      r += ")/(" + arg;
      return r + ")";
  }
}

}  // namespace rigo::map
