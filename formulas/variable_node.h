// A variable leaf: its coefficients are m_order consecutive entries of the
// owning function's variable storage, which the function writes before it
// requests the same index of the tree.
#pragma once

#include <cstddef>

#include "formulas/node.h"

namespace rigo::map {

template <typename T>
class VarNode : public Node<T> {
 public:
  int m_variableIndex;  // the variable's index in the owning function

  VarNode(T* first, int order, int variableIndex)
      : Node<T>(order, nullptr, nullptr), m_variableIndex(variableIndex) {
    this->m_coefficients = first;
  }
  // The storage belongs to the function: nothing to free.
  ~VarNode() override = default;

  T& coefficient(int k) override { return this->m_coefficients[k]; }

  // Always re-points, also for an unchanged count: the only way the node
  // learns of a reallocated storage.
  void setOrder(int count, T* storage) override {
    this->m_order = count;
    this->m_coefficients = storage + static_cast<std::ptrdiff_t>(count) * m_variableIndex;
  }
};

}  // namespace rigo::map
