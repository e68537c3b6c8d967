// The computing nodes of an expression tree of sums, differences and
// products in an order that puts every node after its operands, each shared
// node once. One pass over them computes index k of every node by the same
// recurrences on the same operands as the tree's own descent from the root,
// so it stores the same values and leaves the same memo state, without the
// descent's virtual call and memo frame per node. None of these kinds can
// fail, so a pass never stops half-way. A constant or variable root is
// read directly. Trees with any other kind have no schedule and keep the
// descent.
#pragma once

#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "formulas/arithmetic_nodes.h"
#include "formulas/constant_node.h"
#include "formulas/node.h"
#include "formulas/variable_node.h"

namespace rigo::map {

template <typename T>
class NodeSchedule {
 public:
  // The schedule of the tree at root (which may be null): none unless the
  // root is a constant or a variable, or the root computes and every node
  // is a sum, difference, product, constant or variable with its operands
  // set.
  void build(Node<T>* root) {
    clear();
    std::unordered_set<const Node<T>*> seen;
    if (root && collect(root, seen)) {
      m_root = root;
    } else {
      m_steps.clear();
    }
  }

  void clear() {
    m_steps.clear();
    m_root = nullptr;
  }
  bool empty() const { return m_root == nullptr; }

  // The coefficient that "if (restart) root->invalidate(); return
  // root->coefficient(k);" returns, with the same effect. The owner of the
  // tree leaves its memo fields to the schedule's passes and to the
  // operations on the whole tree (construction, invalidate() at the root,
  // setOrder()), so that every computing node holds the root's computed
  // index. Then invalidating resets every node (each is reached through
  // nodes not reset yet), and a request of k above that index computes
  // every node once, after its operands. A leaf root is read where it
  // stands; invalidating it does nothing, as leaves keep the memo -1 (a
  // leaf whose memo someone set is left to the descent). Null without a
  // schedule: the caller descends.
  T* coefficient(int k, bool restart) const {
    if (m_root == nullptr) return nullptr;
    if (m_steps.empty()) {
      if (restart && m_root->m_lastComputed != -1) return nullptr;
      return &m_root->m_coefficients[k];
    }
    if (restart || k > m_root->m_lastComputed) pass(k);
    return &m_root->m_coefficients[k];
  }

 private:
  enum class Kind : unsigned char { Sum, Dif, Mul };
  struct Step {
    Kind kind;
    Node<T>* node;
  };

  // Index k of every computing node, operands first. Inlined into the
  // function's request, so that a pass costs no call of its own.
  [[gnu::always_inline]] void pass(int k) const {
    for (const Step& s : m_steps) {
      Node<T>& n = *s.node;
      const T* u = n.m_left->m_coefficients;
      const T* v = n.m_right->m_coefficients;
      switch (s.kind) {
        case Kind::Sum: n.m_coefficients[k] = SumNode<T>::recurrence(u, v, k); break;
        case Kind::Dif: n.m_coefficients[k] = DifNode<T>::recurrence(u, v, k); break;
        case Kind::Mul: n.m_coefficients[k] = MulNode<T>::recurrence(u, v, k); break;
      }
      n.m_lastComputed = k;
    }
  }

  // Appends the computing nodes below and at node, operands first; false
  // for a kind without a schedule. The depth is that of the parsed text,
  // which the parser bounds.
  bool collect(Node<T>* node, std::unordered_set<const Node<T>*>& seen) {
    const std::type_info& type = typeid(*node);
    if (type == typeid(VarNode<T>) || type == typeid(ConsNode<T>)) return true;
    Kind kind;
    if (type == typeid(SumNode<T>)) {
      kind = Kind::Sum;
    } else if (type == typeid(DifNode<T>)) {
      kind = Kind::Dif;
    } else if (type == typeid(MulNode<T>)) {
      kind = Kind::Mul;
    } else {
      return false;
    }
    if (!seen.insert(node).second) return true;
    if (!node->m_left || !node->m_right) return false;
    if (!collect(node->m_left, seen) || !collect(node->m_right, seen)) return false;
    m_steps.push_back({kind, node});
    return true;
  }

  Node<T>* m_root = nullptr;  // null without a schedule
  std::vector<Step> m_steps;  // operands before their users; the root last
};

}  // namespace rigo::map
