/*
 * Stores a directed graph as edge lists laid back to back and searches it for cycles and
 * reachability. A graph is built vertex by vertex, and edges go to the newest vertex. The searches
 * keep their path in a vector of frames instead of recursing, so long paths don't use up the call
 * stack. maxInvariantSubset puts the parts together: it turns a cube map into a graph, finds the
 * components that contain a cycle, and keeps what lies on paths from one such component to another
 * or itself.
 */
#include "cubes/digraph.h"

#include <limits>

namespace tessel::homology {

namespace {

// One vertex of a depth-first path: the vertex and the range of its edges
// still to follow.
struct frame {
  int vertex;
  int next;
  int end;
};

}  // namespace

diGraph::diGraph() : edgeEnds_(1024), edgeTargets_(4096), edgeWeights_(4096) {}

void diGraph::addVertex() {
  // The new list is empty: it begins and ends where the previous vertex's list ends.
  edgeEnds_[count_] = count_ ? edgeEnds_.elementAt(count_ - 1) : 0;
  ++count_;
}

// Just the last vertex can grow, since the lists are adjacent and a longer earlier one would run
// into its successor.
void diGraph::appendEdge(int target) {
  if (!count_) throw "Trying to add an edge to an empty graph.";
  if (target < 0) throw "Trying to add an edge to a negative vertex.";
  std::int32_t& end = edgeEnds_[count_ - 1];
  if (end == std::numeric_limits<std::int32_t>::max())
    throw "Too many edges in a diGraph (limit = 2,147,483,647).";
  edgeTargets_[end] = target;
  ++end;
}

void diGraph::removeVertex() {
  if (!count_) throw "Trying to remove a vertex from the empty graph.";
  --count_;
}

namespace {

// Edges may be appended before their target vertex exists; every search
// needs the target to exist by then.
int checkedTarget(int t, int count) {
  if (t >= count) throw "An edge to a non-existent vertex in a diGraph.";
  return t;
}

}  // namespace

// The result must be another graph, because its ends are zeroed while this graph's are still read.
// With edges 0->1, 0->2 and 1->2 the starts become 0, 0, 1, and filling moves them to the ends 0,
// 1, 3.
void diGraph::transpose(diGraph& result) const {
  result.count_ = count_;
  for (int v = 0; v < count_; ++v) result.edgeEnds_[v] = 0;
  // Counting sort by target: first the start of each reversed list...
  for (int e = 0, n = edgeCount(); e < n; ++e) {
    const int t = checkedTarget(target(e), count_);
    // Edges into the last vertex are not counted, as no list starts after its own.
    if (t < count_ - 1) ++result.edgeEnds_[t + 1];
  }
  for (int v = 2; v < count_; ++v) result.edgeEnds_[v] += result.edgeEnds_.elementAt(v - 1);
  // ...then the sources in increasing order, each start moving to the end.
  for (int u = 0; u < count_; ++u) {
    for (int e = edgeBegin(u), end = edgeEnd(u); e < end; ++e) {
      std::int32_t& slot = result.edgeEnds_[target(e)];
      result.edgeTargets_[slot] = u;
      ++slot;
    }
  }
}

// Lists the vertices in the order in which their search finishes: the path 0->1->2 gives 2, 1, 0.
std::vector<int> diGraph::finishOrder() const {
  std::vector<int> order;
  order.reserve(count_);
  std::vector<bool> visited(count_, false);
  std::vector<frame> path;
  for (int s = 0; s < count_; ++s) {
    if (visited[s]) continue;
    visited[s] = true;
    path.push_back({s, edgeBegin(s), edgeEnd(s)});
    while (!path.empty()) {
      frame& f = path.back();
      if (f.next < f.end) {
        // The edge index advances before the push below, which may move the frames and leave f
        // dangling; f is not used after it.
        const int t = checkedTarget(target(f.next++), count_);
        if (!visited[t]) {
          visited[t] = true;
          path.push_back({t, edgeBegin(t), edgeEnd(t)});
        }
      } else {
        order.push_back(f.vertex);
        path.pop_back();
      }
    }
  }
  return order;
}

// Number 0 means not yet visited, so component numbers start at 1. The result tells whether an
// edge stays inside the component: a single vertex without a loop gives false, and edges into
// components numbered earlier are ignored.
bool diGraph::collectComponent(const diGraph& g, std::vector<int>& componentNumbers, int start,
                               int component, std::vector<int>& vertexList) {
  bool hasEdge = false;
  std::vector<frame> path;
  componentNumbers[start] = component;
  vertexList.push_back(start);
  path.push_back({start, g.edgeBegin(start), g.edgeEnd(start)});
  while (!path.empty()) {
    frame& f = path.back();
    if (f.next >= f.end) {
      path.pop_back();
      continue;
    }
    const int t = checkedTarget(g.target(f.next++), g.count_);
    if (componentNumbers[t] == component) {
      hasEdge = true;
    } else if (!componentNumbers[t]) {
      componentNumbers[t] = component;
      vertexList.push_back(t);
      path.push_back({t, g.edgeBegin(t), g.edgeEnd(t)});
    }
  }
  return hasEdge;
}

int diGraph::strongComponents(std::vector<int>& componentNumbers, std::vector<int>& vertexList,
                              std::vector<int>& componentEnds, diGraph* components) const {
  diGraph reversed;
  transpose(reversed);
  return strongComponents(reversed, componentNumbers, vertexList, componentEnds, components);
}

// Kosaraju's method: searching the transposed graph from vertices in decreasing finish order gives
// one strong component per search. reversed must be the transpose of this graph. Components
// without an inner edge are dropped from the lists, and the return value counts the kept ones.
int diGraph::strongComponents(const diGraph& reversed, std::vector<int>& componentNumbers,
                              std::vector<int>& vertexList, std::vector<int>& componentEnds,
                              diGraph* components) const {
  const std::vector<int> order = finishOrder();
  componentNumbers.assign(count_, 0);
  vertexList.clear();
  componentEnds.clear();
  std::vector<int> keptIndex;  // by component number - 1; -1 when dropped
  std::vector<int> linkedFrom;  // by component number - 1: last kept component linked to it
  int number = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (componentNumbers[*it]) continue;
    ++number;
    const int begin = static_cast<int>(vertexList.size());
    if (!collectComponent(reversed, componentNumbers, *it, number, vertexList)) {
      // Its vertices keep the number, so later searches pass over them.
      vertexList.resize(begin);
      keptIndex.push_back(-1);
      linkedFrom.push_back(-1);
      continue;
    }
    const int kept = static_cast<int>(componentEnds.size());
    keptIndex.push_back(kept);
    linkedFrom.push_back(-1);
    componentEnds.push_back(static_cast<int>(vertexList.size()));
    if (!components) continue;
    // The new vertex gets the index kept, and appendEdge adds to the newest vertex, so this
    // component's edges must all be added before the next one starts.
    components->addVertex();
    // Edges of the transposed graph leave a component only towards
    // components numbered before it.
    for (int i = begin, end = componentEnds.back(); i < end; ++i) {
      const int u = vertexList[i];
      for (int e = reversed.edgeBegin(u), stop = reversed.edgeEnd(u); e < stop; ++e) {
        const int c = componentNumbers[reversed.target(e)] - 1;
        // Skips edges inside the component, edges to dropped components and repeated links. Since
        // transposed edges are followed, an added edge runs from this component to one that leads
        // into it in the original graph.
        if (c + 1 == number || keptIndex[c] < 0 || linkedFrom[c] == kept) continue;
        linkedFrom[c] = kept;
        components->appendEdge(keptIndex[c]);
      }
    }
  }
  return static_cast<int>(componentEnds.size());
}

