/*
 * Checks the exact text that DerivativeText writes for a derivative, and the exceptions it throws,
 * against literal expectations. Tables of formula, variable index and expected text run through
 * derive and expectAll, while errorOf turns a thrown exception into its message so that failures
 * compare as strings too. Apart from the duplicate-name checks at the end, the tests share the
 * const object d over x, y and z, so a variable index is a position in that array. Comparison is
 * character by character: a derivative equal in value but bracketed differently fails.
 */
#include "formulas/derivative_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using rigo::map::DerivativeText;

namespace {

// Must stand above d: objects at namespace scope in one file are initialised from top to bottom,
// and d is constructed from these names.
const std::string xyz[] = {"x", "y", "z"};
const DerivativeText d(xyz, 3);

// Works on a local copy, so the caller's formula stays intact whatever differentiate does to its
// argument; isVariable, for one, strips brackets in place.
std::string derive(const std::string& formula, int i) {
  std::string text = formula;
  return d.differentiate(text, i);
}

// Gives the message if E or a class derived from it is thrown. The two bracketed markers match no
// expected message, so a wrong exception type and a missing exception both fail the comparison and
// can be told apart in the output.
template <typename E>
std::string errorOf(const std::string& formula, int i) {
  try {
    derive(formula, i);
  } catch (const E& e) {
    return e.what();
  } catch (...) {
    return "<other exception>";
  }
  return "<no exception>";
}

struct Case {
  const char* formula;
  int variable;
  // An empty text can also stand for zero: the derivative cross-check puts "0" in its place before
  // parsing.
  const char* derivative;
};

void expectAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(derive(c->formula, c->variable), c->derivative)
        << c->formula << " by " << xyz[c->variable];
  }
}

TEST(Differentiate, WritesTheRulesAsTheyStand) {
  // Terms without the variable are dropped and factors equal to 1 are often left out. For
  // x*((x*x)-1) by x, the left factor's derivative 1 vanishes and leaves ((x*x)-1); x*x gives
  // x+(x), which the right factor multiplies by (x). A quotient gets a shorter form when only one
  // side holds the variable: x/y by x is (1)/y, by y it is (0-x)/(y)^2. The name sqr follows the
  // same rule as sqrt.
  const Case cases[] = {
      {"y-(x*((x*x)-1))", 0, "0-(((x*x)-1)+(x)*(x+(x)))"},
      {"y-(x*((x*x)-1))", 1, "1"},
      {"y-(x*((x*x)-1))", 2, ""},
      {"-y+(x*((x*x)-1))", 0, "((x*x)-1)+(x)*(x+(x))"},
      {"-y+(x*((x*x)-1))", 1, "0-(1)"},
      {"-x", 0, "0-(1)"},
      {"0.015625-8*(z-0.015625)", 2, "0-((8)*(1))"},
      {"x", 0, "1"},
      {"x", 1, "0"},
      {"2", 0, "0"},
      {"x*x", 0, "x+(x)"},
      {"2*x", 0, "(2)"},
      {"x*y", 0, "y"},
      {"x*y", 1, "(x)"},
      {"x+y", 0, "1"},
      {"x+x", 0, "1+1"},
      {"x-x", 0, "1-(1)"},
      {"y-x", 0, "0-(1)"},
      {"(x+1)*(x+2)", 0, "(1)*(x+2)+(x+1)*(1)"},
      {"1/x", 0, "(0-1)/(x)^2"},
      {"x/y", 0, "(1)/y"},
      {"x/y", 1, "(0-x)/(y)^2"},
      {"(x+1)/x", 0, "(x*(1)-(x+1))/(x)^2"},
      {"sin(x)/x", 0, "(x*(cos(x))-(sin(x)))/(x)^2"},
      {"x/(x+1)", 0, "((x+1)-(1)*(x))/(x+1)^2"},
      {"sin(x)", 0, "cos(x)"},
      {"sin(x)", 1, ""},
      {"cos(x*y)", 1, "(-sin(x*y))*((x))"},
      {"cos(x)", 0, "(-sin(x))"},
      {"exp(2*x)", 0, "exp(2*x)*((2))"},
      {"exp(x)", 0, "exp(x)"},
      {"log(x+1)", 0, "(1)/(x+1)"},
      {"log(x)", 0, "(1)/(x)"},
      {"sqrt(x)", 0, "0.5*(1)/sqrt(x)"},
      {"sqr(x)", 0, "0.5*(1)/sqr(x)"},
      {"(+x)", 0, "1"},
      {"((x))", 0, "1"},
      {"-(-x)", 0, "0-(0-(1))"},
      {"y+(-(+x))", 0, "0-(1)"},
  };
  expectAll(std::begin(cases), std::end(cases));
}

