// Symbolic differentiation of formula text by one variable, writing the
// derivative in the grammar of the formula parser.
#pragma once

#include <string>

namespace rigo::map {

// Works on the variable names of a function (not owned). Every text
// argument is a working string rewritten in place (outer brackets
// removed, a leading sign removed or a "0" inserted).
class DerivativeText {
 public:
  DerivativeText(const std::string* names, int count)
      : m_names(names), m_count(count) {}

  // The partial derivative of text by variable i; "" means zero. The output
  // is not simplified beyond three shortcuts: an operand without the
  // variable contributes nothing, a factor that is the variable itself has
  // derivative 1 and is left out, and "" stands for zero. Text nested deeper
  // than the parser accepts (maxFormulaDepth) is refused.
  std::string differentiate(std::string& text, int i) const;
  // Whether variable i occurs in text as a variable leaf (exponents
  // included). Refuses text nested too deep, as differentiate does.
  bool dependsOn(std::string& text, int i) const;
  // Strips text's outer brackets, then whether the first variable named
  // like text has index i.
  bool isVariable(std::string& text, int i) const;

 private:
  // Index of the first variable named text; m_count when none is.
  int variableIndex(const std::string& text) const;
  // The recursion, with depth the level of text in its formula's tree (1
  // for the whole formula), counted as the parser counts it.
  std::string differentiateAt(std::string& text, int i, int depth) const;
  bool dependsOnAt(std::string& text, int i, int depth) const;
  std::string differentiateSplit(char op, std::string& a, std::string& b,
                                 int i, int depth) const;
  std::string differentiatePower(std::string& a, std::string& b,
                                 const std::string& whole, int i,
                                 int depth) const;
  std::string differentiateCall(const std::string& whole, std::size_t argument,
                                int i, int depth) const;

  const std::string* m_names;
  int m_count;
};

}  // namespace rigo::map