// Flags add up over calls. A vertex flagged earlier is not searched again, as everything reachable
// from it was flagged along with it.
void diGraph::flagReachable(int start, std::vector<bool>& flags) const {
  if (flags.size() < static_cast<std::size_t>(count_)) flags.resize(count_, false);
  flags[start] = true;
  std::vector<frame> path;
  path.push_back({start, edgeBegin(start), edgeEnd(start)});
  while (!path.empty()) {
    frame& f = path.back();
    if (f.next >= f.end) {
      path.pop_back();
      continue;
    }
    const int t = checkedTarget(target(f.next++), count_);
    if (!flags[t]) {
      flags[t] = true;
      path.push_back({t, edgeBegin(t), edgeEnd(t)});
    }
  }
}

void maxInvariantSubset(const numberedSet<cube>& N, lazyCubeMap& F, numberedSet<cube>& S) {
  if (!N.count) return;
  diGraph g;
  for (int i = 0; i < N.count; ++i) {
    g.addVertex();
    const numberedSet<cube>& image = F.imageOf(N[i]);
    for (int k = 0; k < image.count; ++k) {
      const int j = N.numberOf(image[k]);
      // Image cubes outside N get no edge, so a path in the graph stays within N.
      if (j >= 0) g.appendEdge(j);
    }
  }
  diGraph reversed;
  g.transpose(reversed);

  std::vector<int> numbers, vertices, ends;
  const int kept = g.strongComponents(reversed, numbers, vertices, ends);
  std::vector<bool> forward(N.count, false), backward(N.count, false);
  for (int c = 0; c < kept; ++c) {
    // One vertex stands for its whole component, because it reaches all the others. With ends 2
    // and 5, the second component starts at vertices[2].
    const int first = vertices[c ? ends[c - 1] : 0];
    g.flagReachable(first, forward);
    reversed.flagReachable(first, backward);
  }
  // For 0->1->2 with loops at 0 and 2, all three cubes are kept, though 1 lies on no cycle. With
  // the loop at 0 alone, 1 and 2 lack the backward flag and only 0 stays.
  for (int v = 0; v < N.count; ++v)
    if (forward[v] && backward[v]) S.include(N[v]);
}

}  // namespace tessel::homology