TEST(Differentiate, PowersWithNumberExponents) {
  // An exponent n gives the factor (n) and the power n-1, with shorter forms for 0, 1 and 2. The
  // reduction has to be done on decimal digits: as a double, 2.0000000000000000001 would round to
  // 2 and take the short form. In x^2^3 the last ^ splits first, so the base is x^2 and the inner
  // derivative x*2 comes in front.
  const Case cases[] = {
      {"x^3", 0, "(3)*(x)^(2)"},
      {"x^0", 0, "0"},
      {"x^1", 0, "1"},
      {"x^2", 0, "x*2"},
      {"x^(2)", 0, "x*2"},
      {"(x+1)^2", 0, "(x+1)*2*(1)"},
      {"(x+1)^3", 0, "(1)*(3)*(x+1)^(2)"},
      {"x^0.5", 0, "(0.5)*(x)^(-0.5)"},
      {"x^3", 1, ""},
      {"y^3", 0, ""},
      // Exponents compared and reduced exactly, written without an exponent
      // part so that the parser reads them back unchanged.
      {"x^2.0", 0, "x*2"},
      {"x^1.0", 0, "1"},
      {"x^1e6", 0, "(1e6)*(x)^(999999)"},
      {"x^1000000", 0, "(1000000)*(x)^(999999)"},
      {"x^1e-3", 0, "(1e-3)*(x)^(-0.999)"},
      {"x^(-2)", 0, "(-2)*(x)^(-3)"},
      {"x^0.1", 0, "(0.1)*(x)^(-0.9)"},
      {"x^2.0000000000000000001", 0,
       "(2.0000000000000000001)*(x)^(1.0000000000000000001)"},
      {"x^2^3", 0, "(x*2)*(3)*(x^2)^(2)"},
      // A number with a signed exponent is one operand.
      {"sin(x)*1e-3", 0, "(cos(x))*1e-3"},
      {"x-1e-3", 0, "1"},
      {"2.5e+1*x", 0, "(2.5e+1)"},
      // Exponents without the variable, in a formula without it: zero.
      {"y^x", 2, ""},
      {"x^(1/2)", 1, ""},
  };
  expectAll(std::begin(cases), std::end(cases));
}

// sinh begins with sin and logistic with log, so a prefix match, as in findFunctionArgument, would
// wrongly apply the rules for those functions here.
TEST(Differentiate, FunctionNamesMatchExactly) {
  // Not functions of the grammar: leaves without a variable.
  EXPECT_EQ(derive("sinh(x)", 0), "0");
  EXPECT_EQ(derive("logistic(x)", 0), "0");
  EXPECT_EQ(derive("y*sinh(x)", 0), "");
}

TEST(Differentiate, PowerWithoutNumberExponentIsRefused) {
  struct ErrorCase {
    const char* formula;
    int variable;
    const char* message;
  };
  // The message quotes the innermost offending power, not the whole formula, and shows the
  // exponent without its outer brackets. An exponent is not evaluated, so 1/2 is refused although
  // it is constant; 2x shows that a leading number is not enough.
  const ErrorCase cases[] = {
      {"x^y", 0, "Cannot differentiate the power x^y: its exponent y is not a number"},
      {"x^y", 1, "Cannot differentiate the power x^y: its exponent y is not a number"},
      {"x^(1/2)", 0, "Cannot differentiate the power x^(1/2): its exponent 1/2 is not a number"},
      {"2^x", 0, "Cannot differentiate the power 2^x: its exponent x is not a number"},
      {"y*2^x", 0, "Cannot differentiate the power 2^x: its exponent x is not a number"},
      {"sin(x^(2*y))", 1,
       "Cannot differentiate the power x^(2*y): its exponent 2*y is not a number"},
      {"x^2x", 0, "Cannot differentiate the power x^2x: its exponent 2x is not a number"},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(errorOf<std::runtime_error>(c.formula, c.variable), c.message) << c.formula;
  }
}

