// Directed graphs on vertices 0..count-1, stored as edge lists in paged
// tables and built vertex by vertex (edges always go out of the last
// vertex), with strongly connected components and reachability; and the
// invariant part of a set of cubes under the cubical map.
// Every search keeps its path on explicit stacks: a graph of millions of
// vertices must not exhaust the call stack.
#pragma once

#include <cstdint>
#include <vector>

#include "cubes/lazycubemap.h"
#include "cubes/multitable.h"
#include "cubes/numberedset.h"

namespace tessel::homology {

class diGraph {
 public:
  diGraph();

  void addVertex();
  // An edge from the last vertex to target.
  void appendEdge(int target);
  // Removes the last vertex with its edges.
  void removeVertex();

  int vertexCount() const { return count_; }
  int edgeCount() const { return count_ ? edgeEnd(count_ - 1) : 0; }
  // Vertex v's edges are the targets with indices edgeBegin(v)..edgeEnd(v)-1.
  int edgeBegin(int v) const { return v ? edgeEnds_.elementAt(v - 1) : 0; }
  int edgeEnd(int v) const { return edgeEnds_.elementAt(v); }
  int target(int edge) const { return edgeTargets_.elementAt(edge); }

  // Makes result the graph with every edge reversed; each vertex's
  // incoming edges come out ordered by source vertex.
  void transpose(diGraph& result) const;

  // Numbers the strongly connected components from 1 into componentNumbers
  // (one entry per vertex) and keeps those that contain an edge: their
  // vertices are listed one component after the other in vertexList, and
  // componentEnds[i] is the end of kept component i there. When components
  // is given, it receives one vertex per kept component and, for each,
  // edges to the earlier kept components that the transposed graph leads to
  // from it (once each). Returns the number of kept components.
  int strongComponents(std::vector<int>& componentNumbers, std::vector<int>& vertexList,
                       std::vector<int>& componentEnds, diGraph* components = nullptr) const;
  // The same with the transposed graph given, for a caller that needs it
  // anyway: reversed must be this graph's transpose.
  int strongComponents(const diGraph& reversed, std::vector<int>& componentNumbers,
                       std::vector<int>& vertexList, std::vector<int>& componentEnds,
                       diGraph* components = nullptr) const;

  // One search of the second pass on g (the transposed graph): gives the
  // vertices without a number that are reachable from start the number
  // component, appending them to vertexList. True when an edge joins two
  // vertices of the new component (a self-loop included).
  static bool collectComponent(const diGraph& g, std::vector<int>& componentNumbers, int start,
                               int component, std::vector<int>& vertexList);

  // Sets the flag of every vertex reachable from start, start included.
  void flagReachable(int start, std::vector<bool>& flags) const;

 private:
  // Finish order of a depth-first search over all vertices.
  std::vector<int> finishOrder() const;

  std::int32_t count_ = 0;
  multitable<std::int32_t> edgeEnds_;
  multitable<std::int32_t> edgeTargets_;
  multitable<std::int32_t> edgeWeights_;  // reserved: one entry per edge, unused
};

// Adds Inv(N) to S: the cubes of N that can be reached from a cycle of F
// within N and can reach one, in the order of their numbers in N. Every
// image looked at joins F's domain.
void maxInvariantSubset(const numberedSet<cube>& N, lazyCubeMap& F, numberedSet<cube>& S);

}  // namespace tessel::homology
