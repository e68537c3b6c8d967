// Nodes of the four arithmetic operations and of multiplication and division
// by a constant node, and the operators that join two trees into a product
// or a sum. u is the series of m_left, v that of m_right, c the node's own.
#pragma once

#include <stdexcept>

#include "formulas/node.h"
#include "formulas/operation_node.h"
#include "formulas/node_scalar.h"

namespace rigo::map {

// c_k = u_k + v_k
template <typename T>
class SumNode : public OperationNode<T> {
 public:
  SumNode(Node<T>* left, Node<T>* right, int order)
      : OperationNode<T>(left, right, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      this->m_left->coefficient(k);
      this->m_right->coefficient(k);
      return recurrence(this->m_left->m_coefficients, this->m_right->m_coefficients, k);
    });
  }
  // c_k from the operands' series u and v, whose entry k is current.
  static T recurrence(const T* u, const T* v, int k) { return T(u[k] + v[k]); }
};

// c_k = u_k - v_k
template <typename T>
class DifNode : public OperationNode<T> {
 public:
  DifNode(Node<T>* left, Node<T>* right, int order)
      : OperationNode<T>(left, right, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      this->m_left->coefficient(k);
      this->m_right->coefficient(k);
      return recurrence(this->m_left->m_coefficients, this->m_right->m_coefficients, k);
    });
  }
  static T recurrence(const T* u, const T* v, int k) { return T(u[k] - v[k]); }
};

// Cauchy product: c_k = sum_{i=0..k} u_i v_(k-i). Over intervals a term
// with a factor that is exactly [0, 0] is the product [0, 0], whatever the
// other factor, and is skipped (the higher coefficients of constants and
// of most derivatives are such zeros); over doubles 0 * inf must still
// give NaN.
template <typename T>
class MulNode : public OperationNode<T> {
 public:
  MulNode(Node<T>* left, Node<T>* right, int order)
      : OperationNode<T>(left, right, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      this->m_left->coefficient(k);
      this->m_right->coefficient(k);
      return recurrence(this->m_left->m_coefficients, this->m_right->m_coefficients, k);
    });
  }
  static T recurrence(const T* u, const T* v, int k) {
    T sum = scalar::fromInt<T>(0);
    for (int i = 0; i <= k; ++i) {
      if constexpr (!scalar::isDouble<T>) {
        if (scalar::isZero(u[i]) || scalar::isZero(v[k - i])) continue;
      }
      sum = sum + u[i] * v[k - i];
    }
    return sum;
  }
};

// c_k = (u_k - sum_{i<k} c_i v_(k-i)) / v_0. A divisor that is exactly zero
// is refused here; for intervals one that merely contains zero is refused by
// the interval division.
template <typename T>
class DivNode : public OperationNode<T> {
 public:
  DivNode(Node<T>* left, Node<T>* right, int order)
      : OperationNode<T>(left, right, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      const T& uk = this->m_left->coefficient(k);
      this->m_right->coefficient(k);
      const T* v = this->m_right->m_coefficients;
      if (scalar::isZero(v[0])) throw std::runtime_error("function error: division by zero");
      const T* c = this->m_coefficients;
      T sum = scalar::fromInt<T>(0);
      for (int i = 0; i < k; ++i) sum = sum + c[i] * v[k - i];
      return T((uk - sum) / v[0]);
    });
  }
};

// c_k = a v_k with a the stored coefficient 0 of the constant m_left, which
// is never requested.
template <typename T>
class MulConsNode : public OperationNode<T> {
 public:
  MulConsNode(Node<T>* left, Node<T>* right, int order)
      : OperationNode<T>(left, right, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      const T& vk = this->m_right->coefficient(k);
      return T(this->m_left->m_coefficients[0] * vk);
    });
  }
};

// c_k = u_k / a with a the stored coefficient 0 of the constant m_right,
// which is never requested.
template <typename T>
class DivConsNode : public OperationNode<T> {
 public:
  DivConsNode(Node<T>* left, Node<T>* right, int order)
      : OperationNode<T>(left, right, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      const T& uk = this->m_left->coefficient(k);
      return T(uk / this->m_right->m_coefficients[0]);
    });
  }
};

// A new product (sum) node of two trees of the same order; the new node's
// count is 0 and each operand has gained one count.
template <typename T>
Node<T>* operator*(Node<T>& left, Node<T>& right) {
  if (left.m_order != right.m_order)
    throw std::runtime_error("operator*(Node&, Node&) - incompatible dimensions");
  return new MulNode<T>(&left, &right, left.m_order);
}

template <typename T>
Node<T>* operator+(Node<T>& left, Node<T>& right) {
  if (left.m_order != right.m_order)
    throw std::runtime_error("operator+(Node&, Node&) - incompatible dimensions");
  return new SumNode<T>(&left, &right, left.m_order);
}

}  // namespace rigo::map

// Also reachable from the global namespace; argument-dependent lookup finds
// them in rigo::map from anywhere else.
using rigo::map::operator*;
using rigo::map::operator+;
