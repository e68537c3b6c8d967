/*
 * Tests how formula text becomes a tree of reference-counted nodes, for double and for Interval
 * scalars, and how the variables behind the tree are stored. A small holder class parses text,
 * keeps one count on each root and gives it back at the end. Variables have to be read before
 * anything is parsed, because variable nodes point into the holder's coefficient array. Equal
 * subformulas are shared through a cache keyed by text, so the error tests compare live node
 * counts, reference counts and cache entries before and after a failure.
 */
#include "formulas/basic_function.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/intervals/rounding.h"
#include "tests/formulas/tree_shape.h"

using rigo::Interval;
using namespace rigo::map;

namespace {

// A minimal concrete holder: it supplies the formula text that the base asks for through
// currentFormula and owns the roots it parsed.
template <typename T>
class TestFunction : public BasicFunction<T> {
 public:
  TestFunction() = default;
  // The roots are left out of the copy on purpose: each count is given back once, by the object
  // whose parse took it.
  TestFunction(const TestFunction& other) : BasicFunction<T>(other), formula(other.formula) {}

  std::string formula;
  const std::string& currentFormula() const override { return formula; }

  // This body runs before the base destructor, so the roots are released while the base's cache
  // and variable storage still exist.
  ~TestFunction() override { releaseRoots(); }

  // Parses text as the holders do (the stored formula itself, normalised in
  // place) and keeps the root with one count, released with the object.
  Node<T>* parse(const std::string& text) {
    // The member itself is passed to the parser, which may rewrite it: after parsing -x it reads
    // 0-x, and error messages quote the rewritten text.
    formula = text;
    Node<T>* root = nullptr;
    this->parseExpression(formula, root);
    // The parser returns a root without a count for its holder. If parsing throws, this line is
    // not reached and nothing is listed for release.
    ++root->m_refCount;
    roots.push_back(root);
    return root;
  }
  std::string shapeOf(const std::string& text) { return shape::of(parse(text), *this); }

  void releaseRoots() {
    for (Node<T>* root : roots) {
      // A root that is also an operand of another formula has further counts and must survive
      // here; it is deleted only when the last count goes.
      if (--root->m_refCount == 0) delete root;
    }
    roots.clear();
  }

