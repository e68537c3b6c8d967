// A cube of the integer grid: one 32-bit code holding the space dimension
// (bits 26 to 31) and the number of the lower corner point in the point
// registry of that dimension (bits 0 to 25). The cube with corner x is the
// product of the intervals [x_i, x_i + 1].
#pragma once

#include <cstdint>

namespace tessel::homology {

class cube {
 public:
  cube() = default;  // code 0: dimension 0
  // Registers the corner x when new; throws for d outside 1 to 25.
  cube(const std::int16_t* x, int d);

  int dimension() const { return static_cast<int>(code >> 26); }
  int cornerNumber() const { return static_cast<int>(code & 0x3ffffffu); }
  // The corner's stored coordinates (null for an unknown number).
  const std::int16_t* coordinates() const;

  bool operator==(const cube& other) const = default;

  std::uint32_t code = 0;
};

// Double hashing of cubes in tables of prime size s; the step is in 1..s-1.
inline std::uint32_t hashKey(const cube& q, std::uint32_t s) {
  const std::uint32_t k = q.code;
  return (((k & 0x555555u) << 17) + ((k & 0xaa00aau) << 7) + ((k & 0xaa00u) >> 7)) % s;
}

inline std::uint32_t hashStep(const cube& q, std::uint32_t s) {
  const std::uint32_t k = q.code;
  return ((((k & 0xaaaaaau) << 18) + ((k >> 8) & 0x555555u) + ((k & 0x555555u) << 10)) %
          (s - 1)) + 1;
}

}  // namespace tessel::homology
