// A constant leaf: coefficient 0 holds the value, the others are 0 unless a
// holder writes a series into the array (integrator inputs, the companion
// series of sine and cosine nodes).
#pragma once

#include "formulas/node.h"

namespace rigo::map {

template <typename T>
class ConsNode : public Node<T> {
 public:
  ConsNode(const T& value, int order) : Node<T>(order, nullptr, nullptr) {
    this->m_coefficients = Node<T>::zeroedArray(order);
    if (order > 0) this->m_coefficients[0] = value;
  }
  ~ConsNode() override { delete[] this->m_coefficients; }

  // Nothing to compute: the memo stays at -1.
  T& coefficient(int k) override { return this->m_coefficients[k]; }

  // Keeps the value at index 0; whatever was written above it is gone.
  void setOrder(int count, T* /*storage*/) override {
    if (count == this->m_order) return;
    T* fresh = Node<T>::zeroedArray(count);
    if (count > 0 && this->m_order > 0) fresh[0] = this->m_coefficients[0];
    delete[] this->m_coefficients;
    this->m_coefficients = fresh;
    this->m_order = count;
  }

  bool isConstantNode() const override { return true; }
};

}  // namespace rigo::map
