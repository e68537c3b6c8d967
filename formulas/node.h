// The abstract node of a shared, reference-counted expression tree. Every
// node stores the Taylor coefficients of its subexpression along the current
// expansion (coefficient k = k-th derivative / k!) and computes them lazily,
// one index at a time, from its children's coefficients.
#pragma once

#include <stdexcept>

namespace rigo::map {

template <typename T>
class Node {
 public:
  // Public: the parser, the holders of derivative trees and the integrators
  // raise counts and write coefficient arrays directly.
  int m_lastComputed;  // highest index computed in this pass; -1 when none
  int m_order;         // number of stored coefficients
  int m_refCount;      // references held by parents and other holders
  Node* m_left;        // first operand (argument, base); null in leaves
  Node* m_right;       // second operand (exponent, companion); may be null
  T* m_coefficients;   // m_order entries; owned except in variable nodes

  // Sets the fields only: no allocation, no child's count touched (the node
  // kinds do both).
  Node(int order, Node* left, Node* right)
      : m_lastComputed(-1), m_order(order), m_refCount(0), m_left(left),
        m_right(right), m_coefficients(nullptr) {
    ++s_liveNodes;
  }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Computes if needed and returns the stored k-th coefficient,
  // 0 <= k < m_order (the callers keep k in range).
  virtual T& coefficient(int k) = 0;
  // Resizes the node and its subtree to count coefficients; storage is the
  // owning function's variable storage, which variable nodes point into.
  virtual void setOrder(int count, T* storage) = 0;
  virtual bool isConstantNode() const { return false; }
  virtual ~Node() { --s_liveNodes; }

  // Computes coefficients 0..n-1; n = m_order is refused like any larger n.
  void computeDerivatives(int n) {
    if (n >= m_order)
      throw std::runtime_error("Node::computeDerivatives - required m_order to large");
    for (int i = 0; i < n; ++i) coefficient(i);
  }

  // Starts a new expansion below this node. Stops at nodes already reset,
  // without looking below them.
  void invalidate() {
    if (m_lastComputed == -1) return;
    m_lastComputed = -1;
    if (m_left) m_left->invalidate();
    if (m_right) m_right->invalidate();
  }

  T* coefficientsBegin() { return m_coefficients; }
  const T* coefficientsBegin() const { return m_coefficients; }
  T* coefficientsEnd() { return m_coefficients + m_order; }
  const T* coefficientsEnd() const { return m_coefficients + m_order; }
  T& storedCoefficient(int k) { return m_coefficients[k]; }
  const T& storedCoefficient(int k) const { return m_coefficients[k]; }
  int numCoefficients() const { return m_order; }

  // Nodes alive of this scalar type: lets tests prove that trees are freed
  // completely and that no node is deleted while still referenced.
  static long liveNodeCount() { return s_liveNodes; }

 protected:
  // A new array of count zero coefficients.
  static T* zeroedArray(int count) {
    T* a = new T[count];
    for (int i = 0; i < count; ++i) a[i] = T(0.0);
    return a;
  }

  // The evaluation frame of the computing kinds: memo first, then the
  // index is marked before the children are asked (recompute() requests
  // them and returns the k-th coefficient). If the recurrence throws, the
  // node and its subtree are reset and the mark is taken back, so that a
  // retry computes (and fails) again and a later invalidate() still reaches
  // every child computed in the failed request.
  template <typename Recurrence>
  T& evaluate(int k, Recurrence&& recompute) {
    if (k <= m_lastComputed) return m_coefficients[k];
    const int previous = m_lastComputed;
    m_lastComputed = k;
    try {
      m_coefficients[k] = recompute();
    } catch (...) {
      invalidate();
      m_lastComputed = previous;
      throw;
    }
    return m_coefficients[k];
  }

 private:
  static inline long s_liveNodes = 0;
};

}  // namespace rigo::map
