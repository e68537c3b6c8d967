// The combinatorics of partial derivatives of any order that the C^n Taylor
// machinery sums over: merged index lists, the set partitions of the
// positions of a multi-index (the blocks of the multivariate chain rule),
// kept in a process-wide table, and the lists of all variable lists.
#pragma once

#include <vector>

#include "formulas/multipointer.h"

namespace rigo::dynsys {

using map::Multipointer;

// Blocks of positions 0..n-1, each strictly increasing, in the order of
// their smallest position.
using Partition = std::vector<Multipointer>;

// Entry n(n-1)/2 + k - 1 holds every partition of n positions into exactly
// k blocks (1 <= k <= n); rows n = 1..subIndexRowCount are built, each whole.
// Not locked: only the computing thread uses it.
extern std::vector<std::vector<Partition>> subIndexTable;
extern int subIndexRowCount;

// All entries of the ascending lists a and b, ascending; of two equal
// entries b's comes first.
Multipointer mergeIndexLists(const Multipointer& a, const Multipointer& b);

// The partitions of n positions into k blocks, building the table up to row
// n first. The reference stays valid until a call with a larger n grows the
// table. Throws std::runtime_error unless 1 <= k <= n.
const std::vector<Partition>& subIndices(int n, int k);

// Resizes table to maxLength elements and appends to element L-1 every list
// of L variables in 0..dimension-1, in lexicographic order.
void allIndexLists(int dimension, int maxLength, std::vector<std::vector<Multipointer>>& table);

}  // namespace rigo::dynsys