TEST(Differentiate, MalformedTextIsReported) {
  // Each of these leaves an operand empty: the whole text, one side of an operator, or the inside
  // of a bracket pair.
  for (const char* formula : {"", "x*", "x^", "()", "+", "-", "x+-"}) {
    EXPECT_EQ(errorOf<std::out_of_range>(formula, 0), "basic_string::at") << formula;
  }
  EXPECT_EQ(errorOf<std::runtime_error>("x)", 0), "Parse error in the formula x)");
  EXPECT_EQ(errorOf<std::runtime_error>("y*(x))", 0), "Parse error in the formula y*(x))");
}

TEST(Differentiate, RefusesTextNestedDeeperThanTheParserAccepts) {
  const std::string tooDeep = "formula nested deeper than 256 levels";
  std::string sum = "x", ones = "1";
  // Adds 255 terms to the first, giving 256 operands. Since the last + splits first, each term
  // puts the left operand one level deeper and the first x sits at level 256, the deepest
  // accepted. One more term crosses the limit.
  for (int i = 1; i < 256; ++i) {
    sum += "+x";
    ones += "+1";
  }
  EXPECT_EQ(derive(sum, 0), ones);
  EXPECT_EQ(errorOf<std::runtime_error>(sum + "+x", 0), tooDeep);
  // The sum holds no y, so the search for variable 1 finds no match that could end it before the
  // deepest level.
  std::string dependsOnSum = sum + "+x";
  EXPECT_THROW(d.dependsOn(dependsOnSum, 1), std::runtime_error);  // every level looked at
  const std::string brackets = std::string(257, '(') + "x" + std::string(257, ')');
  EXPECT_EQ(errorOf<std::runtime_error>(brackets, 0), tooDeep);
  // Cutting one character from each end leaves 256 bracket pairs, which are still accepted.
  EXPECT_EQ(derive(brackets.substr(1, brackets.size() - 2), 0), "1");
}

TEST(DependsOn, FindsVariableLeavesEverywhere) {
  struct DepCase {
    const char* formula;
    int variable;
    bool depends;
  };
  // Names are compared whole, so xx is not x. Exponents are searched as well: y^x depends on x,
  // which is how a power that cannot be differentiated gets noticed.
  const DepCase cases[] = {
      {"x", 0, true},        {"y", 0, false},        {"2", 0, false},
      {"-x", 0, true},       {"+(x)", 0, true},      {"y+(z*x)", 0, true},
      {"sin(y)/cos(x)", 0, true}, {"sinh(x)", 0, false}, {"xx", 0, false},
      {"y^x", 0, true},      {"x^2", 0, true},       {"exp(log(sqrt(z)))", 2, true},
      {"1e-3", 0, false},    {"-(-x)", 0, true},     {"-(+(-(x)))", 0, true},
  };
  for (const DepCase& c : cases) {
    std::string text = c.formula;
    EXPECT_EQ(d.dependsOn(text, c.variable), c.depends) << c.formula;
  }
  std::string empty;
  EXPECT_THROW(d.dependsOn(empty, 0), std::out_of_range);
}

TEST(IsVariable, StripsInPlaceAndComparesTheFirstEqualName) {
  std::string text = "((y))";
  EXPECT_TRUE(d.isVariable(text, 1));
  EXPECT_EQ(text, "y");
  text = "x+y";
  EXPECT_FALSE(d.isVariable(text, 0));
  // With equal names the first index wins: index 1 is never matched, and the derivative by it is
  // "0".
  const std::string twice[] = {"a", "a"};
  const DerivativeText dup(twice, 2);
  text = "a";
  EXPECT_TRUE(dup.isVariable(text, 0));
  text = "a";
  EXPECT_FALSE(dup.isVariable(text, 1));
  EXPECT_EQ(dup.differentiate(text, 1), "0");
}

}  // namespace
