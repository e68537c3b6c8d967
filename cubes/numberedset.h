// A set that numbers its elements 0, 1, 2, ... in the order they were
// added. Lookups search linearly while the set is small and use open
// addressing with double hashing once it has reached 30 elements (until
// removals bring it down to 14). Removing an element gives its number to
// the last element, so numbers stay dense.
// The element type provides == and either hashCode(e), a 64-bit code equal
// for equal elements, from which the set derives the first slot and the
// step (cubes and cells, codehash.h), or hashKey(e, s) and hashStep(e, s)
// themselves (s the prime table size, the step in 1..s-1); both are found
// by argument-dependent lookup.
#pragma once

#include <concepts>
#include <cstdint>

#include "cubes/codehash.h"
#include "cubes/hashcounters.h"
#include "cubes/hashmix.h"
#include "cubes/multitable.h"
#include "cubes/primes.h"

namespace tessel::homology {

template <class T>
class numberedSet {
 public:
  // withoutStatistics = 0 makes the set keep hashing statistics, which it
  // reports on msgOut when destroyed.
  explicit numberedSet(int initialSize = 0, int withoutStatistics = 1);
  numberedSet(const numberedSet& src);
  ~numberedSet();
  numberedSet& operator=(const numberedSet& src);

  // Element number n; throws for n outside 0..count-1.
  const T& operator[](int n) const;
  // The element's number, adding it at the end when new.
  int include(const T& e);
  void includeAll(const numberedSet& other);
  // 0, or -1 when e is not in the set.
  int exclude(const T& e);
  // 0, or -1 when n is not a number of the set.
  int excludeNumber(int n);
  void excludeAll(const numberedSet& other);
  // The element's number, or -1.
  int numberOf(const T& e) const;
  bool isSubsetOf(const numberedSet& other) const;
  // The hash slot holding e, or the empty slot where its search ended.
  // *firstDeleted, when given, receives the first deleted slot met (or -1).
  int probe(const T& e, int* firstDeleted = nullptr) const;
  // Rebuilds the hash table with about the requested number of slots
  // (3 * count + 137 when the request is outside 2n+137..4n+137).
  void resizeHashTable(int requested);

  bool hashing() const { return hashing_ != 0; }
  int tableSize() const { return tableSize_; }
  int deletedSlots() const { return deleted_; }
  const hashCounters* statistics() const { return stats_; }

 private:
  hashCounters* stats_;

 public:
  // The number of elements; users walk them by number from 0 to count-1.
  std::int32_t count = 0;

 private:
  multitable<T> elements_;
  std::int32_t hashing_ = 0;
  roundedPrime tableSize_;
  std::int32_t deleted_ = 0;
  multitable<int> table_;  // -1 empty, -2 deleted, else an element number

