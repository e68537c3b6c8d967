#include "cubes/digraph.h"
#include "tests/cubes/thrown_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessel::homology {
namespace {

using adjacency = std::vector<std::vector<int>>;

diGraph build(const adjacency& edges) {
  diGraph g;
  for (const auto& out : edges) {
    g.addVertex();
    for (int t : out) g.appendEdge(t);
  }
  return g;
}

adjacency edgesOf(const diGraph& g) {
  adjacency a(g.vertexCount());
  for (int v = 0; v < g.vertexCount(); ++v)
    for (int e = g.edgeBegin(v); e < g.edgeEnd(v); ++e) a[v].push_back(g.target(e));
  return a;
}

TEST(DiGraph, BuildsVertexByVertexAndRefusesBadEdges) {
  diGraph g;
  EXPECT_EQ(thrownText([&] { g.appendEdge(0); }), "Trying to add an edge to an empty graph.");
  EXPECT_EQ(thrownText([&] { g.removeVertex(); }), "Trying to remove a vertex from the empty graph.");
  g.addVertex();
  EXPECT_EQ(thrownText([&] { g.appendEdge(-1); }), "Trying to add an edge to a negative vertex.");
  g.appendEdge(1);
  g.appendEdge(0);
  g.addVertex();
  g.addVertex();
  g.appendEdge(1);
  EXPECT_EQ(edgesOf(g), (adjacency{{1, 0}, {}, {1}}));
  g.removeVertex();
  EXPECT_EQ(edgesOf(g), (adjacency{{1, 0}, {}}));
  EXPECT_EQ(g.edgeCount(), 2);
  g.addVertex();  // the removed vertex's edges do not come back
  EXPECT_EQ(edgesOf(g), (adjacency{{1, 0}, {}, {}}));
}

TEST(DiGraph, TransposeOrdersIncomingEdgesBySource) {
  const diGraph g = build({{2, 1, 2}, {0, 2}, {2}, {0}});
  diGraph t;
  g.transpose(t);
  EXPECT_EQ(edgesOf(t), (adjacency{{1, 3}, {0}, {0, 0, 1, 2}, {}}));
  diGraph empty, emptyT;
  empty.transpose(emptyT);
  EXPECT_EQ(emptyT.vertexCount(), 0);
}

TEST(DiGraph, AnEdgeToAVertexNeverAddedIsRefusedBySearches) {
  const diGraph g = build({{0, 5}});
  std::vector<int> numbers, list, ends;
  EXPECT_NE(thrownText([&] { g.strongComponents(numbers, list, ends); }), "");
  std::vector<bool> flags;
  EXPECT_NE(thrownText([&] { g.flagReachable(0, flags); }), "");
}

// Reachability by breadth-first search from every vertex: the oracle.
std::vector<std::vector<bool>> reachability(const adjacency& a) {
  const int n = static_cast<int>(a.size());
  std::vector<std::vector<bool>> r(n, std::vector<bool>(n, false));
  for (int s = 0; s < n; ++s) {
    std::deque<int> queue{s};
    r[s][s] = true;
    while (!queue.empty()) {
      const int v = queue.front();
      queue.pop_front();
      for (int t : a[v])
        if (!r[s][t]) r[s][t] = true, queue.push_back(t);
    }
  }
  return r;
}

struct components {
  std::vector<int> numbers, list, ends;
  int kept = 0;
  diGraph graph;
};

components strongComponentsOf(const diGraph& g) {
  components c;
  c.kept = g.strongComponents(c.numbers, c.list, c.ends, &c.graph);
  return c;
}

// The kept components as sets of vertices, in their order.
std::vector<std::set<int>> keptSets(const components& c) {
  std::vector<std::set<int>> s;
  for (int i = 0; i < c.kept; ++i)
    s.emplace_back(c.list.begin() + (i ? c.ends[i - 1] : 0), c.list.begin() + c.ends[i]);
  return s;
}

TEST(StrongComponents, SmallGraphsKnownByHand) {
  struct row {
    adjacency edges;
    std::set<std::set<int>> kept;
  };
  const row rows[] = {
      {{{0}}, {{0}}},                      // a fixed vertex
      {{{}}, {}},                          // a vertex without an edge is dropped
      {{{1}, {0}}, {{0, 1}}},              // a two-cycle
      {{{1}, {0, 2}, {}}, {{0, 1}}},       // a cycle leading into a chain
      {{{1}, {0}, {0}}, {{0, 1}}},         // a chain leading into a cycle
      {{{1}, {2}, {3}, {}}, {}},           // a path only
      {{{1}, {0, 2}, {3}, {4}, {3}}, {{0, 1}, {3, 4}}},
      {{{1}, {2}, {0}, {3, 4}, {3}}, {{0, 1, 2}, {3, 4}}},
  };
  for (const row& r : rows) {
    const components c = strongComponentsOf(build(r.edges));
    const auto sets = keptSets(c);
    EXPECT_EQ(std::set<std::set<int>>(sets.begin(), sets.end()), r.kept);
    EXPECT_EQ(c.graph.vertexCount(), c.kept);
  }
}

TEST(StrongComponents, AgreeWithMutualReachabilityOnRandomGraphs) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 1 + static_cast<int>(random() % 150);
    const int edges = static_cast<int>(random() % (3 * n));
    adjacency a(n);
    for (int e = 0; e < edges; ++e) a[random() % n].push_back(static_cast<int>(random() % n));
    const components c = strongComponentsOf(build(a));
    const auto reach = reachability(a);

