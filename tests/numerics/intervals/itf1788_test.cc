// The interval test vectors of the ITF1788 collection (from MPFI, FI_LIB,
// C-XSC and libieeep1788): for every case with bounded operands and a
// bounded expected result, the computed interval must contain the expected
// one, which is the tightest enclosure of the exact range. Where an
// operation refuses its operands with an error, the case is not counted as
// a failure.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/intervals/interval.h"
#include "tests/numerics/intervals/oracle.h"

namespace {

using rigo::Interval;
using rigo::intervals::IntervalError;
namespace fs = std::filesystem;

// Reads the .itl vector files, turns each statement into a case and checks that the computed
// interval encloses the expected one. Comments are stripped first, the text is cut at semicolons,
// and each statement is split into an operation name, operand tokens and a result, which become
// typed values. The test then looks the name up in tables of functions and counts what it checked
// and what was refused. Cases it cannot use are skipped, so the counts at the end guard against a
// run that tests almost nothing.
fs::path dataFolder() {
  if (const char* data = std::getenv("VELDRA_TESTDATA")) return fs::path(data) / "itf1788";
  // The first variable names the folder that holds the vectors, this one the root of the source
  // tree. With neither set, the path is relative to the working directory.
  if (const char* source = std::getenv("VELDRA_SOURCE_DIR")) return fs::path(source) / "tests/data/itf1788";
  return "tests/data/itf1788";
}

// One operand or result: an interval, an integer, or something this
// library has no counterpart for (empty, entire, not an interval).
struct Value {
  // A token that cannot be read stays other, which later drops the case. Unbounded covers both the
  // word entire and numeric ends that are not finite.
  enum Kind { bounded, unbounded, empty, integer, other } kind = other;
  // Holds ends only when they were given as numbers; for an integer, empty or entire it stays [0,
  // 0], so kind must be looked at first.
  Interval x{0, 0};
  long n = 0;
};

// A decimal or hexadecimal number rounded toward minus or plus infinity.
std::optional<double> parseNumber(const std::string& text, mpfr_rnd_t direction) {
  oracle::Real r;
  char* end = nullptr;
  // Base 0 lets MPFR recognise the 0x prefix itself, so decimal and hexadecimal ends take the same
  // path.
  mpfr_strtofr(r.get(), text.c_str(), &end, 0, direction);
  // Text with no number at its start, or with anything left over after it, is rejected as a whole.
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  // The second rounding, to double, goes the same way as the first, so the two together equal one
  // directed rounding of the written number.
  return direction == MPFR_RNDD ? r.down() : r.up();
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  // The search from the back cannot fail, because b has already found a character that is not
  // white space.
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

Value parseValue(std::string token) {
  Value v;
  token = trim(token);
  if (token.empty()) return v;
  if (token[0] != '[') {
    char* end = nullptr;
    const long n = std::strtol(token.c_str(), &end, 10);
    // The token is not empty, so reaching its end means that all of it was an integer. For 2.5 the
    // scan stops at the point and the value stays other.
    if (*end == '\0') {
      v.kind = Value::integer;
      v.n = n;
    }
    return v;
  }
  const auto close = token.find(']');
  if (close == std::string::npos) return v;
  // What follows the bracket, such as the decoration _com, is dropped: in "[1, 2]_com" the bracket
  // is at index 5 and four characters remain, "1, 2".
  const std::string inside = trim(token.substr(1, close - 1));
  if (inside == "empty") {
    v.kind = Value::empty;
    return v;
  }
  if (inside == "entire") {
    v.kind = Value::unbounded;
    return v;
  }
  const auto comma = inside.find(',');
  const std::string l = trim(inside.substr(0, comma));
  // A single number stands for both ends. It is still rounded once down and once up, so [0.1]
  // becomes the two doubles around one tenth.
  const std::string r = comma == std::string::npos ? l : trim(inside.substr(comma + 1));
  const auto lo = parseNumber(l, MPFR_RNDD), hi = parseNumber(r, MPFR_RNDU);
  if (!lo || !hi) return v;
  v.x = Interval(*lo, *hi);
  // An end can be infinite because it was written so, or because a huge number was rounded outward
  // past the largest double.
  v.kind = std::isfinite(*lo) && std::isfinite(*hi) ? Value::bounded : Value::unbounded;
  return v;
}

// Splits "[a, b]_com [c]" into its operands.
std::vector<std::string> operandTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  int depth = 0;
  for (char c : text) {
    if (c == '[') ++depth;
    if (c == ']') --depth;
    // Only white space outside brackets separates operands, so the blank after the comma in "[1,
    // 2]_com [3]" stays within the first of its two tokens.
    if (depth == 0 && (c == ' ' || c == '\t')) {
      if (!trim(current).empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last operand has no blank after it and is still waiting here.
  if (!trim(current).empty()) tokens.push_back(current);
  return tokens;
}

struct Case {
  // The text is the whole statement, kept for the trace message of a failing check.
  std::string file, op, text;
  std::vector<Value> args;
  Value expected;
};

std::string withoutComments(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "/*") == 0) {
      const auto end = text.find("*/", i + 2);
      if (end == std::string::npos) break;
      // This is the closing slash; the loop increment then steps past it.
      i = end + 1;
    } else if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      // The inner loop stopped on the newline and the outer one will skip it, so it is written
      // here to keep the words of two lines apart.
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<Case> readCases() {
  std::vector<Case> cases;
  // The iterator throws if the folder does not exist, so the test asserts that it does before
  // calling this.
  for (const auto& entry : fs::directory_iterator(dataFolder())) {
    if (entry.path().extension() != ".itl") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::stringstream statements(withoutComments(buffer.str()));
    std::string statement;
    while (std::getline(statements, statement, ';')) {
      const auto brace = statement.find_last_of("{}");
      // Keeps what follows the last brace, which removes the head of a test block before its first
      // statement and the closing brace of the block before it.
      if (brace != std::string::npos) statement = statement.substr(brace + 1);
      statement = trim(statement);
      const auto eq = statement.find('=');
      // Statements that expect a signal are left out, since only the enclosure is compared.
      if (statement.empty() || eq == std::string::npos || statement.find("signal") != std::string::npos) continue;
      Case c;
      c.file = entry.path().filename().string();
      c.text = statement;
      const std::string lhs = trim(statement.substr(0, eq));
      const auto space = lhs.find_first_of(" \t");
      if (space == std::string::npos) continue;
      c.op = lhs.substr(0, space);
      // For "add [1, 2] [3, 4] = [4, 6]" the name is add, this loop stores two operands, and the
      // part after the equals sign becomes the expected value.
      for (const auto& t : operandTokens(lhs.substr(space + 1))) c.args.push_back(parseValue(t));
      c.expected = parseValue(statement.substr(eq + 1));
      cases.push_back(c);
    }
  }
  return cases;
}

using Unary = Interval (*)(const Interval&);
using Binary = Interval (*)(const Interval&, const Interval&);

// Each lambda gives an overloaded function or an operator one plain pointer type, so the table can
// hold them all. Some names have no function of their own here: recip is a quotient of 1, and sqr
// the integer power 2.
const std::map<std::string, Unary>& unaryOps() {
  static const std::map<std::string, Unary> ops = {
      {"neg", [](const Interval& x) { return -x; }},
      {"abs", [](const Interval& x) { return abs(x); }},
      {"recip", [](const Interval& x) { return Interval(1.0) / x; }},
      {"sqr", [](const Interval& x) { return pow(x, 2); }},
      {"sqrt", [](const Interval& x) { return sqrt(x); }},
      {"exp", [](const Interval& x) { return exp(x); }},
      {"log", [](const Interval& x) { return log(x); }},
      {"sin", [](const Interval& x) { return sin(x); }},
      {"cos", [](const Interval& x) { return cos(x); }},
      {"tan", [](const Interval& x) { return tan(x); }},
      {"cot", [](const Interval& x) { return cot(x); }},
      {"sinh", [](const Interval& x) { return sinh(x); }},
      {"cosh", [](const Interval& x) { return cosh(x); }},
      {"tanh", [](const Interval& x) { return tanh(x); }},
      {"coth", [](const Interval& x) { return coth(x); }},
  };
  return ops;
}

const std::map<std::string, Binary>& binaryOps() {
  static const std::map<std::string, Binary> ops = {
      {"add", [](const Interval& a, const Interval& b) { return a + b; }},
      {"sub", [](const Interval& a, const Interval& b) { return a - b; }},
      {"mul", [](const Interval& a, const Interval& b) { return a * b; }},
      {"div", [](const Interval& a, const Interval& b) { return a / b; }},
      {"pow", [](const Interval& a, const Interval& b) { return pow(a, b); }},
      {"convexHull", [](const Interval& a, const Interval& b) { return hull(a, b); }},
  };
  return ops;
}

bool allBounded(const std::vector<Value>& args) {
  for (const Value& v : args) {
    // Integers pass because they serve as exponents.
    if (v.kind != Value::bounded && v.kind != Value::integer) return false;
  }
  // A case without operands has nothing to compute and does not count as bounded.
  return !args.empty();
}

TEST(Itf1788, ResultsContainTheExpectedEnclosures) {
  ASSERT_TRUE(fs::is_directory(dataFolder())) << dataFolder();
  const std::vector<Case> cases = readCases();
  // If the parser skipped too much, the loop below would pass with little to check; this bound
  // catches that.
  ASSERT_GT(cases.size(), 5000u);
  std::map<std::string, int> checked, refused;
  for (const Case& c : cases) {
    if (!allBounded(c.args)) continue;
    SCOPED_TRACE(c.file + ": " + c.text);
    // Intersection comes before the filter on the expected kind, because an empty result is a
    // proper answer here, reported as false.
    if (c.op == "intersection" && c.args.size() == 2) {
      Interval r(7, 7);
      const bool meet = intersection(c.args[0].x, c.args[1].x, r);
      if (c.expected.kind == Value::empty) {
        EXPECT_FALSE(meet);
      } else if (c.expected.kind == Value::bounded) {
        EXPECT_TRUE(meet && r.encloses(c.expected.x)) << oracle::show(r);
      }
      ++checked[c.op];
      continue;
    }
    if (c.expected.kind != Value::bounded) continue;
    std::optional<Interval> result;
    try {
      // The operand count is part of each match, so a known name with another number of operands
      // falls through to the skip below.
      if (auto u = unaryOps().find(c.op); u != unaryOps().end() && c.args.size() == 1) {
        result = u->second(c.args[0].x);
      } else if (auto b = binaryOps().find(c.op); b != binaryOps().end() && c.args.size() == 2 &&
                                                    c.args[1].kind == Value::bounded) {
        // The second operand had to be an interval, since an integer value would have left its x
        // at [0, 0].
        result = b->second(c.args[0].x, c.args[1].x);
      } else if (c.op == "pown" && c.args.size() == 2 && c.args[1].kind == Value::integer) {
        result = pow(c.args[0].x, static_cast<int>(c.args[1].n));
      } else {
        continue;
      }
    } catch (const IntervalError<double>&) {
      // Only quotients and the roots and powers of negative numbers refuse.
      if (c.op == "div") {
        // A quotient may refuse only if its divisor contains zero, ends included; any other
        // refusal is a failure.
        EXPECT_TRUE(c.args[1].x.left() <= 0 && c.args[1].x.right() >= 0);
      }
      ++refused[c.op];
      continue;
    } catch (const std::range_error&) {
      EXPECT_TRUE(c.op == "log" || c.op == "pow");
      // The logarithm and the general power may refuse only when the first operand reaches down to
      // zero or below.
      EXPECT_LE(c.args[0].x.left(), 0);
      ++refused[c.op];
      continue;
    }
    // A wider result is accepted; only one that misses part of the expected interval fails.
    EXPECT_TRUE(result->encloses(c.expected.x)) << "computed " << oracle::show(*result) << ", expected "
                                                << oracle::show(c.expected.x);
    ++checked[c.op];
  }
  // Every operation this library has met a fair share of the vectors.
  for (const char* op : {"add", "sub", "mul", "div", "recip", "sqr", "sqrt", "exp", "log", "pow", "pown", "sin",
                         "cos", "tan", "cot", "sinh", "cosh", "tanh", "coth", "abs", "neg", "convexHull",
                         "intersection"}) {
    // Fewer than five checked cases fail the test, so an operation that is always skipped or
    // refused cannot go unnoticed. The message shows the refusals to tell the two apart.
    EXPECT_GE(checked[op], 5) << op << " (refused " << refused[op] << ")";
  }
}

}  // namespace
