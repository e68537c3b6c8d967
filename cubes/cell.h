// A cubical cell: the product of the intervals [left_i, right_i] between
// two registered corner points. The first word holds the space dimension
// and the left corner's number, the second the cell's own dimension (the
// number of coordinates in which the corners differ) and the right
// corner's number; both numbers are in the registry of the space dimension.
#pragma once

#include <cstdint>
#include <ostream>

namespace tessel::homology {

struct outChannel;

class cubicalCell {
 public:
  cubicalCell() = default;  // both codes 0
  // Registers both corners; cellDim < 0 counts the differing coordinates.
  cubicalCell(const std::int16_t* left, const std::int16_t* right, int spaceDim,
              int cellDim = -1);

  int spaceDimension() const { return static_cast<int>(first >> 26); }
  int cellDimension() const { return static_cast<int>(second >> 26); }
  int leftNumber() const { return static_cast<int>(first & 0x3ffffffu); }
  int rightNumber() const { return static_cast<int>(second & 0x3ffffffu); }

  bool operator==(const cubicalCell& other) const = default;

  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

// The cell's text in the style of cellOutputStyle: "[(0,0)(1,1)]", or the
// product form "(0,1)x(5)" when bit 0 is set.
std::ostream& operator<<(std::ostream& out, const cubicalCell& c);
// Writes the cell on each target of the channel, flushing each after the
// cell when the channel flushes.
outChannel& operator<<(outChannel& out, const cubicalCell& c);

}  // namespace tessel::homology
