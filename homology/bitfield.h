// A field of n bits in (n + 7) / 8 bytes: bit i is byte i / 8 under the
// mask 1 << (i mod 8). The field is one pointer and does not know its
// length; every operation takes the number of bits, and n <= 0 touches no
// byte. A field with a null pointer is undefined.
//
// A field owns its bytes only when create() made them (release() frees
// them); a field attached to a buffer leaves the buffer to its owner.
// Copies of the handle share the bytes.
#pragma once

#include <cstdint>

namespace tessel::homology {

// The number of bytes of a field of n bits; 0 for n <= 0, and no overflow
// near the top of the int range.
inline int bitfieldBytes(int n) { return n <= 0 ? 0 : n / 8 + (n % 8 != 0); }

class bitfield {
 public:
  // Points the field at the caller's buffer of at least bitfieldBytes(n)
  // bytes and clears them.
  void attach(std::uint8_t* buffer, int n);
  // Allocates and clears the bytes of n bits; throws "Not enough memory for
  // a bit field." when the allocation fails.
  void create(int n);
  // Frees the bytes made by create(); the field is undefined afterwards.
  void release();

  void copyFrom(const bitfield& other, int n);
  void clearAll(int n);
  // 1 when all bytes of n bits are equal (also for n <= 0), else 0.
  int equals(const bitfield& other, int n) const;
  // The two hash keys of the bytes.
  std::uint32_t primaryKey(int n) const;
  std::uint32_t stepKey(int n) const;
  // The lowest i with from <= i < to whose bit is set, else -1; a negative
  // from counts as 0.
  int firstSetBit(int from, int to) const;

  bool defined() const { return bytes != nullptr; }
  bool test(int i) const { return (bytes[i / 8] >> (i % 8)) & 1u; }
  void set(int i) { bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (1u << (i % 8))); }
  void clear(int i) { bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] & ~(1u << (i % 8))); }

  std::uint8_t* bytes = nullptr;
};

}  // namespace tessel::homology
