// A hashed set of bit fields of one length with one answer bit per field,
// of a capacity fixed at creation. Fields are copied into one pool
// allocated up front, so storing allocates nothing and the caller may reuse
// its field; fields are never removed, the set is dropped as a whole. Open
// addressing with double hashing over a prime number of slots.
#pragma once

#include <cstdint>

#include "homology/bitfield.h"

namespace tessel::homology {

class bitfieldSet {
 public:
  // A set for capacity fields of bitLength bits. A bit length below 1, or a
  // capacity below 1, makes an empty set that stores nothing. Throws "Not
  // enough memory for a bit field set." (slots or pool) and "Not enough
  // memory for a bit field." (answers).
  bitfieldSet(int bitLength, int capacity);
  ~bitfieldSet();
  bitfieldSet(const bitfieldSet&) = delete;
  bitfieldSet& operator=(const bitfieldSet&) = delete;

  // Stores the field with its answer (non-zero: 1) and returns -1. When an
  // equal field is already there, stores nothing and returns its stored
  // answer (the first answer stands). A full set returns -1 at once,
  // without looking, also for a field it holds (lookup still finds it).
  int store(const bitfield& field, int answer);
  // The stored answer of the field (0 or 1), or -1 when it is absent.
  int lookup(const bitfield& field) const;

  int free() const { return free_; }  // how many more fields may be stored
  int used() const { return used_; }  // how many fields were stored
  int tableSize() const { return tableSize_; }
  int bitLength() const { return bitLength_; }

 private:
  // The slot that holds an equal field, else the empty slot where the
  // search ended; -1 when tableSize probes meet neither (a table whose
  // every slot is taken).
  int probe(const bitfield& field) const;

  std::int32_t free_ = 0;
  std::int32_t used_ = 0;
  std::int32_t tableSize_ = 0;
  std::int32_t bitLength_ = 0;
  bitfield* slots_ = nullptr;  // an empty slot has a null pointer
  bitfield answers_;           // bit k: the answer of slot k
  std::uint8_t* storage_ = nullptr;
  std::uint8_t* nextFree_ = nullptr;
};

}  // namespace tessel::homology
