// The chain-rule graphs of ranks 2 and 3, built over a stand-in map type:
// the maps of formula text stop at rank 1, but the graph construction is
// written for any rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dynsys/basic_cn_taylor.h"
#include "formulas/cn_coeff.h"
#include "formulas/cn_container.h"
#include "formulas/nodes.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "square_field.h"

using rigo::dynsys::BasicCnTaylor;
using rigo::map::Multipointer;
using DNode = rigo::map::Node<double>;
using DCoeff = rigo::map::CnCoeff<double>;
using Container = rigo::map::CnContainer<DNode*>;

namespace {

template <int Rank>
using StandInMap = SquareFieldMap<Matrix<double, 3, 3>, Rank>;

Multipointer sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return Multipointer(static_cast<int>(v.size()), v.data());
}

// Entry (i, beta) of a jet, beta in any order.
double entry(const DCoeff& c, int i, std::vector<int> beta) { return c.m_elements[c.position(i, sorted(beta))]; }

// The derivative alpha (length 1..3) of component i of f o g, with A the
// jet of g and B that of f at g's value; composition: only the terms with
// derivatives of f of order 2 and more.
double chainRule(const DCoeff& A, const DCoeff& B, int i, const std::vector<int>& alpha, bool composition) {
  const int m = A.m_dimension;
  double sum = 0;
  const auto g = [&](int p, std::vector<int> beta) { return entry(A, p, beta); };
  if (!composition) {
    for (int p = 0; p < m; ++p) sum += entry(B, i, {p}) * g(p, alpha);
  }
  if (alpha.size() == 2) {
    const int j = alpha[0], k = alpha[1];
    for (int p = 0; p < m; ++p) {
      for (int q = 0; q < m; ++q) sum += entry(B, i, {p, q}) * g(p, {j}) * g(q, {k});
    }
  } else if (alpha.size() == 3) {
    const int j = alpha[0], k = alpha[1], l = alpha[2];
    for (int p = 0; p < m; ++p) {
      for (int q = 0; q < m; ++q) {
        sum += entry(B, i, {p, q}) *
               (g(p, {j, k}) * g(q, {l}) + g(p, {j, l}) * g(q, {k}) + g(p, {k, l}) * g(q, {j}));
        for (int r = 0; r < m; ++r) sum += entry(B, i, {p, q, r}) * g(p, {j}) * g(q, {k}) * g(r, {l});
      }
    }
  }
  return sum;
}

// Small integers, so that every sum is exact.
void fill(DCoeff& c, int seed) {
  for (int e = 0; e < c.size(); ++e) c.m_elements[e] = static_cast<double>((e * 7 + seed * 13) % 9 - 4);
}

// The multi-indices of levels 1..rank over dimension m, in container order.
std::vector<std::vector<int>> multiIndices(const Container& c) {
  std::vector<std::vector<int>> all;
  for (int n = 1; n <= c.m_rank; ++n) {
    Multipointer alpha(n);
    for (int& v : alpha) v = 0;
    do {
      all.emplace_back(alpha.begin(), alpha.end());
    } while (c.nextMultipointer(alpha));
  }
  return all;
}

}  // namespace

TEST(BasicCnTaylorRank, CompositionNodesExactlyFromLevelTwoAndNothingLeftAfterwards) {
  const long before = DNode::liveNodeCount();
  {
    BasicCnTaylor<StandInMap<3>> t("3", 2, 0.5);
    const Container& C = t.m_compositionNodes;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(C.m_elements[C.position(i, sorted({}))], nullptr);
      for (const auto& alpha : multiIndices(C)) {
        DNode* node = C.m_elements[C.position(i, sorted(alpha))];
        DNode* root = t.m_variationalNodes.m_elements[C.position(i, sorted(alpha))];
        ASSERT_NE(root, nullptr);
        if (alpha.size() < 2) {
          EXPECT_EQ(node, nullptr);
        } else {
          ASSERT_NE(node, nullptr);
          EXPECT_EQ(node->m_refCount, 2);  // its entry and the root's first sum
          EXPECT_EQ(node->m_order, 5);
        }
        EXPECT_EQ(root->m_refCount, 1);
      }
    }
    EXPECT_EQ(t.m_indexLists.size(), 3u);
    EXPECT_EQ(t.m_indexLists[2].size(), 27u);
  }
  EXPECT_EQ(DNode::liveNodeCount(), before);
}

// Coefficient 0 of every root is the derivative of f o g by the chain rule,
// that of every composition node its part with f's higher derivatives;
// reloading other jets gives their values, not remembered ones.
TEST(BasicCnTaylorRank, RootsFormTheChainRuleOfJetsUpToOrderThree) {
  BasicCnTaylor<StandInMap<3>> t("3", 1, 0.5);
  for (int seed : {1, 2, 3}) {
    DCoeff A(3, 3), B(3, 3);
    fill(A, seed);
    fill(B, seed + 5);
    t.setInitialCnCoeff(A);
    for (int e = 0; e < B.size(); ++e) t.m_fieldSeries.m_elements[e]->m_coefficients[0] = B.m_elements[e];
    t.evaluateCompositionLevel(2);
    t.evaluateCompositionLevel(3);
    for (int i = 0; i < 3; ++i) {
      for (const auto& alpha : multiIndices(t.m_variationalNodes)) {
        const int p = t.m_variationalNodes.position(i, sorted(alpha));
        // The first round evaluates the composition nodes alone, below
        // roots that compute nothing.
        if (seed > 1) {
          EXPECT_EQ(t.m_variationalNodes.m_elements[p]->coefficient(0), chainRule(A, B, i, alpha, false))
              << "seed " << seed << " component " << i << " level " << alpha.size();
        }
        if (alpha.size() >= 2) {
          EXPECT_EQ(t.m_compositionNodes.m_elements[p]->m_coefficients[0], chainRule(A, B, i, alpha, true));
        }
      }
    }
  }
  EXPECT_THROW(t.evaluateCompositionLevel(4), std::runtime_error);
  EXPECT_THROW(t.evaluateCompositionLevel(1), std::runtime_error);
}

// x' = x^2, x(0) = y: x = y/(1 - yt), whose derivatives by y have the
// coefficients (k+1) y^k, (k+1) k y^(k-1) and (k+1) k (k-1) y^(k-2) of t^k.
TEST(BasicCnTaylorRank, HigherVariationalEquationsOfAQuadraticFlow) {
  BasicCnTaylor<StandInMap<3>> t("1", 6, 0.25);
  const int N = 7;
  const double y = 0.5;
  DCoeff u(1, 3);
  u.m_elements[0] = y;
  u.m_elements[1] = 1;
  const auto exact = [y](int level, int k) {
    double c = 1;
    for (int f = 0; f < level; ++f) c *= k + 1 - f;
    return k + 1 - level < 0 ? 0.0 : c * std::pow(y, k + 1 - level);
  };
  const Container& V = t.computeComposition(u, N);
  for (int k = 0; k <= N; ++k) {
    for (int level = 0; level <= 3; ++level) {
      EXPECT_NEAR(V.m_elements[level]->m_coefficients[k], exact(level, k), 1e-12) << level << "," << k;
    }
  }
  // The jet after one step: the polynomials of degree N - 1 at h.
  t(u);
  for (int level = 0; level <= 3; ++level) {
    double p = 0;
    for (int k = N - 1; k >= 0; --k) p = p * 0.25 + exact(level, k);
    EXPECT_NEAR(u.m_elements[level], p, 1e-12) << level;
  }
}
