// The schedule of a tree of sums, differences and products against the
// tree's own descent: two copies of one tree, one run by the schedule and
// one by invalidate() and coefficient(k), must hold the same bits in every
// coefficient and the same memo in every node after every request and
// after resets of the whole tree.
#include "formulas/node_schedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formulas/nodes.h"
#include "numerics/intervals/interval.h"

namespace {

using namespace rigo::map;
using rigo::Interval;

constexpr int kOrder = 5;

template <typename T>
T value(double lo, double hi) {
  if constexpr (std::is_floating_point_v<T>) {
    return T(lo + hi);
  } else {
    return T(lo, hi);
  }
}

template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One tree over its own storage of three variables, its computing nodes
// listed in the order they were made.
template <typename T>
struct Tree {
  T storage[3 * kOrder];
  std::vector<Node<T>*> computing;
  Node<T>* root = nullptr;

  Tree() {
    for (T& c : storage) c = T(0.0);
  }
  ~Tree() { delete root; }

  Node<T>* var(int i) { return new VarNode<T>(storage + i * kOrder, kOrder, i); }
  Node<T>* constant(double lo, double hi) { return new ConsNode<T>(value<T>(lo, hi), kOrder); }
  template <typename Kind>
  Node<T>* op(Node<T>* l, Node<T>* r) {
    Node<T>* n = new Kind(l, r, kOrder);
    computing.push_back(n);
    return n;
  }

  // ((x*y - 1/3) * (x*y + z)) - (0 - z) * (x*y), x*y one shared node: a
  // graph with a node shared by three parents, constants among the
  // operands and a product of a product.
  void build() {
    Node<T>* xy = op<MulNode<T>>(var(0), var(1));
    Node<T>* left = op<MulNode<T>>(op<DifNode<T>>(xy, constant(0.33, 0.34)), op<SumNode<T>>(xy, var(2)));
    Node<T>* right = op<MulNode<T>>(op<DifNode<T>>(constant(0.0, 0.0), var(2)), xy);
    root = op<DifNode<T>>(left, right);
  }

  void setVariables(int k, double seed) {
    for (int i = 0; i < 3; ++i) storage[i * kOrder + k] = value<T>(seed + 0.1 * i - 0.35, seed + 0.13 * i + 0.02 * k);
  }
};

template <typename T>
void expectSameState(const Tree<T>& a, const Tree<T>& b) {
  ASSERT_EQ(a.computing.size(), b.computing.size());
  for (std::size_t n = 0; n < a.computing.size(); ++n) {
    EXPECT_EQ(a.computing[n]->m_lastComputed, b.computing[n]->m_lastComputed) << "node " << n;
    for (int k = 0; k < kOrder; ++k) {
      EXPECT_TRUE(sameBits(a.computing[n]->m_coefficients[k], b.computing[n]->m_coefficients[k]))
          << "node " << n << " coefficient " << k;
    }
  }
}

// Two copies of the tree, one with its schedule.
template <typename T>
class Schedule : public ::testing::Test {
 protected:
  void SetUp() override {
    scheduled.build();
    descended.build();
    schedule.build(scheduled.root);
    ASSERT_FALSE(schedule.empty());
  }

  // Writes new variable values at index k into both trees, then requests k
  // of the schedule and of the descent (reset from the root on a restart):
  // the same bits, the root's own entry, and the same state of every node.
  void request(int k, bool restart, double seed) {
    scheduled.setVariables(k, seed);
    descended.setVariables(k, seed);
    const T* got = schedule.coefficient(k, restart);
    ASSERT_NE(got, nullptr);
    if (restart) descended.root->invalidate();
    const T& want = descended.root->coefficient(k);
    EXPECT_TRUE(sameBits(*got, want));
    EXPECT_EQ(got, &scheduled.root->m_coefficients[k]);
    expectSameState(scheduled, descended);
  }

  Tree<T> scheduled, descended;
  NodeSchedule<T> schedule;
};
using Scalars = ::testing::Types<double, Interval>;
TYPED_TEST_SUITE(Schedule, Scalars);

TYPED_TEST(Schedule, RequestsLeaveTheSameBitsAndMemoAsTheDescent) {
  // Passes in order, an index asked again, a lower one, a skipped one, and
  // restarts from new points. Every request writes new variable values at
  // its index, which a stored index must not take up.
  struct Request {
    int k;
    bool restart;
  };
  const Request requests[] = {{0, true}, {1, false}, {2, false}, {2, false}, {1, false}, {3, false}, {4, false},
                              {0, true}, {1, false}, {3, false}, {0, true}, {0, false}, {2, false}};
  double seed = 0.5;
  for (const Request& q : requests) {
    SCOPED_TRACE(::testing::Message() << "k " << q.k << (q.restart ? " restart" : ""));
    seed += q.restart ? -0.71 : 0.0625;
    ASSERT_NO_FATAL_FAILURE(this->request(q.k, q.restart, seed));
  }
}

TYPED_TEST(Schedule, ResetsOfTheWholeTreeKeepItInStepWithTheDescent) {
  double seed = 0.3;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(::testing::Message() << "k " << k);
      ASSERT_NO_FATAL_FAILURE(this->request(k, false, seed + k));
    }
    // A reset from the root by the owner, between passes, instead of a
    // restart: the next requests compute everything again.
    this->scheduled.root->invalidate();
    this->descended.root->invalidate();
    expectSameState(this->scheduled, this->descended);
    seed += 0.45;
  }
}

TYPED_TEST(Schedule, OnlyTreesOfSumsDifferencesAndProductsHaveOne) {
  using T = TypeParam;
  T storage[kOrder] = {};
  NodeSchedule<T> schedule;
  schedule.build(nullptr);
  EXPECT_TRUE(schedule.empty());
  EXPECT_EQ(schedule.coefficient(0, true), nullptr);

  // A leaf root is read where it stands, unless a restart would reset a
  // memo that someone wrote into it.
  auto* leaf = new VarNode<T>(storage, kOrder, 0);
  schedule.build(leaf);
  EXPECT_FALSE(schedule.empty());
  EXPECT_EQ(schedule.coefficient(3, false), &storage[3]);
  EXPECT_EQ(schedule.coefficient(0, true), &storage[0]);
  leaf->m_lastComputed = 2;
  EXPECT_EQ(schedule.coefficient(0, true), nullptr);
  EXPECT_EQ(schedule.coefficient(1, false), &storage[1]);
  leaf->m_lastComputed = -1;

  // A quotient or an exponential anywhere in the tree.
  auto* quotient = new DivNode<T>(leaf, new ConsNode<T>(T(2.0), kOrder), kOrder);
  auto* root = new SumNode<T>(new ConsNode<T>(T(1.0), kOrder), quotient, kOrder);
  schedule.build(root);
  EXPECT_TRUE(schedule.empty());
  auto* exp = new ExpNode<T>(new VarNode<T>(storage, kOrder, 0), kOrder);
  auto* product = new MulNode<T>(exp, new VarNode<T>(storage, kOrder, 0), kOrder);
  schedule.build(product);
  EXPECT_TRUE(schedule.empty());

  // A rebuilt schedule forgets the tree before.
  auto* sum = new SumNode<T>(new VarNode<T>(storage, kOrder, 0), new VarNode<T>(storage, kOrder, 0), kOrder);
  schedule.build(sum);
  EXPECT_FALSE(schedule.empty());
  schedule.clear();
  EXPECT_TRUE(schedule.empty());
  delete root;
  delete product;
  delete sum;
}

}  // namespace
