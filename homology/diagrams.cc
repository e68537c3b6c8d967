/*
 * Decides acyclicity by walking a fixed node table from its root, one neighbour lookup per step,
 * until a leaf is reached.
 */
#include "homology/diagrams.h"

#include "homology/diagramtables.h"
#include "homology/neighbours.h"

namespace tessel::homology {

bool diagram3Choice = false;

namespace {

bool runDiagram(const diagramTable& diagram, neighbourContext& context) {
  int k = diagramRoot;
  // Entries 0 and 1 are the leaves, so an index above 1 still has a neighbour to ask; ending on 1
  // means acyclic.
  while (k > 1) {
    const diagramNode& node = diagram.nodes[k];
    k = neighbourPresent(context, node.neighbour) ? node.ifPresent : node.ifAbsent;
  }
  return k == 1;
}

}  // namespace

bool acyclicByDiagram(const cube& q, int d, const numberedSet<cube>& set, bitfield configuration) {
  neighbourContext context{q, set, configuration};
  switch (d) {
    case 1:
      return runDiagram(dimension1Diagram, context);
    case 2:
      return runDiagram(dimension2Diagram, context);
    case 3:
      return runDiagram(diagram3Choice ? dimension3SecondDiagram : dimension3FirstDiagram, context);
    default:
      // Thrown as a plain string literal, so a handler for std::exception does not catch it.
      throw "Trying to use a BDD for dimension other than 1-3.";
  }
}

}  // namespace tessel::homology
