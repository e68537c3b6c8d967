// The node protocol: memo, invalidation, reallocation, sharing and
// destruction, and the retry after a failed request.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/nodes.h"

namespace {

using namespace rigo::map;
using N = Node<double>;

// A leaf over outside storage that counts how often it is asked for a
// coefficient: a parent that computes each index once asks once per index.
class ProbeNode : public N {
 public:
  int requests = 0;
  explicit ProbeNode(double* first, int order) : N(order, nullptr, nullptr) {
    m_coefficients = first;
  }
  double& coefficient(int k) override {
    ++requests;
    return m_coefficients[k];
  }
  void setOrder(int count, double*) override { m_order = count; }
};

// Every test must leave as many nodes alive as it found.
class NodeProtocol : public ::testing::Test {
 protected:
  void SetUp() override { live_ = N::liveNodeCount(); }
  void TearDown() override { EXPECT_EQ(N::liveNodeCount(), live_); }
  long live_ = 0;
};

TEST_F(NodeProtocol, SharedNodeComputesEachIndexOncePerPass) {
  double x[4] = {1, 1, 0, 0};
  auto* probe = new ProbeNode(x, 4);
  auto* square = new MulNode<double>(probe, probe, 4);  // x*x
  auto* root = new SumNode<double>(square, square, 4);  // x*x + x*x
  EXPECT_EQ(probe->m_refCount, 2);
  EXPECT_EQ(square->m_refCount, 2);

  const double expected[4] = {2, 4, 2, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(root->coefficient(k), expected[k]) << k;
  EXPECT_EQ(probe->requests, 8);  // two operand slots, once per index

  EXPECT_EQ(root->coefficient(2), 2);  // again, and backwards: stored
  EXPECT_EQ(root->coefficient(0), 2);
  EXPECT_EQ(probe->requests, 8);
  EXPECT_EQ(root->m_lastComputed, 3);

  // A new pass computes again, from the new values.
  x[0] = 2;
  root->invalidate();
  EXPECT_EQ(square->m_lastComputed, -1);
  EXPECT_EQ(root->coefficient(0), 8);
  EXPECT_EQ(probe->requests, 10);
  delete root;
}

TEST_F(NodeProtocol, InvalidateStopsAtNodesAlreadyReset) {
  double x[3] = {1, 1, 0};
  auto* var = new VarNode<double>(x, 3, 0);
  auto* inner = new ExpNode<double>(var, 3);
  auto* root = new LogNode<double>(inner, 3);
  for (int k = 0; k < 3; ++k) inner->coefficient(k);  // only the inner node
  root->invalidate();
  EXPECT_EQ(inner->m_lastComputed, 2);
  root->coefficient(0);
  root->invalidate();
  EXPECT_EQ(root->m_lastComputed, -1);
  EXPECT_EQ(inner->m_lastComputed, -1);
  delete root;
}

TEST_F(NodeProtocol, ComputeDerivativesRefusesTheFullOrder) {
  double x[4] = {0, 1, 0, 0};
  auto* root = new ExpNode<double>(new VarNode<double>(x, 4, 0), 4);
  root->computeDerivatives(3);
  EXPECT_EQ(root->m_lastComputed, 2);
  EXPECT_DOUBLE_EQ(root->storedCoefficient(2), 0.5);
  try {
    root->computeDerivatives(4);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Node::computeDerivatives - required m_order to large");
  }
  EXPECT_EQ(root->m_lastComputed, 2);
  delete root;
}

TEST_F(NodeProtocol, SetOrderOfComputingNodes) {
  std::vector<double> storage = {5, 1, 0, 7, 0, 0};  // two variables, 3 each
  auto* y = new VarNode<double>(storage.data() + 3, 3, 1);
  auto* sum = new SumNode<double>(new ConsNode<double>(2.0, 3), y, 3);
  auto* root = new MulNode<double>(sum, sum, 3);
  root->coefficient(0);
  root->coefficient(1);

  // Same count: nothing changes, not even the variable node below.
  std::vector<double> other(6, 0.0);
  root->setOrder(3, other.data());
  EXPECT_EQ(y->m_coefficients, storage.data() + 3);
  EXPECT_EQ(root->m_lastComputed, 1);

  // New count: fresh zeroed arrays, memo reset, leaves re-pointed or kept.
  std::vector<double> bigger = {5, 0, 0, 0, 0, 3, 0, 0, 0, 0};  // 5 each
  root->setOrder(5, bigger.data());
  for (N* node : std::vector<N*>{root, sum}) {
    EXPECT_EQ(node->m_order, 5);
    EXPECT_EQ(node->m_lastComputed, -1);
    for (const double* c = node->coefficientsBegin(); c != node->coefficientsEnd(); ++c)
      EXPECT_EQ(*c, 0.0);
  }
  EXPECT_EQ(y->m_coefficients, bigger.data() + 5);
  EXPECT_EQ(sum->m_left->m_order, 5);
  EXPECT_EQ(sum->m_left->m_coefficients[0], 2.0);
  EXPECT_EQ(root->coefficient(0), 25.0);  // (2 + 3)^2 from the new storage
  delete root;
}

TEST_F(NodeProtocol, FailedReallocationLeavesTheNodeIntact) {
  double x[2] = {3, 1};
  auto* root = new ExpNode<double>(new VarNode<double>(x, 2, 0), 2);
  root->coefficient(0);
  const double* before = root->m_coefficients;
  EXPECT_THROW(root->setOrder(-1, x), std::bad_alloc);
  EXPECT_EQ(root->m_order, 2);
  EXPECT_EQ(root->m_coefficients, before);
  EXPECT_DOUBLE_EQ(root->coefficient(0), std::exp(3.0));
  delete root;
}

TEST_F(NodeProtocol, LeavesAnswerAtOnceAndKeepTheirOwnSetOrderRules) {
  auto* constant = new ConsNode<double>(4.0, 3);
  EXPECT_TRUE(constant->isConstantNode());
  constant->m_coefficients[2] = 9.0;  // a series written by a holder
  EXPECT_EQ(constant->coefficient(2), 9.0);
  constant->setOrder(3, nullptr);
  EXPECT_EQ(constant->coefficient(2), 9.0);  // same count: kept
  constant->setOrder(4, nullptr);
  EXPECT_EQ(constant->coefficient(0), 4.0);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(constant->coefficient(k), 0.0);
  EXPECT_EQ(constant->m_lastComputed, -1);

  double storage[6] = {1, 2, 3, 4, 5, 6};
  VarNode<double> var(storage + 2, 2, 1);
  EXPECT_FALSE(var.isConstantNode());
  EXPECT_EQ(var.coefficient(1), 4.0);
  var.setOrder(2, storage + 2);  // same count, still re-pointed
  EXPECT_EQ(var.coefficient(0), 5.0);
  var.setOrder(3, storage);
  EXPECT_EQ(var.coefficient(2), 6.0);
  EXPECT_EQ(var.m_lastComputed, -1);
  delete constant;
}

TEST_F(NodeProtocol, CountsAndDestruction) {
  double x[3] = {1, 1, 0};
  const long before = N::liveNodeCount();
  auto* var = new VarNode<double>(x, 3, 0);
  N* square = *var * *var;
  EXPECT_EQ(var->m_refCount, 2);
  EXPECT_EQ(square->m_refCount, 0);
  EXPECT_EQ(square->m_left, var);
  EXPECT_EQ(square->m_right, var);

  // A holder keeps the square beyond its parent.
  N* root = *square + *new ConsNode<double>(1.0, 3);
  ++square->m_refCount;
  delete root;
  EXPECT_EQ(N::liveNodeCount(), before + 2);  // the square and its variable
  EXPECT_EQ(square->m_refCount, 1);
  const double expected[3] = {1, 2, 1};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(square->coefficient(k), expected[k]);
  if (--square->m_refCount == 0) delete square;
  EXPECT_EQ(N::liveNodeCount(), before);
}

TEST_F(NodeProtocol, OperatorsRefuseDifferentOrders) {
  ConsNode<double> three(1.0, 3), four(1.0, 4);
  const long before = N::liveNodeCount();
  const struct {
    N* (*join)(N&, N&);
    const char* message;
  } cases[] = {
      {[](N& a, N& b) { return a * b; }, "operator*(Node&, Node&) - incompatible dimensions"},
      {[](N& a, N& b) { return a + b; }, "operator+(Node&, Node&) - incompatible dimensions"},
  };
  for (const auto& c : cases) {
    try {
      c.join(three, four);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(N::liveNodeCount(), before);
  EXPECT_EQ(three.m_refCount, 0);
  EXPECT_EQ(four.m_refCount, 0);
}

std::string failure(N& node, int k) {
  try {
    node.coefficient(k);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST_F(NodeProtocol, FailedRequestIsRetriedAndARefreshedPassIsCorrect) {
  double x[4] = {0, 1, 0, 0};  // x(t) = t
  double z[4] = {0, 0, 0, 0};  // a divisor that is 0
  auto* ex = new ExpNode<double>(new VarNode<double>(x, 4, 0), 4);
  auto* quotient = new DivNode<double>(new ConsNode<double>(1.0, 4), new VarNode<double>(z, 4, 0), 4);
  auto* root = new SumNode<double>(ex, quotient, 4);  // exp(x) + 1/z

  EXPECT_EQ(failure(*root, 0), "function error: division by zero");
  EXPECT_EQ(root->m_lastComputed, -1);
  EXPECT_EQ(failure(*root, 0), "function error: division by zero");  // not the stale entry
  EXPECT_EQ(failure(*quotient, 1), "function error: division by zero");

  // exp(x) had computed index 0 before the failure; the new pass must reach it.
  x[0] = 1;
  z[0] = 2;
  z[1] = 1;  // z(t) = 2 + t
  root->invalidate();
  const double e = std::exp(1.0);
  const double expected[4] = {e + 0.5, e - 0.25, e / 2 + 0.125, e / 6 - 0.0625};
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(root->coefficient(k), expected[k]) << k;
  delete root;
}

TEST_F(NodeProtocol, FailureAtAHigherIndexKeepsTheLowerOnes) {
  double x[3] = {2, 1, 0};
  double y[3] = {3, 1, 0};  // an exponent that varies along the curve
  auto* power = new PowNode<double>(new VarNode<double>(x, 3, 0), new VarNode<double>(y, 3, 0), 3);
  EXPECT_EQ(power->coefficient(0), 8.0);
  const std::string message =
      "function error: can not compute Taylor series for x^y if y is not constant";
  EXPECT_EQ(failure(*power, 1), message);
  EXPECT_EQ(power->m_lastComputed, 0);
  EXPECT_EQ(failure(*power, 1), message);
  EXPECT_EQ(power->coefficient(0), 8.0);
  y[1] = 0;  // a parameter: constant along the curve
  EXPECT_EQ(power->coefficient(1), 12.0);
  delete power;
}

}  // namespace