  std::vector<Node<T>*> roots;
};

// The order is that of the highest coefficient, so each variable gets order + 1 entries: order 0
// stores values alone, and order 2 stores three entries per variable.
template <typename T>
std::unique_ptr<TestFunction<T>> withVariables(const std::string& text, int order = 0) {
  auto f = std::make_unique<TestFunction<T>>();
  f->readVariables(text, order);
  return f;
}

template <typename T>
class Parser : public ::testing::Test {};
using Scalars = ::testing::Types<double, Interval>;
TYPED_TEST_SUITE(Parser, Scalars);

TYPED_TEST(Parser, BuildsTheTreeOfTheGrammar) {
  struct Case {
    const char* text;
    const char* shape;
  };
  // The shapes fix how operators bind. A plus splits before a minus and a times before a division,
  // so a+b-c is a+(b-c) and a*b/c is a*(b/c), while a-b+c stays (a-b)+c. Powers group from the
  // left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. The sign inside an exponent such as 5e-1 is not an
  // operator, and sqr builds the same node as sqrt.
  const Case cases[] = {
      {"x*x", "Mul(x,x)"},
      {"-x", "Dif(0,x)"},
      {"(-x)", "Dif(0,x)"},
      {"a-b+c", "Sum(Dif(a,b),c)"},
      {"a+b-c", "Sum(a,Dif(b,c))"},
      {"a/b/c", "Div(Div(a,b),c)"},
      {"a*b/c", "Mul(a,Div(b,c))"},
      {"a/b*c", "Mul(Div(a,b),c)"},
      {"a+-b", "Sum(a,Dif(0,b))"},
      {"x^(1/2)", "Pow(x,Div(1,2))"},
      {"x^2^3", "Pow(Pow(x,2),3)"},
      {"2^3^2", "Pow(Pow(2,3),2)"},
      {"a+b*c^2", "Sum(a,Mul(b,Pow(c,2)))"},
      {"+x", "x"},
      {"((x))", "x"},
      {"sqrt(x)", "Sqrt(x)"},
      {"sqr(x)", "Sqrt(x)"},
      {"exp(x)+1", "Sum(Exp(x),1)"},
      {"log(-x)", "Log(Dif(0,x))"},
      {"sin(x)*cos((y))", "Mul(Sin(x),Cos(y))"},
      {"0", "0"},
      {"2.5", "2.5"},
      {"1e3", "1000"},
      {"2.5E+2", "250"},
      {"5e-1-x", "Dif(0.5,x)"},
      {"x*1e+2", "Mul(x,100)"},
      {"y-(x*((x*x)-1))", "Dif(y,Mul(x,Dif(Mul(x,x),1)))"},
  };
  for (const Case& c : cases) {
    // A new holder for each case keeps cached nodes of earlier texts out of the tree under test.
    auto f = withVariables<TypeParam>("var:x,y,a,b,c;");
    EXPECT_EQ(f->shapeOf(c.text), c.shape) << c.text;
  }
}

TYPED_TEST(Parser, SharesEqualSubformulasOnly) {
  auto f = withVariables<TypeParam>("var:x,y;");
  Node<TypeParam>* xx = f->parse("x*x");
  EXPECT_NE(xx->m_left, xx->m_right);  // every variable occurrence is its own node
  Node<TypeParam>* ss = f->parse("sin(x)*sin(x)");
  // Fatal on failure, since the lines below rely on the shared sine. Its count of 2 comes from the
  // two operand slots of the product; the test's own count is on the product.
  ASSERT_EQ(ss->m_left, ss->m_right);
  EXPECT_EQ(ss->m_left->m_refCount, 2);
  // The companion of a sine is a constant of its own.
  Node<TypeParam>* companion = ss->m_left->m_right;
  EXPECT_TRUE(companion->isConstantNode());
  EXPECT_EQ(companion->m_refCount, 1);
  // Across formulas of one holder: the earlier x*x becomes a shared operand.
  Node<TypeParam>* sum = f->parse("(x*x)+y");
  EXPECT_EQ(sum->m_left, xx);
  EXPECT_EQ(xx->m_refCount, 2);  // the sum's and the test's own
  // -x is stored as 0-x and found again only under that text.
  Node<TypeParam>* minus = f->parse("-x");
  EXPECT_EQ(f->m_nodeCache.count("0-x"), 1u);
  EXPECT_EQ(f->m_nodeCache.count("-x"), 0u);
  EXPECT_EQ(f->formula, "0-x");
  Node<TypeParam>* again = f->parse("y*(0-x)");
  EXPECT_EQ(again->m_right, minus);
  // Variable nodes point into the storage at index*order.
  auto g = withVariables<TypeParam>("var:x,y,z;", 2);
  // Order 2 gives three entries per variable, so z, with index 2, starts at entry 6 of the 9.
  Node<TypeParam>* z = g->parse("z");
  auto* var = dynamic_cast<VarNode<TypeParam>*>(z);
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->m_coefficients, g->m_varCoefficients + 2 * 3);
  EXPECT_EQ(var->m_order, 3);
  EXPECT_EQ(var->m_variableIndex, 2);
  // Variables are tried before numbers.
  auto h = withVariables<TypeParam>("var:2,x;");
  EXPECT_EQ(h->shapeOf("2*x"), "Mul(2,x)");
  EXPECT_NE(dynamic_cast<VarNode<TypeParam>*>(h->roots.back()->m_left), nullptr);
  // The holders g and h still own nodes at this point, so the test can only ask that the count
  // falls when f goes, not that it reaches a fixed number.
  const long live = Node<TypeParam>::liveNodeCount();
  f.reset();
  EXPECT_LT(Node<TypeParam>::liveNodeCount(), live);
}

