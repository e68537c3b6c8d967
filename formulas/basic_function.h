// The variables of a function, their Taylor-coefficient storage, the table
// of parsed subformulas and the formula parser, shared by scalar functions
// and maps with higher derivatives.
#pragma once

#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "formulas/decimal_literal.h"
#include "formulas/derivative_text.h"
#include "formulas/formula_text.h"
#include "formulas/nodes.h"

namespace rigo::map {

template <typename T>
class BasicFunction {
 public:
  // Public: the holders and the integrators read the counts and write the
  // storage directly.
  std::string* m_varNames = nullptr;  // m_numVars names, "var:" order
  // Coefficient k of variable i at i*m_order + k; coefficient 0 is its value.
  T* m_varCoefficients = nullptr;
  int m_numVars = 0;
  int m_order = 0;  // coefficients kept per variable
  int m_storageSize = 0;
  // Normalised subformula text -> its node. Plain pointers: the nodes
  // belong to the holder's trees.
  std::map<std::string, Node<T>*> m_nodeCache;

  BasicFunction() = default;
  // Copies names and storage, never the table of subformulas.
  BasicFunction(const BasicFunction& other) { copyVariables(other); }
  BasicFunction& operator=(const BasicFunction& other) {
    if (this != &other) {
      clearDefinition();
      copyVariables(other);
    }
    return *this;
  }
  // Frees names and storage; the nodes belong to the holder.
  virtual ~BasicFunction() { clearDefinition(); }

  // The formula being parsed, quoted by the undefined-symbol error.
  virtual const std::string& currentFormula() const = 0;

  // One variable with the empty name and one zero coefficient.
  void initDefault() {
    replaceVariables(new std::string[1], 1, 1);
  }

  // Variables from the "var:" section of text, each with order + 1 zero
  // coefficients.
  void readVariables(const std::string& text, int order) {
    int count = 0;
    std::string* names = splitSection("var:", text, count);
    replaceVariables(names, count, order + 1);
  }

  // Names, counts and coefficients of other; the table is not copied.
  void copyVariables(const BasicFunction& other) {
    std::string* names = new std::string[other.m_numVars];
    T* storage = nullptr;
    try {
      storage = new T[other.m_storageSize];
    } catch (...) {
      delete[] names;
      throw;
    }
    for (int i = 0; i < other.m_numVars; ++i) names[i] = other.m_varNames[i];
    for (int i = 0; i < other.m_storageSize; ++i) storage[i] = other.m_varCoefficients[i];
    releaseArrays();
    m_varNames = names;
    m_varCoefficients = storage;
    m_numVars = other.m_numVars;
    m_order = other.m_order;
    m_storageSize = other.m_storageSize;
  }

  // Frees names and storage and empties the table without deleting any
  // node; the counts keep their values.
  void clearDefinition() {
    releaseArrays();
    m_nodeCache.clear();
  }

  // Sets the value of the first variable named name; other names are
  // ignored.
  void assignParameter(const std::string& name, const T& value) {
    for (int i = 0; i < m_numVars; ++i) {
      if (m_varNames[i] == name) {
        m_varCoefficients[i * m_order] = value;
        return;
      }
    }
  }

  // order + 1 coefficients per variable; the values are kept, the higher
  // coefficients are not. The trees must then be given the new storage
  // (Node::setOrder).
  void setOrder(int order) {
    if (m_order == order + 1) return;
    if (order < 0) {
      throw std::out_of_range("BasicFunction error: invalid argument " +
                              std::to_string(order) + " in method setOrder");
    }
    const int count = order + 1;
    T* storage = zeroedStorage(count * m_numVars);
    for (int i = 0; i < m_numVars; ++i) storage[i * count] = m_varCoefficients[i * m_order];
    delete[] m_varCoefficients;
    m_varCoefficients = storage;
    m_storageSize = count * m_numVars;
    m_order = count;
  }

  // "var:x,y,z;" for the names x, y, z.
  std::string variablesHeader() const {
    std::string h = "var:";
    for (int i = 0; i < m_numVars; ++i) {
      if (i > 0) h += ',';
      h += m_varNames[i];
    }
    return h + ";";
  }

  // Parses text (normalised in place: outer brackets stripped, a leading
  // '+' dropped, a leading '-' read as 0-) and stores the root in slot.
  // Equal operator and function subformulas become one shared node through
  // the table. Text nested deeper than maxFormulaDepth is refused. On an
  // error slot is null and every node made by this call is freed (the table
  // forgets them); an undefined symbol also releases the names, the storage
  // and the table.
  void parseExpression(std::string& text, Node<T>*& slot) {
    slot = nullptr;
    checkBracketDepth(text);
    ParseScope scope;
    Node<T>* root = nullptr;
    try {
      root = parse(text, scope, 1);
    } catch (...) {
      discard(scope);
      throw;
    }
    unpin(scope);
    slot = root;
  }

  // Symbolic differentiation of formula text (see DerivativeText).
  std::string differentiate(std::string& text, int i) const {
    return DerivativeText(m_varNames, m_numVars).differentiate(text, i);
  }
  bool dependsOn(std::string& text, int i) const {
    return DerivativeText(m_varNames, m_numVars).dependsOn(text, i);
  }
  bool isVariable(std::string& text, int i) const {
    return DerivativeText(m_varNames, m_numVars).isVariable(text, i);
  }

 private:
  // What one parseExpression call changed, so that an error can undo it:
  // the nodes it made, and the older nodes it reused from the table, each
  // of which holds one extra count (a pin) until the call ends. The pin
  // keeps an older node alive while the new nodes above it are freed, even
  // a root whose holder keeps it without a count.
  struct ParseScope {
    std::unordered_set<Node<T>*> created;
    std::vector<Node<T>*> pinned;
  };

