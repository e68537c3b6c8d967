/*
 * Keeps the per-dimension caches in one table and turns memory budgets into capacities. setBudget
 * only records a figure; allocate reads it, computes the capacity and builds the set, so a changed
 * budget takes effect at the next allocate for that dimension. Both vectors of the table are
 * indexed by dimension and kept equally long by extend. release drops a set but leaves its budget
 * in place.
 */
#include "homology/knownconfigs.h"

#include <climits>
#include <memory>
#include <new>
#include <vector>

#include "cubes/channels.h"
#include "homology/neighbours.h"

namespace tessel::homology {

namespace {

struct cacheTable {
  std::vector<std::unique_ptr<bitfieldSet>> sets;  // null: no cache
  std::vector<int> budget;  // -1 default size, 0 no cache, k > 0 a cache of k KB
};

// Built at start-up and destroyed at exit, dropping every set silently.
cacheTable caches;

// The bytes of one configuration of dimension d <= maxConfigDimension.
long long fieldBytes(int d) { return bitfieldBytes(neighbourCount(d)); }

}  // namespace

int knownConfigs::count() { return static_cast<int>(caches.sets.size()); }

bitfieldSet* knownConfigs::cache(int d) {
  return d >= 0 && d < count() ? caches.sets[d].get() : nullptr;
}

void knownConfigs::extend(int n) {
  if (n <= count()) return;
  const int fill = count() > 0 ? caches.budget[0] : -1;
  try {
    caches.sets.resize(n);
    caches.budget.resize(n, fill);
  } catch (const std::bad_alloc&) {
    // sets may already have grown when budget fails to; cutting it back keeps count() valid for
    // both vectors.
    caches.sets.resize(caches.budget.size());
    throw "Can't extend the table of bitfields.";
  }
}

void knownConfigs::setBudget(int kb, int d) {
  if (kb < 0 || d > maxConfigDimension) return;
  if (d >= 1) {
    extend(d + 1);
    caches.budget[d] = kb;
    return;
  }
  if (d == 0) {
    // One entry is enough to carry the default, since extend copies entry 0 into the dimensions
    // added later.
    if (count() == 0) extend(1);
    for (int& b : caches.budget)
      if (b < 0) b = kb;
    return;
  }
  for (int& b : caches.budget) b = kb;
}

int knownConfigs::budgetOf(int d) {
  if (count() == 0) return -1;
  return d >= 0 && d < count() ? caches.budget[d] : caches.budget[0];
}

int knownConfigs::capacityOf(int d, int kb) {
  if (d <= 0 || d > maxConfigDimension) return 0;
  static const int small[] = {0, 10, 300, 50000, 200000};
  const long long bytes = fieldBytes(d);
  // For d = 5 the default is as many fields as fit in 5 + 2 = 7 MB. A kb of 0 gives capacity 0,
  // which allocate takes as no cache.
  long long capacity = d <= 4 ? small[d] : ((d + d / 2) * (1LL << 20)) / bytes;
  if (kb >= 0) capacity = kb * 1024LL / bytes;
  return capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
}

void knownConfigs::allocate(int d) {
  if (d < 0 || d > maxConfigDimension) return;
  extend(d + 1);
  const int capacity = capacityOf(d, caches.budget[d]);
  // The old set goes before the new one is built, so the two never occupy memory together.
  release(d);
  if (capacity == 0) return;
  caches.sets[d] = std::make_unique<bitfieldSet>(neighbourCount(d), capacity);
  // Adding half a megabyte rounds to the nearest: 700000 bytes print as 1 MB, 500000 as 0.
  const long long megabytes = (capacity * fieldBytes(d) + 524288) / 1048576;
  msgOut << capacity << " bit fields allocated (" << megabytes << " MB) to speed up " << d
         << "-dimensional reduction.\n";
}

void knownConfigs::release(int d) {
  if (d >= count()) return;
  if (d < 0) {
    for (int k = 0; k < count(); ++k) release(k);
    return;
  }
  std::unique_ptr<bitfieldSet>& set = caches.sets[d];
  if (set && set->used() != 0)
    msgOut << set->used() << " bit fields for dimension " << d << " were used.\n";
  set.reset();
}

}  // namespace tessel::homology