TYPED_TEST(Parser, ReportsErrorsAndFreesWhatItBuilt) {
  struct Case {
    const char* text;
    bool undefinedSymbol;  // runtime error that releases the variables
    const char* message;
  };
  // There are two kinds of failure. A missing operand, as after the star in 2*, or a stray bracket
  // leaves the variables usable. An unknown symbol also clears the definition. Text that is not
  // accepted as a number counts as an unknown symbol: 1e400 is too large for a double, and 0.0 and
  // 00 are refused although 0 is accepted.
  const Case cases[] = {
      {"", false, "basic_string::at"},
      {"x*-y", false, "basic_string::at"},
      {"2*", false, "basic_string::at"},
      {"()", false, "basic_string::at"},
      {"x^-2", false, "basic_string::at"},
      {"sin(x)*(y+)", false, "basic_string::at"},
      {"exp(x)+sin()", false, "basic_string::at"},
      {"sin(x)*y+(y*)", false, "basic_string::at"},  // a new node above the shared one
      {"x)", false, "Parse error in the formula x)"},
      {"sin(x))", false, "Parse error in the formula sin(x))"},
      {"(+x)", true, "undefined symbol '+x' in the formula: +x"},
      {"0.0", true, "undefined symbol '0.0' in the formula: 0.0"},
      {"00", true, "undefined symbol '00' in the formula: 00"},
      {"0x", true, "undefined symbol '0x' in the formula: 0x"},
      {"2x", true, "undefined symbol '2x' in the formula: 2x"},
      {"y+2x", true, "undefined symbol '2x' in the formula: y+2x"},
      {"1e", true, "undefined symbol '1e' in the formula: 1e"},
      {"1e+", true, "undefined symbol '1e' in the formula: 1e+"},
      {"inf", true, "undefined symbol 'inf' in the formula: inf"},
      {"nan*x", true, "undefined symbol 'nan' in the formula: nan*x"},
      {"1e400", true, "undefined symbol '1e400' in the formula: 1e400"},
      {"sinh(x)", true, "undefined symbol 'sinh(x)' in the formula: sinh(x)"},
      {"logistic(x)", true, "undefined symbol 'logistic(x)' in the formula: logistic(x)"},
      {"sin(x)(y)", true, "undefined symbol 'sin(x)(y)' in the formula: sin(x)(y)"},
      {"X", true, "undefined symbol 'X' in the formula: X"},
      {"-q", true, "undefined symbol 'q' in the formula: 0-q"},
      {"x y", true, "undefined symbol 'x y' in the formula: x y"},
      {"sin(x)*y+q", true, "undefined symbol 'q' in the formula: sin(x)*y+q"},
      {"sin(x)*exp(y-q)", true, "undefined symbol 'q' in the formula: sin(x)*exp(y-q)"},
  };
  const long before = Node<TypeParam>::liveNodeCount();
  for (const Case& c : cases) {
    auto f = withVariables<TypeParam>("var:x,y;");
    // An earlier formula whose nodes the failing one shares; its root is
    // held without a count, as a scalar function holds it.
    f->formula = "sin(x)";
    Node<TypeParam>* kept = nullptr;
    f->parseExpression(f->formula, kept);
    // Declared after f, so the sine is deleted before the holder whose storage its variable points
    // into.
    std::unique_ptr<Node<TypeParam>> keep(kept);
    const long withKept = Node<TypeParam>::liveNodeCount();

    f->formula = c.text;
    // Starting from a non-null pointer shows that the parser itself sets the slot to null on
    // failure.
    Node<TypeParam>* slot = kept;  // overwritten
    std::string message = "<no exception>";
    try {
      f->parseExpression(f->formula, slot);
    } catch (const std::out_of_range& e) {
      // std::out_of_range is a logic_error, so the next handler does not overlap with this one.
      // The marker text makes a case fail if an undefined symbol arrives by this route.
      message = c.undefinedSymbol ? "<out_of_range>" : e.what();
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
    EXPECT_EQ(slot, nullptr) << c.text;
    EXPECT_EQ(Node<TypeParam>::liveNodeCount(), withKept) << c.text;
    // A text such as sin(x)*(y+) can pick up the kept sine before it fails. Any count taken must
    // be given back without deleting the node, which the unique_ptr still owns.
    EXPECT_EQ(kept->m_refCount, 0) << c.text;
    if (c.undefinedSymbol) {
      EXPECT_EQ(f->m_varNames, nullptr);
      EXPECT_EQ(f->m_varCoefficients, nullptr);
      EXPECT_TRUE(f->m_nodeCache.empty());
      // The number of variables outlives the arrays, so it must not be used to index them after
      // this kind of error.
      EXPECT_EQ(f->m_numVars, 2);
    } else {
      // Only the entry of the earlier formula is left, and it still works.
      ASSERT_EQ(f->m_nodeCache.size(), 1u) << c.text;
      EXPECT_EQ(f->m_nodeCache.begin()->second, kept);
      // The count goes from 0 to 1 here, to 2 when the product takes the sine as an operand, and
      // back to 1 when the product is released. Without this extra count the release would bring
      // it to 0 while the unique_ptr still owns the node.
      ++kept->m_refCount;  // held with a count, as a map holds its roots
      EXPECT_EQ(f->parse("sin(x)*2")->m_left, kept);
      EXPECT_EQ(kept->m_refCount, 2);
      f->releaseRoots();
      EXPECT_EQ(kept->m_refCount, 1);
      --kept->m_refCount;
    }
  }
  EXPECT_EQ(Node<TypeParam>::liveNodeCount(), before);
}

std::string repeated(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}
// x+x+...+x with n terms: the leftmost x is n levels deep.
std::string sumOf(int n) { return "x" + repeated("+x", n - 1); }
// n nested calls of sin around x: x is n + 1 levels deep.
std::string nestedSin(int n) { return repeated("sin(", n) + "x" + repeated(")", n); }
// For n = 2 this is ((x)), whose tree is just x, so it tests the limit on brackets apart from the
// depth of the tree.
std::string bracketed(int n) { return repeated("(", n) + "x" + repeated(")", n); }

// Up to 256 levels (operators and calls on the way to a leaf, and brackets
// inside each other) are parsed; deeper text, however long, is refused
// with the limit named, nothing of it kept.
TYPED_TEST(Parser, RefusesTextNestedDeeperThanTheLimit) {
  using T = TypeParam;
  const std::string tooDeep = "formula nested deeper than 256 levels";
  struct Case {
    std::string text;
    bool accepted;
  };
  // The leaf counts as a level below operators and calls: sumOf(256) has 255 sums above its
  // leftmost x, and nestedSin(255) has 255 calls. Brackets are counted by themselves, so 256 of
  // them pass.
  const Case cases[] = {
      {sumOf(256), true},      {sumOf(257), false},      {sumOf(5000), false},
      {sumOf(20000), false},   {nestedSin(255), true},   {nestedSin(256), false},
      {nestedSin(1000), false}, {bracketed(256), true},  {bracketed(257), false},
      {"y*" + bracketed(257), false},
  };
  const long before = Node<T>::liveNodeCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + "... " + std::to_string(c.text.size()));
    auto f = withVariables<T>("var:x,y;");
    // Puts entries into the cache first, so that a refusal can be seen to remove its own entries
    // and no others.
    f->parse("x*y");
    const std::size_t entries = f->m_nodeCache.size();
    const long withEarlier = Node<T>::liveNodeCount();
    f->formula = c.text;
    Node<T>* slot = nullptr;
    try {
      f->parseExpression(f->formula, slot);
      ++slot->m_refCount;
      f->roots.push_back(slot);
      EXPECT_TRUE(c.accepted);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.accepted);
      EXPECT_EQ(e.what(), tooDeep);
      EXPECT_EQ(slot, nullptr);
      EXPECT_EQ(Node<T>::liveNodeCount(), withEarlier);
      EXPECT_EQ(f->m_nodeCache.size(), entries);
    }
  }
  EXPECT_EQ(Node<T>::liveNodeCount(), before);

  // At the limit the trees compute: 256 x's at x = 1 sum to 256.
  auto f = withVariables<T>("var:x;");
  Node<T>* sum = f->parse(sumOf(256));
  // With order 0 the only entry of x is its value. Sums of ones up to 256 are exact in double, so
  // both interval ends can be compared for equality.
  f->m_varCoefficients[0] = T(1.0);
  const T value = sum->coefficient(0);
  // The branch must be chosen at compile time, because a double has no left() or right().
  if constexpr (std::is_floating_point_v<T>) {
    EXPECT_EQ(value, 256.0);
  } else {
    EXPECT_EQ(value.left(), 256.0);
    EXPECT_EQ(value.right(), 256.0);
  }
}

