/*
 * Differentiates formula text by splitting it recursively and writing new text, without building a
 * tree. differentiateAt tidies signs and brackets, picks the operator to split at, and passes the
 * pieces to the rule for sums, products, powers or calls, which come back to it for the inner
 * derivatives. Those rules first ask dependsOnAt, on copies, and answer "" when the variable does
 * not occur. Because operands are rewritten in place, the order in which fragments are tested and
 * appended decides which brackets the output carries.
 */
#include "formulas/derivative_text.h"

#include <stdexcept>

#include "formulas/decimal_literal.h"
#include "formulas/formula_text.h"

namespace rigo::map {

namespace {

// The order matters, as the first operator found becomes the split. Plus must precede minus: a-b+c
// splits into (a-b)+c, while trying minus first would read a-(b+c). For the same reason times
// precedes divide, as in a/b*c.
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
  // Bracket nesting needs its own check: stripOuterBrackets removes many pairs within one level,
  // so the recursion depth does not count them.
  checkBracketDepth(text);
  return dependsOnAt(text, i, 1);
}

bool DerivativeText::dependsOnAt(std::string& text, int i, int depth) const {
  if (depth > maxFormulaDepth) throw formulaTooDeep();
  stripOuterBrackets(text);
  requireNonEmpty(text);
  // Every leading sign, also nested ones as in -(-x).
  while (text[0] == '-' || text[0] == '+') {
    // "-(-x)" passes through "(-x)" and "-x" to "x". A lone sign leaves an empty text, for which
    // stripOuterBrackets throws.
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
    if (op == '^') return dependsOnAt(left, i, depth + 1) || dependsOnAt(right, i, depth + 1);
    return dependsOnAt(right, i, depth + 1) || dependsOnAt(left, i, depth + 1);
  }
  std::size_t argument;
  if (findFunctionCall(text, argument) != FunctionCall::None) {
    // argument is the index of the '(', so inner keeps its brackets until the next level strips
    // them.
    std::string inner = text.substr(argument);
    return dependsOnAt(inner, i, depth + 1);
  }
  // A number or an unknown name yields m_count, which matches no valid i.
  return variableIndex(text) == i;
}

std::string DerivativeText::differentiate(std::string& text, int i) const {
  checkBracketDepth(text);
  return differentiateAt(text, i, 1);
}

std::string DerivativeText::differentiateAt(std::string& text, int i, int depth) const {
  if (depth > maxFormulaDepth) throw formulaTooDeep();
  stripOuterBrackets(text);
  // A sign at index 0 cannot be a split point, so a plus is dropped and a minus gets a left
  // operand. "-x^2" becomes "0-x^2" and yields "0-(x*2)".
  if (text[0] == '+') text.erase(0, 1);
  stripOuterBrackets(text);
  // -u is differentiated as 0-u; the inserted "0" leaves nothing to strip.
  if (text[0] == '-') text.insert(0, "0");
  stripOuterBrackets(text);
  for (char op : splitOperators) {
    std::size_t p = findTopLevelOperator(text, op);
    if (p == 0) continue;
    std::string a = text.substr(0, p);
    std::string b = text.substr(p + 1);
    if (op == '^') return differentiatePower(a, b, text, i, depth);
    return differentiateSplit(op, a, b, i, depth);
  }
  std::size_t argument;
  if (findFunctionCall(text, argument) != FunctionCall::None) {
    return differentiateCall(text, argument, i, depth);
  }
  // A constant leaf yields "0", whereas a larger constant text yields ""; both mean zero.
  return variableIndex(text) == i ? "1" : "0";
}

// Sum, difference, product and quotient. The fragments are appended in the
// order written; isVariable strips its operand in place, so an operand
// written after its test appears without its outer brackets.
std::string DerivativeText::differentiateSplit(char op, std::string& a,
                                               std::string& b, int i,
                                               int depth) const {
  // dependsOnAt strips brackets and signs, so it gets copies; a and b must still be as written
  // when they are appended below.
  std::string copyA = a, copyB = b;
  const int below = depth + 1;
  const bool da = dependsOnAt(copyA, i, below);
  const bool db = dependsOnAt(copyB, i, below);
  if (!da && !db) return "";
  auto d = [&](std::string& operand) { return differentiateAt(operand, i, below); };
  auto pa = [&] { return isVariable(a, i) ? "" : "(" + d(a) + ")*"; };
  auto qb = [&] { return isVariable(b, i) ? "" : "*(" + d(b) + ")"; };
  auto sa = [&] { return isVariable(a, i) ? "" : "*(" + d(a) + ")"; };
  auto rb = [&] { return isVariable(b, i) ? "" : "(" + d(b) + ")*"; };
  // The result grows in separate statements because the helpers change a and b, and C++ does not
  // fix which side of a + is evaluated first.
  std::string r;
  switch (op) {
    case '+':
      if (da && db) {
        r = d(a);
        r += "+";
        r += d(b);
        return r;
      }
      return da ? d(a) : d(b);
    case '-':
      if (da && db) {
        r = d(a);
        // The brackets keep a derivative that is itself a sum entirely under the minus.
        r += "-(";
        r += d(b);
        return r + ")";
      }
      return da ? d(a) : "0-(" + d(b) + ")";
    case '*':
      if (da) {
        r = pa();
        // b is still untested and carries its own brackets, while pa has stripped a, which
        // therefore gets new ones below. x*sin(x) gives "sin(x)+(x)*(cos(x))".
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
        r = "(" + d(a);
        return r + ")/" + b;
      }
      if (!da) {
        // For 1/x this gives "(0-1)/(x)^2".
        r = "(0-" + rb();
        r += a;
      } else {
        // b goes in before rb strips it. x/(x+1) becomes "((x+1)-(1)*(x))/(x+1)^2", where the last
        // brackets are written here.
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
                                               const std::string& whole, int i,
                                               int depth) const {
  std::string copyA = a, copyB = b;
  const int below = depth + 1;
  const bool baseDepends = dependsOnAt(copyA, i, below);
  const bool exponentDepends = dependsOnAt(copyB, i, below);
  if (!baseDepends && !exponentDepends) return "";
  stripOuterBrackets(b);
  DecimalLiteral e;
  // Nothing is folded, so x^(1+1) is refused as well. A power free of variable i has already
  // returned, whatever its exponent.
  if (variableIndex(b) != m_count || !DecimalLiteral::parse(b, true, e)) {
    throw std::runtime_error("Cannot differentiate the power " + whole +
                             ": its exponent " + b + " is not a number");
  }
  if (e.isZero()) return "0";
  if (e.equals(1)) return differentiateAt(a, i, below);
  std::string r;
  if (e.equals(2)) {
    // a is written before isVariable strips it, so (x+1)^2 gives "(x+1)*2*(1)".
    r = a + "*2";
    return r + (isVariable(a, i) ? "" : "*(" + differentiateAt(a, i, below) + ")");
  }
  r = isVariable(a, i) ? "" : "(" + differentiateAt(a, i, below) + ")*";
  r += "(" + b;
  r += ")*(" + a;
  // (x+1)^0.5 gives "(1)*(0.5)*(x+1)^(-0.5)"; the brackets around the new exponent hold its
  // possible minus sign.
  r += ")^(" + e.minusOne().toPlainText();
  return r + ")";
}

std::string DerivativeText::differentiateCall(const std::string& whole,
                                              std::size_t argument, int i,
                                              int depth) const {
  std::string arg = whole.substr(argument);
  std::string copy = arg;
  const int below = depth + 1;
  if (!dependsOnAt(copy, i, below)) return "";
  auto d = [&] { return differentiateAt(arg, i, below); };
  auto ta = [&] { return isVariable(arg, i) ? "" : "*(" + d() + ")"; };
  std::size_t p;
  std::string r;
  switch (findFunctionCall(whole, p)) {
    case FunctionCall::Sqrt:
      r = "0.5*(" + d();
      return r + ")/" + whole;
    case FunctionCall::Sin:
      // arg still has its brackets here, which makes "cos" + arg a complete call; ta strips them
      // only afterwards.
      r = "cos" + arg;
      return r + ta();
    case FunctionCall::Cos:
      r = "(-sin" + arg;
      r += ")";
      return r + ta();
    case FunctionCall::Exp:
      return whole + ta();
    default:  // Log
      r = "(" + d();
      // d has stripped arg, hence the new brackets: log(x^2) gives "(x*2)/(x^2)".
      r += ")/(" + arg;
      return r + ")";
  }
}

}  // namespace rigo::map