  static T* zeroedStorage(int count) {
    T* storage = new T[count];
    for (int i = 0; i < count; ++i) storage[i] = T(0.0);
    return storage;
  }

  void releaseArrays() {
    delete[] m_varNames;
    delete[] m_varCoefficients;
    m_varNames = nullptr;
    m_varCoefficients = nullptr;
  }

  void replaceVariables(std::string* names, int count, int order) {
    T* storage = nullptr;
    try {
      storage = zeroedStorage(count * order);
    } catch (...) {
      delete[] names;
      throw;
    }
    releaseArrays();
    m_varNames = names;
    m_varCoefficients = storage;
    m_numVars = count;
    m_order = order;
    m_storageSize = count * order;
  }

  Node<T>* share(Node<T>* node, ParseScope& scope) {
    if (!scope.created.count(node)) {
      ++node->m_refCount;
      scope.pinned.push_back(node);
    }
    return node;
  }

  Node<T>* made(Node<T>* node, ParseScope& scope) {
    scope.created.insert(node);
    return node;
  }

  void unpin(ParseScope& scope) {
    for (Node<T>* node : scope.pinned) --node->m_refCount;
    scope.pinned.clear();
  }

  // Frees the nodes of a failed call. Every new node is referenced only by
  // new nodes, so deleting those that nobody references frees them all.
  void discard(ParseScope& scope) {
    for (auto it = m_nodeCache.begin(); it != m_nodeCache.end();) {
      it = scope.created.count(it->second) ? m_nodeCache.erase(it) : std::next(it);
    }
    std::vector<Node<T>*> unreferenced;
    for (Node<T>* node : scope.created) {
      if (node->m_refCount == 0) unreferenced.push_back(node);
    }
    for (Node<T>* node : unreferenced) delete node;
    unpin(scope);
  }

  // depth: the level of s in the tree, 1 for the whole formula.
  Node<T>* parse(std::string& s, ParseScope& scope, int depth) {
    if (depth > maxFormulaDepth) throw formulaTooDeep();
    if (s.empty()) throw std::out_of_range("basic_string::at");
    if (s[0] == '+') s.erase(0, 1);
    stripOuterBrackets(s);
    auto hit = m_nodeCache.find(s);
    if (hit != m_nodeCache.end()) return share(hit->second, scope);
    if (s[0] == '-') s.insert(0, "0");  // the only unary minus

    for (char op : {'+', '-', '*', '/', '^'}) {
      const std::size_t p = findTopLevelOperator(s, op);
      if (p == 0) continue;
      std::string left = s.substr(0, p);
      std::string right = s.substr(p + 1);
      Node<T>* l = parse(left, scope, depth + 1);
      Node<T>* r = parse(right, scope, depth + 1);
      Node<T>* node = made(makeOperator(op, l, r), scope);
      m_nodeCache[s] = node;
      return node;
    }

    std::size_t argument = 0;
    const FunctionCall call = findFunctionCall(s, argument);
    if (call != FunctionCall::None) {
      std::string inner = s.substr(argument);
      Node<T>* a = parse(inner, scope, depth + 1);
      Node<T>* node = made(makeCall(call, a, scope), scope);
      m_nodeCache[s] = node;
      return node;
    }

    for (int i = 0; i < m_numVars; ++i) {
      if (m_varNames[i] == s) {
        return made(new VarNode<T>(m_varCoefficients + i * m_order, m_order, i), scope);
      }
    }

    T value;
    if (readConstant(s, value)) return made(new ConsNode<T>(value, m_order), scope);

    clearDefinition();
    throw std::runtime_error("undefined symbol '" + s + "' in the formula: " + currentFormula());
  }

  Node<T>* makeOperator(char op, Node<T>* l, Node<T>* r) const {
    switch (op) {
      case '+': return new SumNode<T>(l, r, m_order);
      case '-': return new DifNode<T>(l, r, m_order);
      case '*': return new MulNode<T>(l, r, m_order);
      case '/': return new DivNode<T>(l, r, m_order);
      default: return new PowNode<T>(l, r, m_order);
    }
  }

  Node<T>* makeCall(FunctionCall call, Node<T>* a, ParseScope& scope) {
    switch (call) {
      case FunctionCall::Sqrt: return new SqrtNode<T>(a, m_order);
      case FunctionCall::Exp: return new ExpNode<T>(a, m_order);
      case FunctionCall::Log: return new LogNode<T>(a, m_order);
      default: break;
    }
    // Sine and cosine keep the series of their partner function in a
    // companion constant of their own.
    Node<T>* companion = made(new ConsNode<T>(T(1.0), m_order), scope);
    if (call == FunctionCall::Sin) return new SinNode<T>(a, companion, m_order);
    return new CosNode<T>(a, companion, m_order);
  }

  // A number literal taken whole; 0 only as the text "0". For intervals the
  // literal is enclosed between its downward and upward conversions.
  static bool readConstant(const std::string& s, T& value) {
    DecimalLiteral literal;
    if (!DecimalLiteral::parse(s, false, literal)) return false;
    if (literal.isZero() && s != "0") return false;
    if constexpr (std::is_floating_point_v<T>) {
      return nearestDouble(s, value);
    } else {
      double lower, upper;
      if (!enclosingDoubles(s, lower, upper)) return false;
      value = T(lower, upper);
      return true;
    }
  }
};

}  // namespace rigo::map
