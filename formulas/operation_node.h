// The node kinds computed from one or two operands. Each owns its
// coefficient array and one reference of each operand, and resizes together
// with its subtree; the kinds themselves give only their recurrence.
#pragma once

#include "formulas/node.h"

namespace rigo::map {

template <typename T>
class OperationNode : public Node<T> {
 public:
  ~OperationNode() override {
    releaseOperands();
    delete[] this->m_coefficients;
  }
  void setOrder(int count, T* storage) override { resizeComputing(count, storage); }

 protected:
  // right is null for the kinds of one operand.
  OperationNode(Node<T>* left, Node<T>* right, int order) : Node<T>(order, left, right) {
    allocateAndRetainOperands();
  }

 private:
  // Zeroed coefficients, then one count on each operand given. A failed
  // allocation leaves the operands' counts unchanged.
  void allocateAndRetainOperands() {
    this->m_coefficients = Node<T>::zeroedArray(this->m_order);
    if (this->m_left) ++this->m_left->m_refCount;
    if (this->m_right) ++this->m_right->m_refCount;
  }

  // Drops one reference of each operand (left first), deleting an operand
  // when none is left. Empty slots are skipped.
  void releaseOperands() {
    release(this->m_left);
    release(this->m_right);
  }
  static void release(Node<T>* operand) {
    if (operand && --operand->m_refCount == 0) delete operand;
  }

  // The new array is allocated before the
  // old one is freed, so a failed allocation leaves the node intact.
  void resizeComputing(int count, T* storage) {
    if (count == this->m_order) return;
    T* fresh = Node<T>::zeroedArray(count);
    delete[] this->m_coefficients;
    this->m_coefficients = fresh;
    this->m_order = count;
    this->m_lastComputed = -1;
    if (this->m_left) this->m_left->setOrder(count, storage);
    if (this->m_right) this->m_right->setOrder(count, storage);
  }
};

}  // namespace rigo::map
