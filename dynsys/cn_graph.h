// Reference handling for the node graphs of the C^n Taylor integrator.
// Every non-null container entry owns exactly one reference of its node;
// nodes under construction are pinned, so that a failure part way through
// a construction frees exactly what it made.
#pragma once

#include <utility>

#include "formulas/node.h"

namespace rigo::dynsys {

// Drops one reference of node, deleting it (and with it whatever only it
// holds) when none is left; node becomes null.
template <typename T>
void releaseNode(map::Node<T>*& node) {
  if (node && --node->m_refCount == 0) delete node;
  node = nullptr;
}

// slot takes one reference of node and drops the one it held before. node
// is retained first, so it survives even when the old node held it.
template <typename T>
void holdIn(map::Node<T>*& slot, map::Node<T>* node) {
  ++node->m_refCount;
  releaseNode(slot);
  slot = node;
}

// One temporary reference of a node, dropped when the pin goes.
template <typename T>
class NodePin {
 public:
  NodePin() = default;
  explicit NodePin(map::Node<T>* node) : m_node(node) {
    if (m_node) ++m_node->m_refCount;
  }
  NodePin(NodePin&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
  NodePin& operator=(NodePin&& other) noexcept {
    if (this != &other) {
      releaseNode(m_node);
      m_node = std::exchange(other.m_node, nullptr);
    }
    return *this;
  }
  NodePin(const NodePin&) = delete;
  NodePin& operator=(const NodePin&) = delete;
  ~NodePin() { releaseNode(m_node); }

  map::Node<T>* get() const { return m_node; }
  map::Node<T>& operator*() const { return *m_node; }
  explicit operator bool() const { return m_node != nullptr; }

 private:
  map::Node<T>* m_node = nullptr;
};

}  // namespace rigo::dynsys
