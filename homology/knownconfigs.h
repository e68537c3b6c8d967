// The process-wide cache of acyclicity answers computed for neighbourhood
// configurations, one fixed-capacity bit-field set per dimension. A cache
// is sized once from a memory budget when first needed and never grows;
// once full it stores no more answers.
#pragma once

#include "homology/bitfieldset.h"

namespace tessel::homology {

// The highest dimension whose configurations (3^d - 1 bits) the cache and
// the homology path serve: from d = 20 on the bit count exceeds an int.
constexpr int maxConfigDimension = 19;

class knownConfigs {
 public:
  // Grows the table to n dimensions (new budgets copy that of dimension 0,
  // or -1 in a table that was empty); "Can't extend the table of
  // bitfields." when memory runs out.
  static void extend(int n);
  // The budget in KB of dimension d (0: no cache); d = 0 sets it for every
  // dimension without a budget of its own, d < 0 for every dimension. A
  // negative kb, or a dimension beyond maxConfigDimension, changes
  // nothing.
  static void setBudget(int kb, int d);
  // -1 for an empty table; the budget of d, or that of dimension 0 for a
  // dimension beyond the table.
  static int budgetOf(int d);
  // Makes the cache of d (replacing an existing one) with the capacity of
  // its budget or the default one, and reports its size on msgOut.
  // Nothing for d < 0 or d > maxConfigDimension; dimension 0 gets none.
  static void allocate(int d);
  // Drops the cache of d (of every dimension for d < 0), reporting on
  // msgOut how many fields it held when it held any.
  static void release(int d);

  static int count();
  // The cache of d, or null.
  static bitfieldSet* cache(int d);
  // The capacity allocate(d) gives the cache of d under the budget kb
  // (negative: the default).
  static int capacityOf(int d, int kb);
};

}  // namespace tessel::homology
