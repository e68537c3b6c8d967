// Double hashing in tables of prime size from one 64-bit code of a key.
//
// First slot: the table is seen as whole blocks of 8 slots (32 bytes). The
// codes are cut into runs of 8 (code / 8); the runs are spread over the
// blocks by a pseudo-random permutation, one run to a block, and the codes
// of a run take the slots of its block in their order, turned by an amount
// that depends on the run. Codes that follow one another (cubes numbered
// one after the other, points side by side) thus share cache lines and do
// not collide at all until they span the table, while the occupied blocks
// lie about the table without a pattern that a probe sequence could follow
// for long.
//
// Step: from a mix of the whole code, so keys whose first slots meet part
// at once. Every bit of the code counts in both.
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

// A bijection of 0 .. mask (mask = 2^k - 1, half = ceil(k / 2)):
// multiplications by odd constants and xor-shifts, all modulo 2^k.
inline std::uint32_t permutedBlock(std::uint32_t x, std::uint32_t mask, int half) {
  x = (x * 0x9e3779b1u) & mask;
  x ^= x >> half;
  x = (x * 0x85ebca6bu) & mask;
  x ^= x >> half;
  return x;
}

// The first slot in a table of size s (1 to 2^31 - 1): 0 to s - 1. The
// blocks used are an odd number (s/8 or one less), so that runs whose
// distance is a power of two still meet every block; their permutation is
// the one of 0 .. 2^k - 1 applied until it lands among them (twice at most
// on average, since 2^k is less than twice their number). Slots beyond the
// last block used are reached by steps. Tables of fewer than three blocks
// take the code modulo the size.
inline std::uint32_t firstSlotOf(std::uint64_t code, std::uint32_t s) {
  if (s < 24) [[unlikely]] return static_cast<std::uint32_t>(code % s);
  const std::uint32_t c = static_cast<std::uint32_t>(code ^ (code >> 32));
  const std::uint32_t run = c >> 3, blocks = ((s >> 3) - 1) | 1;
  const int k = 32 - __builtin_clz(blocks - 1);
  const std::uint32_t mask = (1u << k) - 1;
  std::uint32_t block = run % blocks;
  do {
    block = permutedBlock(block, mask, (k + 1) / 2);
  } while (block >= blocks);
  const std::uint32_t turn = (run * 0x9e3779b9u) >> 29;
  return block * 8 + ((c + turn) & 7);
}

// The step in a table of prime size s: 1 to s - 1, so that the probe
// sequence visits every slot. From 8 on (and at most s - 9) it leaves the
// block of the slot it starts from at once, instead of creeping through
// full blocks one slot at a time; blocks of 8 keep short the creep of the
// rarer steps near a fraction of the size with a small denominator (near
// s/3, say, three probes move one slot).
inline std::uint32_t stepOf(std::uint64_t code, std::uint32_t s) {
  const std::uint64_t mix = mixedCode(code) >> 32;
  if (s < 24) [[unlikely]] return scaledOnto(mix, s - 1) + 1;
  return scaledOnto(mix, s - 16) + 8;
}

}  // namespace tessel::homology