TEST(ParserConstants, IntervalsEncloseTheDecimalValue) {
  struct Case {
    const char* text;
    const char* exact;  // as a GMP rational
  };
  const Case cases[] = {{"0.1", "1/10"}, {"1e-3", "1/1000"}, {"0.015625", "1/64"},
                        {"3.3", "33/10"}, {"2.5", "5/2"}};
  for (const Case& c : cases) {
    // Interval code may leave the processor rounding upward.
    rigo::rounding::DoubleRounding::setUpward();
    auto f = withVariables<Interval>("var:x;");
    Node<Interval>* n = f->parse(c.text);
    rigo::rounding::DoubleRounding::setNearest();
    ASSERT_TRUE(n->isConstantNode());
    const Interval v = n->m_coefficients[0];
    // A rational holds both the decimal value and each double exactly, so these comparisons add no
    // rounding of their own.
    const mpq_class q(c.exact);
    EXPECT_LE(mpq_class(v.left()), q) << c.text;
    EXPECT_GE(mpq_class(v.right()), q) << c.text;
    // A value no double can hold, such as 1/10, must lie between two neighbouring doubles. 5/2 and
    // 1/64 are exact and skip this check.
    if (mpq_class(v.left()) != q) {
      EXPECT_EQ(std::nextafter(v.left(), INFINITY), v.right()) << c.text;
    }
  }
  rigo::rounding::DoubleRounding::setUpward();
  auto d = withVariables<double>("var:x;");
  Node<double>* n = d->parse("0.1");
  rigo::rounding::DoubleRounding::setNearest();
  EXPECT_EQ(n->m_coefficients[0], 0.1);
}

