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
  // The cube of dimension d whose corner has the given number; nothing is
  // registered or checked.
  static cube withCorner(int number, int d) {
    cube c;
    c.code = static_cast<std::uint32_t>(number) | (static_cast<std::uint32_t>(d) << 26);
    return c;
  }

  int dimension() const { return static_cast<int>(code >> 26); }
  int cornerNumber() const { return static_cast<int>(code & 0x3ffffffu); }
  // The corner's stored coordinates (null for an unknown number).
  const std::int16_t* coordinates() const;

  bool operator==(const cube& other) const = default;

  std::uint32_t code = 0;
};

}  // namespace tessel::homology
