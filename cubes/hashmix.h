// Double hashing in tables of prime size from one 64-bit code of a key.
// Codes are cut into runs of eight (code / 8); each run starts at its own
// pseudo-random place in the table and its codes take consecutive slots
// from there, so that neighbouring keys (points next to each other, cubes
// numbered one after the other) share cache lines, while the runs lie
// about the table without any pattern a probe sequence could follow. The
// step comes from a mix of the whole code, so keys whose first slots meet
// part at once. Every bit of the code counts in both.
#pragma once

#include <cstdint>

namespace tessel::homology {

// A bijection of the 64-bit values that spreads each input bit over all
// output bits (two rounds of xor-shift and multiplication by odd constants).
inline std::uint64_t mixedCode(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// A value below 2^32 scaled onto 0 .. n - 1 by a multiplication.
inline std::uint32_t scaledOnto(std::uint64_t below2to32, std::uint32_t n) {
  return static_cast<std::uint32_t>((below2to32 * n) >> 32);
}

// The first slot in a table of size s (below 2^31): 0 to s - 1.
inline std::uint32_t firstSlotOf(std::uint64_t code, std::uint32_t s) {
  const std::uint32_t slot = scaledOnto(mixedCode(code >> 3) >> 32, s) + static_cast<std::uint32_t>(code & 7);
  return slot >= s ? slot - s : slot;
}

// The step in a table of prime size s: 1 to s - 1, so that the probe
// sequence visits every slot.
inline std::uint32_t stepOf(std::uint64_t code, std::uint32_t s) {
  return scaledOnto(mixedCode(code) >> 32, s - 1) + 1;
}

}  // namespace tessel::homology
