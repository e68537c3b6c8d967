// Test-only printer of the shape of a parsed expression tree:
// Sum(Dif(x,y),2), constants by value ("[lo,hi]" for a non-point interval),
// variables by name. Sine and cosine show their argument only.
#pragma once

#include <charconv>
#include <string>
#include <type_traits>

#include "formulas/basic_function.h"
#include "formulas/nodes.h"

namespace shape {

// std::to_chars without a precision writes the shortest digits that read back as the same double,
// so 2.0 prints as "2" and 0.1 as "0.1". That fits easily in 64 characters, and as no terminating
// zero is written, r.ptr marks the end of the text.
inline std::string number(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <typename T>
std::string value(const T& v) {
  if constexpr (std::is_floating_point_v<T>) {
    return number(v);
  } else {
    // A point interval prints like a double, so one expected string can serve both scalar types.
    if (v.left() == v.right()) return number(v.left());
    return "[" + number(v.left()) + "," + number(v.right()) + "]";
  }
}

// Walks the tree depth first through m_left and m_right. The function f must be the one that n
// belongs to, because variable nodes hold only an index into its m_varNames. A missing child
// prints as "null" and a node of a kind not tested here as "?".
template <typename T>
std::string of(const rigo::map::Node<T>* n, const rigo::map::BasicFunction<T>& f) {
  using namespace rigo::map;
  if (!n) return "null";
  auto two = [&](const char* kind) {
    return std::string(kind) + "(" + of(n->m_left, f) + "," + of(n->m_right, f) + ")";
  };
  auto one = [&](const char* kind) { return std::string(kind) + "(" + of(n->m_left, f) + ")"; };
  if (auto v = dynamic_cast<const VarNode<T>*>(n)) return f.m_varNames[v->m_variableIndex];
  if (dynamic_cast<const ConsNode<T>*>(n)) return value(n->m_coefficients[0]);
  if (dynamic_cast<const SumNode<T>*>(n)) return two("Sum");
  if (dynamic_cast<const DifNode<T>*>(n)) return two("Dif");
  if (dynamic_cast<const MulNode<T>*>(n)) return two("Mul");
  if (dynamic_cast<const DivNode<T>*>(n)) return two("Div");
  if (dynamic_cast<const PowNode<T>*>(n)) return two("Pow");
  if (dynamic_cast<const SqrtNode<T>*>(n)) return one("Sqrt");
  if (dynamic_cast<const ExpNode<T>*>(n)) return one("Exp");
  if (dynamic_cast<const LogNode<T>*>(n)) return one("Log");
  if (dynamic_cast<const SinNode<T>*>(n)) return one("Sin");
  if (dynamic_cast<const CosNode<T>*>(n)) return one("Cos");
  return "?";
}

}  // namespace shape
