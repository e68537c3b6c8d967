// Nodes of exp, log, sin and cos by the recurrences of automatic
// differentiation. u is the argument's series (m_left), c the node's own.
// Sine and cosine need each other's series: each keeps the other one in the
// array of a private constant companion (m_right), a ConsNode of its own
// (built directly, never shared, never requested) into which the node writes.
#pragma once

#include <cmath>

#include "formulas/node.h"
#include "formulas/operation_node.h"
#include "formulas/node_scalar.h"

namespace rigo::map {

namespace detail {
// sum_{i=0..k-1} ((k-i) a_i) u_(k-i), accumulated from 0 in increasing i.
template <typename T>
T weightedSum(int k, const T* a, const T* u) {
  T sum = scalar::fromInt<T>(0);
  for (int i = 0; i < k; ++i) sum = sum + (scalar::fromInt<T>(k - i) * a[i]) * u[k - i];
  return sum;
}
}  // namespace detail

// c_0 = exp(u_0); c_k = (sum_{i<k} (k-i) c_i u_(k-i)) / k
template <typename T>
class ExpNode : public OperationNode<T> {
 public:
  ExpNode(Node<T>* argument, int order)
      : OperationNode<T>(argument, nullptr, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      using std::exp;
      const T& uk = this->m_left->coefficient(k);
      if (k == 0) return T(exp(uk));
      const T sum = detail::weightedSum(k, this->m_coefficients, this->m_left->m_coefficients);
      return T(sum / scalar::fromInt<T>(k));
    });
  }
};

// c_0 = log(u_0); c_k = (u_k - s/k) / u_0, s = sum_{i=1..k-1} (k-i) u_i c_(k-i)
template <typename T>
class LogNode : public OperationNode<T> {
 public:
  LogNode(Node<T>* argument, int order)
      : OperationNode<T>(argument, nullptr, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      using std::log;
      const T& uk = this->m_left->coefficient(k);
      if (k == 0) return T(log(uk));
      const T* u = this->m_left->m_coefficients;
      const T* c = this->m_coefficients;
      T sum = scalar::fromInt<T>(0);
      for (int i = 1; i < k; ++i) sum = sum + (scalar::fromInt<T>(k - i) * u[i]) * c[k - i];
      return T((uk - sum / scalar::fromInt<T>(k)) / u[0]);
    });
  }
};

// Sine series in c, cosine series in the companion's array q.
template <typename T>
class SinNode : public OperationNode<T> {
 public:
  SinNode(Node<T>* argument, Node<T>* companion, int order)
      : OperationNode<T>(argument, companion, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      using std::cos;
      using std::sin;
      const T& uk = this->m_left->coefficient(k);
      T* q = this->m_right->m_coefficients;
      if (k == 0) {
        q[0] = cos(uk);
        return T(sin(uk));
      }
      const T* u = this->m_left->m_coefficients;
      const T kk = scalar::fromInt<T>(k);
      q[k] = T(-detail::weightedSum(k, this->m_coefficients, u)) / kk;
      return T(detail::weightedSum(k, static_cast<const T*>(q), u) / kk);
    });
  }
};

// Cosine series in c, sine series in the companion's array q.
template <typename T>
class CosNode : public OperationNode<T> {
 public:
  CosNode(Node<T>* argument, Node<T>* companion, int order)
      : OperationNode<T>(argument, companion, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      using std::cos;
      using std::sin;
      const T& uk = this->m_left->coefficient(k);
      T* q = this->m_right->m_coefficients;
      if (k == 0) {
        q[0] = sin(uk);
        return T(cos(uk));
      }
      const T* u = this->m_left->m_coefficients;
      const T kk = scalar::fromInt<T>(k);
      q[k] = detail::weightedSum(k, this->m_coefficients, u) / kk;
      return T(T(-detail::weightedSum(k, static_cast<const T*>(q), u)) / kk);
    });
  }
};

}  // namespace rigo::map
