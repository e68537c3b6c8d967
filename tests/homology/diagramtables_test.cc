#include "homology/diagramtables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "tests/homology/diagram_truth.h"

namespace tessel::homology {
namespace {

// Each table with the order of its neighbours and the decision nodes per
// neighbour of that order (dimension 2: counted in its published table of
// 23 nodes).
struct tableCase {
  const char* name;
  const diagramTable& table;
  int d;
  std::vector<int> order;
  std::vector<int> perNeighbour;
  long long acyclic;
};

const std::vector<tableCase>& tableCases() {
  static const std::vector<tableCase> cases = {
      {"dimension 1", dimension1Diagram, 1, {0, 1}, {1, 2}, 2},
      {"dimension 2",
       dimension2Diagram,
       2,
       {0, 1, 2, 3, 4, 5, 6, 7},
       {1, 2, 4, 2, 3, 6, 3, 2},
       116},
      {"dimension 3, first",
       dimension3FirstDiagram,
       3,
       {0,  2, 3,  5,  8,  9,  11, 12, 1,  10, 14, 4,  13,
        20, 7, 16, 22, 19, 17, 15, 6,  21, 18, 23, 24, 25},
       {1,  2,  1,  5,  10, 6,  10, 2,  36, 26, 38, 37, 14,
        67, 53, 19, 21, 61, 49, 7,  17, 7,  14, 6,  3,  2},
       25985144},
      {"dimension 3, second",
       dimension3SecondDiagram,
       3,
       {5, 0, 17, 23, 18, 6, 24, 2, 20, 1,  19, 3,  21,
        9, 7, 25, 15, 14, 8, 22, 4, 12, 11, 16, 10, 13},
       {1, 2, 4, 2, 3, 5, 1, 19, 14, 48, 38, 37, 14, 67, 53, 19, 21, 61, 49, 7, 17, 7, 14, 3, 5, 2},
       25985144},
  };
  return cases;
}

// Position of each neighbour in the order; the answers come after all.
std::vector<int> positionsOf(const std::vector<int>& order) {
  std::vector<int> position(order.size(), -1);
  for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<int>(i);
  return position;
}

// The shape of a reduced ordered diagram: the answers at entries 0 and 1,
// successors ask later neighbours, no node with two equal successors, no
// two equal nodes, every node reachable from the root, and the published
// numbers of nodes per neighbour.
TEST(DiagramTables, ReducedOrderedDiagramsOfTheirSizes) {
  for (const tableCase& c : tableCases()) {
    SCOPED_TRACE(c.name);
    const diagramTable& t = c.table;
    const int n = static_cast<int>(c.order.size());
    const std::vector<int> position = positionsOf(c.order);
    int total = 0;
    for (int count : c.perNeighbour) total += count;
    ASSERT_EQ(t.size - 2, total);
    EXPECT_EQ(t.nodes[0].neighbour, -1);
    EXPECT_EQ(t.nodes[1].neighbour, -1);

    auto positionOfEntry = [&](int k) { return k < 2 ? n : position[t.nodes[k].neighbour]; };
    std::vector<int> perNeighbour(n, 0);
    std::set<std::tuple<int, int, int>> distinct;
    for (int k = 2; k < t.size; ++k) {
      const diagramNode& node = t.nodes[k];
      ASSERT_GE(node.neighbour, 0);
      ASSERT_LT(node.neighbour, n);
      for (int s : {node.ifAbsent, node.ifPresent}) {
        ASSERT_GE(s, 0);
        ASSERT_LT(s, t.size);
        EXPECT_GT(positionOfEntry(s), position[node.neighbour]) << "entry " << k;
      }
      EXPECT_NE(node.ifAbsent, node.ifPresent) << "entry " << k;
      EXPECT_TRUE(distinct.insert({node.neighbour, node.ifAbsent, node.ifPresent}).second)
          << "entry " << k;
      ++perNeighbour[position[node.neighbour]];
    }
    EXPECT_EQ(perNeighbour, c.perNeighbour);

    std::vector<bool> reached(t.size, false);
    std::vector<int> stack = {diagramRoot};
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      if (reached[k]) continue;
      reached[k] = true;
      if (k >= 2) stack.insert(stack.end(), {t.nodes[k].ifAbsent, t.nodes[k].ifPresent});
    }
    for (int k = 0; k < t.size; ++k) EXPECT_TRUE(reached[k]) << "entry " << k;
  }
}

// The acyclic configurations counted along the paths to the answer 1: a
// path that skips j neighbours stands for 2^j configurations.
TEST(DiagramTables, AcyclicConfigurationsCountedByPaths) {
  for (const tableCase& c : tableCases()) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.order.size());
    const std::vector<int> position = positionsOf(c.order);
    auto positionOfEntry = [&](int k) { return k < 2 ? n : position[c.table.nodes[k].neighbour]; };
    // satisfying[k]: acyclic assignments of the neighbours from entry k's on.
    std::map<int, long long> satisfying = {{0, 0}, {1, 1}};
    auto count = [&](auto& self, int k) -> long long {
      if (auto it = satisfying.find(k); it != satisfying.end()) return it->second;
      long long sum = 0;
      for (int s : {c.table.nodes[k].ifAbsent, c.table.nodes[k].ifPresent})
        sum += self(self, s) << (positionOfEntry(s) - positionOfEntry(k) - 1);
      return satisfying[k] = sum;
    };
    count(count, diagramRoot);
    EXPECT_EQ(satisfying.at(diagramRoot) << positionOfEntry(diagramRoot), c.acyclic);
  }
}

