#include "homology/bitfield.h"

#include <cstring>
#include <new>

namespace tessel::homology {

namespace {

// The index of the lowest set bit of a byte, or -1.
int lowestBit(unsigned byte) {
  for (int j = 0; j < 8; ++j)
    if (byte & (1u << j)) return j;
  return -1;
}

// The hash of the bytes: each byte, widened to 32 bits, shifted by s and
// folded in by XOR; s starts at first and grows by increment, dropping by
// 27 whenever it passes 27.
std::uint32_t spreadBytes(const std::uint8_t* bytes, int count, std::uint32_t h,
                          unsigned first, unsigned increment) {
  unsigned s = first;
  for (int k = 0; k < count; ++k) {
    h ^= static_cast<std::uint32_t>(bytes[k]) << s;
    s += increment;
    if (s > 27) s -= 27;
  }
  return h;
}

}  // namespace

void bitfield::attach(std::uint8_t* buffer, int n) {
  bytes = buffer;
  clearAll(n);
}

void bitfield::create(int n) {
  bytes = new (std::nothrow) std::uint8_t[bitfieldBytes(n)];
  if (!bytes) throw "Not enough memory for a bit field.";
  clearAll(n);
}

void bitfield::release() {
  delete[] bytes;
  bytes = nullptr;
}

void bitfield::copyFrom(const bitfield& other, int n) {
  const int count = bitfieldBytes(n);
  if (count) std::memmove(bytes, other.bytes, static_cast<std::size_t>(count));
}

void bitfield::clearAll(int n) {
  const int count = bitfieldBytes(n);
  if (count) std::memset(bytes, 0, static_cast<std::size_t>(count));
}

int bitfield::equals(const bitfield& other, int n) const {
  const int count = bitfieldBytes(n);
  return count == 0 || std::memcmp(bytes, other.bytes, static_cast<std::size_t>(count)) == 0;
}

std::uint32_t bitfield::primaryKey(int n) const {
  return spreadBytes(bytes, bitfieldBytes(n), 0, 0, 7);
}

std::uint32_t bitfield::stepKey(int n) const {
  return spreadBytes(bytes, bitfieldBytes(n), 0x0f0f, 3, 5);
}

int bitfield::firstSetBit(int from, int to) const {
  if (from < 0) from = 0;
  if (from >= to) return -1;
  int k = from / 8;
  const int last = (to - 1) / 8;
  // The first byte without the bits below from, and, when the range ends
  // in the same byte, without the bits from to on.
  unsigned byte = bytes[k] & (0xffu << (from % 8));
  if (k == last) byte &= 0xffu >> (7 - (to - 1) % 8);
  if (byte) {
    const int j = lowestBit(byte);
    if (j < 0) throw "Bit not found.";
    return 8 * k + j;
  }
  if (k == last) return -1;
  while (++k < last && !bytes[k]) {
  }
  byte = bytes[k];
  if (k == last) byte &= 0xffu >> (7 - (to - 1) % 8);
  if (!byte) return -1;
  const int j = lowestBit(byte);
  if (j < 0) throw "Could not find the bit.";
  return 8 * k + j;
}

}  // namespace tessel::homology