    std::vector<int> keptOf(n, -1);
    const auto sets = keptSets(c);
    for (int i = 0; i < c.kept; ++i)
      for (int v : sets[i]) keptOf[v] = i;
    for (int u = 0; u < n; ++u) {
      ASSERT_GT(c.numbers[u], 0);
      bool onCycle = false;
      for (int v = 0; v < n; ++v) {
        const bool mutual = reach[u][v] && reach[v][u];
        ASSERT_EQ(c.numbers[u] == c.numbers[v], mutual) << u << " " << v;
        for (int t : a[v])
          if (t == u && reach[u][v]) onCycle = true;
      }
      ASSERT_EQ(keptOf[u] >= 0, onCycle) << u;
    }
    // Component graph: kept i -> kept j exactly when some edge of the
    // graph goes from component j to component i, once each.
    const adjacency cg = edgesOf(c.graph);
    for (int i = 0; i < c.kept; ++i) {
      std::set<int> expected;
      for (int v = 0; v < n; ++v)
        for (int t : a[v])
          if (keptOf[t] == i && keptOf[v] >= 0 && keptOf[v] != i) expected.insert(keptOf[v]);
      EXPECT_EQ(std::set<int>(cg[i].begin(), cg[i].end()), expected);
      EXPECT_EQ(cg[i].size(), expected.size());
    }
  }
}

TEST(StrongComponents, AMillionVertexCycleNeedsNoDeepCallStack) {
  const int n = 1000000;
  diGraph path;
  for (int v = 0; v < n; ++v) {
    path.addVertex();
    if (v + 1 < n) path.appendEdge(v + 1);
  }
  components c;
  EXPECT_EQ(path.strongComponents(c.numbers, c.list, c.ends), 0);
  EXPECT_EQ(std::set<int>(c.numbers.begin(), c.numbers.end()).size(), static_cast<std::size_t>(n));
  std::vector<bool> flags;
  path.flagReachable(0, flags);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), n);

  path.appendEdge(0);  // close the path into one cycle
  EXPECT_EQ(path.strongComponents(c.numbers, c.list, c.ends), 1);
  EXPECT_EQ(c.ends, std::vector<int>{n});
  diGraph reversed;
  path.transpose(reversed);
  std::vector<bool> back;
  reversed.flagReachable(n / 2, back);
  EXPECT_EQ(std::count(back.begin(), back.end(), true), n);
}

// --- The invariant part through the lazily computed map. ---

// A one-dimensional map given by a table: cube x goes to the cubes lo..hi.
struct tableMap {
  static inline std::map<int, std::pair<int, int>> images;
  static int function(const std::int16_t* c, double* left, double* right) {
    const auto [lo, hi] = images.at(c[0]);
    left[0] = lo + 0.5;
    right[0] = hi + 0.5;
    return 0;
  }
};

cube cube1(int x) {
  const std::int16_t c = static_cast<std::int16_t>(x);
  return cube(&c, 1);
}

numberedSet<cube> setOf(const std::vector<int>& xs) {
  numberedSet<cube> s;
  for (int x : xs) s.include(cube1(x));
  return s;
}

std::vector<int> xsOf(const numberedSet<cube>& s) {
  std::vector<int> xs;
  for (int i = 0; i < s.count; ++i) xs.push_back(s[i].coordinates()[0]);
  return xs;
}

TEST(MaxInvariantSubset, SmallMapsKnownByHand) {
  struct row {
    const char* name;
    std::vector<int> N;
    std::map<int, std::pair<int, int>> images;
    std::vector<int> inv;
  };
  const row rows[] = {
      {"fixed cube", {0}, {{0, {0, 0}}}, {0}},
      {"image outside", {0}, {{0, {5, 5}}}, {}},
      // a <-> b, b -> c, c leaves: c is reached but reaches no cycle.
      {"cycle into chain", {0, 20, 10}, {{0, {20, 20}}, {20, {0, 10}}, {10, {100, 100}}}, {0, 20}},
      // c -> a <-> b: c reaches the cycle but is not reached from it.
      {"chain into cycle", {5, 0, 1}, {{5, {0, 0}}, {0, {1, 1}}, {1, {0, 0}}}, {0, 1}},
      // p <-> q -> d -> r <-> s; t -> p only.
      {"two cycles joined through d",
       {9, 0, 1, 2, 3, 4},
       {{9, {0, 0}}, {0, {1, 1}}, {1, {0, 2}}, {2, {3, 3}}, {3, {4, 4}}, {4, {3, 3}}},
       {0, 1, 2, 3, 4}},
      {"empty", {}, {}, {}},
  };
  for (const row& r : rows) {
    tableMap::images = r.images;
    lazyCubeMap F(tableMap::function);
    const numberedSet<cube> N = setOf(r.N);
    numberedSet<cube> S = setOf({-7});  // receives Inv(N) after what it holds
    maxInvariantSubset(N, F, S);
    std::vector<int> expected{-7};
    expected.insert(expected.end(), r.inv.begin(), r.inv.end());
    EXPECT_EQ(xsOf(S), expected) << r.name;
    EXPECT_EQ(F.domain.count, N.count) << r.name;  // every image was asked for
  }
}

