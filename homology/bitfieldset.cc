#include "homology/bitfieldset.h"

#include <climits>
#include <cstddef>
#include <new>

#include "cubes/primes.h"

namespace tessel::homology {

bitfieldSet::bitfieldSet(int bitLength, int capacity) {
  if (bitLength < 1 || capacity < 1) return;
  // The table gets an eighth more slots than the capacity; a table beyond
  // the int range could not be numbered anyway.
  const long long wanted = static_cast<long long>(capacity) + capacity / 8;
  if (wanted > INT_MAX) throw "Not enough memory for a bit field set.";
  const int size = nextPrime(static_cast<int>(wanted));
  const std::size_t poolBytes =
      static_cast<std::size_t>(capacity) * static_cast<std::size_t>(bitfieldBytes(bitLength));

  slots_ = new (std::nothrow) bitfield[size];
  storage_ = slots_ ? new (std::nothrow) std::uint8_t[poolBytes] : nullptr;
  if (!storage_) {
    delete[] slots_;
    slots_ = nullptr;
    throw "Not enough memory for a bit field set.";
  }
  try {
    answers_.create(size);
  } catch (...) {
    delete[] slots_;
    delete[] storage_;
    slots_ = nullptr;
    storage_ = nullptr;
    throw;
  }
  tableSize_ = size;
  bitLength_ = bitLength;
  free_ = capacity;
  nextFree_ = storage_;
}

bitfieldSet::~bitfieldSet() {
  delete[] slots_;
  delete[] storage_;
  answers_.release();
}

int bitfieldSet::probe(const bitfield& field) const {
  const std::uint32_t size = static_cast<std::uint32_t>(tableSize_);
  std::uint32_t k = field.primaryKey(bitLength_) % size;
  std::uint32_t step = 0;
  // A prime size and a step in 1 .. size - 1 visit every slot once in size
  // probes; past that the table has no empty slot and no equal field.
  for (std::uint32_t probes = 0; probes < size; ++probes) {
    const bitfield& slot = slots_[k];
    if (!slot.defined() || slot.equals(field, bitLength_)) return static_cast<int>(k);
    if (!step) {
      step = field.stepKey(bitLength_) % size;
      if (!step) step = 1;
    }
    k += step;
    if (k >= size) k -= size;
  }
  return -1;
}

int bitfieldSet::store(const bitfield& field, int answer) {
  if (free_ == 0) return -1;
  const int k = probe(field);
  if (k < 0) return -1;
  bitfield& slot = slots_[k];
  if (slot.defined()) return answers_.test(k);
  slot.attach(nextFree_, bitLength_);
  nextFree_ += bitfieldBytes(bitLength_);
  slot.copyFrom(field, bitLength_);
  if (answer) answers_.set(k);
  --free_;
  ++used_;
  return -1;
}

int bitfieldSet::lookup(const bitfield& field) const {
  if (tableSize_ == 0) return -1;
  const int k = probe(field);
  if (k < 0 || !slots_[k].defined()) return -1;
  return answers_.test(k);
}

}  // namespace tessel::homology
