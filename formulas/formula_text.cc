/*
 * Finds the structure of formula text by searching the string itself, mostly from the right,
 * without tokens or a tree. findMatchingBracket is the base: the operator search uses it to jump
 * over bracket pairs, stripOuterBrackets to recognise an enclosing pair, and findFunctionCall to
 * make sure that the call's bracket ends the text. splitSection stands apart and cuts a definition
 * into its comma-separated entries.
 */
#include "formulas/formula_text.h"

#include <stdexcept>
#include <vector>

namespace rigo::map {

namespace {

constexpr std::size_t npos = std::string::npos;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isOperatorOrOpen(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '(';
}

// See the declaration comment of findTopLevelOperator: "1e-3" is one number.
bool isExponentSign(const std::string& text, std::size_t pos) {
  // There must be room for a mantissa digit and the 'e' before the sign and for a digit after it;
  // this also keeps the index accesses below in range.
  if (pos < 2 || pos + 1 >= text.size()) return false;
  if (text[pos] != '+' && text[pos] != '-') return false;
  if (text[pos - 1] != 'e' && text[pos - 1] != 'E') return false;
  if (!isDigit(text[pos + 1])) return false;
  std::size_t digits = 0, dots = 0;
  std::size_t i = pos - 1;  // index of the 'e'
  while (i > 0) {
    char c = text[i - 1];
    if (isDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++dots;
    } else {
      break;
    }
    --i;
  }
  // i is now the first character of the mantissa.
  if (digits == 0 || dots > 1) return false;
  // The mantissa must begin a number. In "1e-3" it starts the text, so the minus belongs to the
  // number; in "x1e-3" an x precedes it, so the minus subtracts 3 from the name x1e.
  return i == 0 || isOperatorOrOpen(text[i - 1]);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimBlanks(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::runtime_error formulaTooDeep() {
  return std::runtime_error("formula nested deeper than " + std::to_string(maxFormulaDepth) +
                            " levels");
}

// A ')' without partner closes nothing: the depth stays at least the
// number of matched pairs around every character.
void checkBracketDepth(const std::string& text) {
  int depth = 0;
  for (char c : text) {
    if (c == '(') {
      // 256 open brackets pass, the next one throws.
      if (++depth > maxFormulaDepth) throw formulaTooDeep();
    } else if (c == ')' && depth > 0) {
      --depth;
    }
  }
}

std::size_t findMatchingBracket(const std::string& text, std::size_t pos) {
  std::size_t i = text.rfind(')', pos);
  if (i == npos) return 0;
  int depth = 1;
  for (;;) {
    // Tested before the step to the left, so the unsigned index cannot wrap. "a+b)" ends here.
    if (i == 0) throw std::runtime_error("Parse error in the formula " + text);
    --i;
    if (text[i] == ')') {
      ++depth;
    } else if (text[i] == '(') {
      if (--depth == 0) return i;
    }
  }
}

std::size_t findFunctionArgument(const std::string& prefix,
                                 const std::string& text) {
  if (text.find(prefix) != 0) return 0;
  return findMatchingBracket(text, npos);
}

std::size_t findTopLevelOperator(const std::string& text, char op,
                                 std::size_t pos) {
  for (;;) {
    std::size_t r = text.rfind(op, pos);
    if (r == npos) return 0;
    std::size_t c = text.rfind(')', pos);
    // With no ')' to the right of the operator, it is outside the pairs. In "a+(b+c)" the plus at
    // 4 lies before the ')' at 6, so the search resumes at 1, left of the '(' at 2, and returns
    // the first plus.
    if (c == npos || c < r) {
      if (!isExponentSign(text, r)) return r;
      pos = r - 1;  // r >= 2 for an exponent sign
      continue;
    }
    // Skip the bracket pair that ends at c.
    std::size_t m = findMatchingBracket(text, pos);
    // The pair opens at index 0, so nothing is left to search, and m - 1 would wrap.
    if (m == 0) return 0;
    pos = m - 1;
  }
}

std::string& stripOuterBrackets(std::string& text) {
  for (;;) {
    // A match away from index 0 means that the last pair does not enclose the text, as in
    // "(a)*(b)".
    if (findMatchingBracket(text, npos) != 0) return text;
    if (text.empty()) throw std::out_of_range("basic_string::at");
    // The result 0 also arises for a text without brackets and for "(a)+b"; only a final ')' shows
    // that the pair spans everything.
    if (text.back() != ')') return text;
    text.pop_back();
    text.erase(0, 1);
  }
}

std::string* splitSection(const std::string& key, const std::string& text,
                          int& count) {
  std::size_t k = text.find(key);
  if (k == npos) {
    throw std::runtime_error("Connot find '" + key + "' in " + text);
  }
  std::size_t b = text.find(':', k);
  std::size_t e = (b == npos) ? npos : text.find(';', b);
  // A key that ends in ':' supplies that colon itself, so the entries begin right after the key.
  std::size_t begin = (b == npos) ? k + key.size() : b + 1;
  std::size_t end = (e == npos) ? text.size() : e;
  std::vector<std::string> entries;
  std::size_t from = begin;
  for (;;) {
    std::size_t comma = text.find(',', from);
    // A comma beyond the end belongs to a later section. The last entry is stored even when empty,
    // which keeps the count at least 1: "var:x, y;" gives "x" and "y".
    if (comma == npos || comma >= end) {
      entries.push_back(trimBlanks(text.substr(from, end - from)));
      break;
    }
    entries.push_back(trimBlanks(text.substr(from, comma - from)));
    from = comma + 1;
  }
  std::string* result = new std::string[entries.size()];
  for (std::size_t i = 0; i < entries.size(); ++i) result[i] = entries[i];
  count = static_cast<int>(entries.size());
  return result;
}

FunctionCall findFunctionCall(const std::string& text, std::size_t& argument) {
  struct Name {
    const char* text;
    FunctionCall call;
  };
  static const Name names[] = {{"sqrt", FunctionCall::Sqrt}, {"sqr", FunctionCall::Sqrt},
                               {"sin", FunctionCall::Sin},   {"cos", FunctionCall::Cos},
                               {"exp", FunctionCall::Exp},   {"log", FunctionCall::Log}};
  if (text.empty() || text.back() != ')') return FunctionCall::None;
  for (const Name& name : names) {
    const std::string n = name.text;
    // The length test comes first so that the character after the name exists. The bracket test
    // turns down "sin(x)*(y)", whose last pair opens at 7 and not at 3.
    if (text.size() > n.size() + 1 && text.compare(0, n.size(), n) == 0 &&
        text[n.size()] == '(' && findMatchingBracket(text, npos) == n.size()) {
      argument = n.size();
      return name.call;
    }
  }
  return FunctionCall::None;
}

}  // namespace rigo::map