// Every configuration down its path of the diagram. Levels are the
// positions of the order; a level the path skips doubles the
// configurations, and once at an answer the rest of them are checked
// without walking further.
class everyConfiguration {
 public:
  everyConfiguration(const tableCase& c, const std::vector<bool>& truth) : c_(c), truth_(truth) {
    const int n = static_cast<int>(c.order.size());
    rest_.assign(n + 1, 0);
    for (int i = n - 1; i >= 0; --i) rest_[i] = rest_[i + 1] | (1u << c.order[i]);
  }

  void walk(int level, int k, std::uint32_t value) {
    if (k < 2) {
      const std::uint32_t rest = rest_[level];
      std::uint32_t t = 0;
      do {
        ++visited;
        if (truth_[value | t] != (k == 1)) ++wrong;
        t = (t - rest) & rest;
      } while (t != 0);
      return;
    }
    if (level == static_cast<int>(c_.order.size())) {
      ++unfinished;  // a node left over: it asks out of order
      return;
    }
    const int neighbour = c_.order[level];
    const diagramNode& node = c_.table.nodes[k];
    const bool asked = node.neighbour == neighbour;
    walk(level + 1, asked ? node.ifAbsent : k, value);
    walk(level + 1, asked ? node.ifPresent : k, value | (1u << neighbour));
  }

  long long visited = 0, wrong = 0, unfinished = 0;

 private:
  const tableCase& c_;
  const std::vector<bool>& truth_;
  std::vector<std::uint32_t> rest_;
};

TEST(DiagramTables, AgreeWithTopologyOnEveryConfiguration) {
  std::map<int, std::vector<bool>> truth;
  for (int d = 1; d <= 3; ++d) {
    truth[d] = cubeBoundary(d).allAnswers();
    long long acyclic = 0;
    for (bool answer : truth[d]) acyclic += answer;
    EXPECT_EQ(acyclic, (std::map<int, long long>{{1, 2}, {2, 116}, {3, 25985144}}).at(d)) << d;
  }
  for (const tableCase& c : tableCases()) {
    SCOPED_TRACE(c.name);
    everyConfiguration walk(c, truth[c.d]);
    walk.walk(0, diagramRoot, 0);
    EXPECT_EQ(walk.visited, static_cast<long long>(truth[c.d].size()));
    EXPECT_EQ(walk.wrong, 0);
    EXPECT_EQ(walk.unfinished, 0);
  }
}

}  // namespace
}  // namespace tessel::homology