  int linearSearch(const T& e) const;
  static std::uint32_t firstSlot(const T& e, std::uint32_t size);
  static std::uint32_t step(const T& e, std::uint32_t size);
};

template <class T>
concept hashedByCode = requires(const T& e) {
  { hashCode(e) } -> std::same_as<std::uint64_t>;
};

template <class T>
std::uint32_t numberedSet<T>::firstSlot(const T& e, std::uint32_t size) {
  if constexpr (hashedByCode<T>) {
    return firstSlotOf(hashCode(e), size);
  } else {
    return hashKey(e, size);
  }
}

template <class T>
std::uint32_t numberedSet<T>::step(const T& e, std::uint32_t size) {
  if constexpr (hashedByCode<T>) {
    return stepOf(hashCode(e), size);
  } else {
    return hashStep(e, size);
  }
}

template <class T>
numberedSet<T>::numberedSet(int initialSize, int withoutStatistics)
    : stats_(withoutStatistics ? nullptr : new hashCounters),
      elements_(initialSize < 1 ? 30 : initialSize),
      tableSize_(initialSize + initialSize / 4 + 137),
      table_(tableSize_) {}

template <class T>
numberedSet<T>::numberedSet(const numberedSet& src)
    : stats_(nullptr),
      count(src.count),
      elements_(src.elements_),
      hashing_(src.hashing_),
      tableSize_(src.tableSize_),
      deleted_(src.deleted_),
      table_(src.table_) {
  if (src.stats_) stats_ = new hashCounters;
}

template <class T>
numberedSet<T>::~numberedSet() {
  if (!stats_) return;
  try {
    writeStatisticsLine(*stats_);
  } catch (...) {
    // A report that cannot be written is not worth a terminated process.
  }
  delete stats_;
}

template <class T>
numberedSet<T>& numberedSet<T>::operator=(const numberedSet& src) {
  elements_ = src.elements_;
  table_ = src.table_;
  count = src.count;
  hashing_ = src.hashing_;
  tableSize_ = src.tableSize_;
  deleted_ = src.deleted_;
  // Own counters continue; a source with statistics gives new ones to a
  // destination without.
  if (src.stats_ && !stats_) stats_ = new hashCounters;
  return *this;
}

template <class T>
const T& numberedSet<T>::operator[](int n) const {
  if (n < 0 || n >= count) throw "Trying to get an element out of range.";
  return elements_.elementAt(n);
}

template <class T>
int numberedSet<T>::probe(const T& e, int* firstDeleted) const {
  if (!hashing_) throw "Hashing is turned off.";
  const std::uint32_t size = static_cast<std::uint32_t>(static_cast<int>(tableSize_));
  std::uint32_t slot = firstSlot(e, size);
  if (firstDeleted) *firstDeleted = -1;
  if (stats_) ++stats_->hits;
  std::uint32_t stride = 0;
  for (;;) {
    const int v = table_.elementAt(static_cast<int>(slot));
    if (v == -1) return static_cast<int>(slot);
    if (v >= 0 && elements_.elementAt(v) == e) return static_cast<int>(slot);
    if (firstDeleted && *firstDeleted < 0 && v == -2) *firstDeleted = static_cast<int>(slot);
    if (!stride) stride = step(e, size);
    slot += stride;
    if (slot >= size) slot -= size;
    if (stats_) ++stats_->attempts;
  }
}

template <class T>
void numberedSet<T>::resizeHashTable(int requested) {
  if (stats_) ++stats_->rehashes;
  const std::int64_t n = count;
  std::int64_t a = requested;
  if (a < 2 * n + 137 || a > 4 * n + 137) a = 3 * n + 137;
  if (a < tableSize_) table_ = multitable<int>(32);
  tableSize_ = static_cast<int>(a);
  deleted_ = 0;
  table_.fillFirst(-1, tableSize_);
  for (int i = 0; i < count; ++i) {
    const int slot = probe(elements_.elementAt(i));
    if (table_.elementAt(slot) != -1) throw "A repeated element in a set!";
    table_[slot] = i;
  }
}

template <class T>
int numberedSet<T>::linearSearch(const T& e) const {
  for (int i = 0; i < count; ++i)
    if (elements_.elementAt(i) == e) return i;
  return -1;
}

template <class T>
int numberedSet<T>::include(const T& e) {
  if (hashing_) {
    // Tested before the search, also when e turns out to be present.
    if (tableSize_ - deleted_ < count + count / 2 + 19) resizeHashTable(0);
    int firstDeleted;
    const int slot = probe(e, &firstDeleted);
    const int v = table_.elementAt(slot);
    if (v >= 0) return v;
    elements_[count] = e;
    // A reused deleted slot stays counted: deleted counts every removal
    // since the last rebuild.
    table_[firstDeleted >= 0 ? firstDeleted : slot] = count;
    return count++;
  }
  const int found = linearSearch(e);
  if (found >= 0) return found;
  elements_[count] = e;
  const int number = count++;
  if (count > 29) {
    hashing_ = 1;
    resizeHashTable(0);
  }
  return number;
}

template <class T>
void numberedSet<T>::includeAll(const numberedSet& other) {
  for (int i = 0; i < other.count; ++i) include(other.elements_.elementAt(i));
}

template <class T>
int numberedSet<T>::exclude(const T& e) {
  if (!hashing_) {
    const int b = linearSearch(e);
    if (b < 0) return -1;
    --count;
    elements_[b] = elements_.elementAt(count);
    return 0;
  }
  const int slot = probe(e);
  const int b = table_.elementAt(slot);
  if (b < 0) return -1;
  // e may be one of this set's own elements: it is not used after the
  // last element has been moved into its number.
  table_[slot] = -2;
  ++deleted_;
  --count;
  if (b != count) {
    const T& last = elements_.elementAt(count);
    table_[probe(last)] = b;
    elements_[b] = last;
  }
  if (count <= 14)
    hashing_ = 0;
  else if (count + 19 < deleted_)
    resizeHashTable(0);
  return 0;
}

template <class T>
int numberedSet<T>::excludeNumber(int n) {
  if (n < 0 || n >= count) return -1;
  if (hashing_) return exclude(elements_.elementAt(n));
  --count;
  if (n != count) elements_[n] = elements_.elementAt(count);
  return 0;
}

template <class T>
void numberedSet<T>::excludeAll(const numberedSet& other) {
  if (&other == this) {
    // Walking a set while removing from it would skip elements.
    while (count > 0) excludeNumber(count - 1);
    return;
  }
  if (count < other.count) {
    // Walk this (smaller) set; a removed number receives the last element,
    // which is examined next.
    int b = 0;
    while (b < count) {
      if (other.numberOf(elements_.elementAt(b)) < 0) {
        ++b;
      } else if (hashing_) {
        exclude(elements_.elementAt(b));
      } else {
        --count;
        elements_[b] = elements_.elementAt(count);
      }
    }
    return;
  }
  for (int i = 0; i < other.count; ++i) exclude(other.elements_.elementAt(i));
}

template <class T>
int numberedSet<T>::numberOf(const T& e) const {
  if (!hashing_) return linearSearch(e);
  return table_.elementAt(probe(e));
}

template <class T>
bool numberedSet<T>::isSubsetOf(const numberedSet& other) const {
  if (count && !other.count) return false;
  for (int i = 0; i < count; ++i)
    if (other.numberOf(elements_.elementAt(i)) < 0) return false;
  return true;
}

}  // namespace tessel::homology