TEST(BasicFunction, VariablesAndStorage) {
  auto f = withVariables<double>("var:x, y, z;fun:x;");
  EXPECT_EQ(f->m_numVars, 3);
  EXPECT_EQ(f->m_order, 1);
  EXPECT_EQ(f->m_storageSize, 3);
  // The blanks after the commas are not part of the names, and the text after the first semicolon
  // is not read as variables.
  EXPECT_EQ(f->variablesHeader(), "var:x,y,z;");
  const double* before = f->m_varCoefficients;
  // Names that match no variable are ignored without an error, and case matters: Y does not set y.
  f->assignParameter("c", 7.0);
  f->assignParameter("Y", 7.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f->m_varCoefficients[i], 0.0);
  EXPECT_EQ(f->m_varCoefficients, before);
  f->assignParameter("y", 7.0);
  EXPECT_EQ(f->m_varCoefficients[1], 7.0);

  // The first of two equal names is the one set.
  auto dup = withVariables<double>("var:a,a;", 1);
  // Order 1 gives two entries per variable, so the second a has its value at entry 2.
  dup->assignParameter("a", 2.0);
  EXPECT_EQ(dup->m_varCoefficients[0], 2.0);
  EXPECT_EQ(dup->m_varCoefficients[2], 0.0);

  TestFunction<double> d;
  d.initDefault();
  EXPECT_EQ(d.m_numVars, 1);
  EXPECT_EQ(d.m_order, 1);
  EXPECT_EQ(d.m_storageSize, 1);
  EXPECT_EQ(d.m_varNames[0], "");
  EXPECT_EQ(d.m_varCoefficients[0], 0.0);
  EXPECT_EQ(d.variablesHeader(), "var:;");

  try {
    d.readVariables("fun:x;", 0);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Connot find 'var:' in fun:x;");
  }
  // The failed read leaves the default definition in place.
  EXPECT_EQ(d.m_numVars, 1);
}