// A random two-dimensional map on the W x H grid N. Cubes are visited in a
// snake order in which each is next to its successor; most cubes map onto
// their successor (so orbits run for a long way), some jump to a random
// cube, some leave N, and some images take a second cube beside the first.
struct randomMap {
  static constexpr int W = 500, H = 500;
  static inline std::vector<std::pair<int, int>> target;  // by snake index
  static inline std::vector<bool> wide;

  static int index(int x, int y) { return y * W + (y % 2 ? W - 1 - x : x); }
  static std::pair<int, int> cell(int k) {
    const int y = k / W, r = k % W;
    return {y % 2 ? W - 1 - r : r, y};
  }
  static void make(unsigned seed) {
    std::mt19937 random(seed);
    target.assign(W * H, {0, 0});
    wide.assign(W * H, false);
    for (int k = 0; k < W * H; ++k) {
      const unsigned u = random() % 100000;
      if (u < 30)
        target[k] = {static_cast<int>(random() % W), static_cast<int>(random() % H)};
      else if (u < 40)
        target[k] = {0, H + 3};  // outside N
      else
        target[k] = cell((k + 1) % (W * H));
      wide[k] = random() % 1000 == 0;
    }
  }
  static int function(const std::int16_t* c, double* left, double* right) {
    const int k = index(c[0], c[1]);
    const auto [x, y] = target[k];
    left[0] = x + 0.25;
    right[0] = x + (wide[k] ? 1.75 : 0.75);
    left[1] = y + 0.25;
    right[1] = y + 0.75;
    return 0;
  }
  // The successors of k in N, as snake indices.
  static std::vector<int> successors(int k) {
    const auto [x, y] = target[k];
    std::vector<int> s;
    if (y >= H) return s;
    s.push_back(index(x, y));
    if (wide[k] && x + 1 < W) s.push_back(index(x + 1, y));
    return s;
  }
};

TEST(MaxInvariantSubset, AgreesWithPruningOnALargeRandomMap) {
  randomMap::make(3);
  const int n = randomMap::W * randomMap::H;
  numberedSet<cube> N;
  for (int y = 0; y < randomMap::H; ++y)
    for (int x = 0; x < randomMap::W; ++x) {
      const std::int16_t c[2] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      N.include(cube(c, 2));
    }

  // Oracle: Inv(N) is what remains after repeatedly deleting vertices
  // without successors or without predecessors in what remains.
  std::vector<std::vector<int>> succ(n), pred(n);
  for (int k = 0; k < n; ++k)
    for (int t : randomMap::successors(k)) succ[k].push_back(t), pred[t].push_back(k);
  std::vector<int> out(n), in(n);
  std::vector<bool> alive(n, true);
  std::vector<int> queue;
  for (int k = 0; k < n; ++k) {
    out[k] = static_cast<int>(succ[k].size());
    in[k] = static_cast<int>(pred[k].size());
    if (!out[k] || !in[k]) alive[k] = false, queue.push_back(k);
  }
  while (!queue.empty()) {
    const int v = queue.back();
    queue.pop_back();
    for (int t : succ[v])
      if (alive[t] && --in[t] == 0) alive[t] = false, queue.push_back(t);
    for (int p : pred[v])
      if (alive[p] && --out[p] == 0) alive[p] = false, queue.push_back(p);
  }

  lazyCubeMap F(randomMap::function);
  numberedSet<cube> S;
  maxInvariantSubset(N, F, S);

  std::vector<bool> inS(n, false);
  int previous = -1;
  for (int i = 0; i < S.count; ++i) {
    const int number = N.numberOf(S[i]);
    ASSERT_GT(number, previous);  // in the order of N's numbers
    previous = number;
    const std::int16_t* x = S[i].coordinates();
    inS[randomMap::index(x[0], x[1])] = true;
  }
  int expected = 0;
  for (int k = 0; k < n; ++k) {
    expected += alive[k];
    ASSERT_EQ(inS[k], alive[k]) << k;
  }
  EXPECT_EQ(S.count, expected);
  EXPECT_GT(expected, 1000);  // the case is not trivial
  EXPECT_LT(expected, n);
}

}  // namespace
}  // namespace tessel::homology
