// Bracket-aware searches over formula text and the splitter of its
// "var:" and "fun:" sections.
//
// Positions are indices into the text; std::string::npos as a position
// means "from the end". The three searches return 0 for "not found", so a
// hit at index 0 reads as no hit: an operator at the very start of a text
// is never a split point, and a bracket pair opening at index 0 shows as
// the result 0 together with a final ')'.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace rigo::map {

// The deepest formula text that the parser and the differentiation accept:
// at most this many levels of operators, calls and leaves along any path of
// the expression tree, and at most this many brackets inside each other.
// Every level costs a level of recursion and a pass over its text, and a
// derivative text grows with the product of the text's length and its
// depth, so deeper text is refused (formulaTooDeep) before it can exhaust
// the stack or take unbounded work.
constexpr int maxFormulaDepth = 256;

// std::runtime_error "formula nested deeper than 256 levels".
std::runtime_error formulaTooDeep();

// Throws formulaTooDeep() when the brackets of text nest deeper than
// maxFormulaDepth.
void checkBracketDepth(const std::string& text);

// Index of the '(' matching the last ')' at or before pos; 0 when there is
// no such ')'. A ')' without partner throws std::runtime_error
// "Parse error in the formula " + text.
std::size_t findMatchingBracket(const std::string& text,
                                std::size_t pos = std::string::npos);

// When text begins with prefix, findMatchingBracket(text); otherwise 0.
// The match is by prefix only ("sinh(x)" begins with "sin").
std::size_t findFunctionArgument(const std::string& prefix,
                                 const std::string& text);

// Index of the last op at or before pos outside every bracket pair; 0 when
// there is none. A '+' or '-' that is the sign of a number's decimal
// exponent ("1e-3", "2.5E+4") is not an operator.
std::size_t findTopLevelOperator(const std::string& text, char op,
                                 std::size_t pos = std::string::npos);

// Removes bracket pairs that enclose the whole text, repeatedly:
// "((x+1))" becomes "x+1"; "(a)*(b)" and "(a)+b" stay. An empty text (also
// one stripped down to nothing, as "()") throws std::out_of_range
// "basic_string::at".
std::string& stripOuterBrackets(std::string& text);

// The entries of the section that begins with key ("var:" or "fun:") and
// ends at the next ';' (or the end of the text). Entries are separated by
// ','; blanks around an entry are dropped, an empty entry is kept. Returns
// an array made with new[] (the caller frees it with delete[]) and its
// length in count, at least 1. A missing key throws std::runtime_error
// "Connot find '" + key + "' in " + text.
std::string* splitSection(const std::string& key, const std::string& text,
                          int& count);

// The functions of the formula grammar.
enum class FunctionCall { None, Sqrt, Sin, Cos, Exp, Log };

// Which function text calls: text must be one of the names sqrt (or sqr),
// sin, cos, exp, log, directly followed by one bracket pair that ends the
// text ("sinh(x)" and "sin(x)*2" call nothing). On a call, argument is the
// index of the '(' after the name.
FunctionCall findFunctionCall(const std::string& text, std::size_t& argument);

}  // namespace rigo::map