TEST(BasicFunction, SetOrderKeepsTheValues) {
  auto f = withVariables<double>("var:a,b;");
  f->assignParameter("a", 3.0);
  f->assignParameter("b", 5.0);
  f->setOrder(3);
  EXPECT_EQ(f->m_order, 4);
  EXPECT_EQ(f->m_storageSize, 8);
  // Order 3 gives four entries per variable, so the value of b moves from entry 1 to entry 4 and
  // the new higher entries are zero.
  const double expected[] = {3, 0, 0, 0, 5, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f->m_varCoefficients[i], expected[i]) << i;
  // A mark in a higher entry would be lost if the next call cleared or rebuilt the storage.
  f->m_varCoefficients[1] = 9.0;
  const double* storage = f->m_varCoefficients;
  f->setOrder(3);  // same order: nothing changes
  EXPECT_EQ(f->m_varCoefficients, storage);
  EXPECT_EQ(f->m_varCoefficients[1], 9.0);
  try {
    f->setOrder(-1);
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "BasicFunction error: invalid argument -1 in method setOrder");
  }
  EXPECT_EQ(f->m_varCoefficients, storage);
  EXPECT_EQ(f->m_order, 4);
  // Lowering the order packs the values together again and drops the higher entries, including the
  // 9.
  f->setOrder(0);
  EXPECT_EQ(f->m_storageSize, 2);
  EXPECT_EQ(f->m_varCoefficients[0], 3.0);
  EXPECT_EQ(f->m_varCoefficients[1], 5.0);
}

TEST(BasicFunction, CopyAndClear) {
  auto f = withVariables<double>("var:x,y;", 1);
  f->assignParameter("y", 4.0);
  // Fills the cache of f, so that the empty cache of g below shows that nodes are not copied;
  // those nodes point into f's storage.
  f->parse("x*y");
  TestFunction<double> g;
  g.copyVariables(*f);
  EXPECT_EQ(g.m_numVars, 2);
  EXPECT_EQ(g.m_order, 2);
  EXPECT_EQ(g.m_storageSize, 4);
  EXPECT_EQ(g.variablesHeader(), "var:x,y;");
  EXPECT_EQ(g.m_varCoefficients[2], 4.0);
  EXPECT_NE(g.m_varCoefficients, f->m_varCoefficients);
  EXPECT_TRUE(g.m_nodeCache.empty());
  g.assignParameter("y", 1.0);
  EXPECT_EQ(f->m_varCoefficients[2], 4.0);

  TestFunction<double> h(g);  // a copy owns its own arrays
  EXPECT_NE(h.m_varNames, g.m_varNames);
  EXPECT_EQ(h.m_varCoefficients[2], 1.0);

  f->clearDefinition();
  EXPECT_EQ(f->m_varNames, nullptr);
  EXPECT_EQ(f->m_varCoefficients, nullptr);
  EXPECT_TRUE(f->m_nodeCache.empty());
  // Clearing frees the arrays but leaves the three sizes as they were, so a null pointer, not a
  // zero size, marks a cleared definition.
  EXPECT_EQ(f->m_numVars, 2);
  EXPECT_EQ(f->m_order, 2);
  EXPECT_EQ(f->m_storageSize, 4);
  // Redefining after the clear.
  f->readVariables("var:u;", 0);
  EXPECT_EQ(f->shapeOf("u+1"), "Sum(u,1)");
}

}  // namespace
