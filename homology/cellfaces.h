// The faces of codimension one of a cubical cell and their incidence
// numbers. A cell of dimension k whose corners a (left) and b (right)
// differ in the coordinates i_0 < i_1 < ... < i_(k-1) has 2k faces:
// face j < k is the upper face in coordinate i_j (a with that coordinate
// taken from b, and b), with incidence (-1)^j; face j >= k is the lower
// face in coordinate i_(j-k) (a, and b with that coordinate taken from a),
// with incidence (-1)^(j-k+1). These signs make every boundary of a
// boundary zero.
#pragma once

#include <cstdint>

#include "cubes/cell.h"
#include "cubes/pointregistry.h"

namespace tessel::homology {

class cellFaces {
 public:
  // Reads the cell's corners. Throws "False cubical cell's dimension." when
  // the corners differ in fewer coordinates than the cell's dimension says
  // (or are unknown), and "Trying to retrieve forgotten coordinates.".
  explicit cellFaces(const cubicalCell& c);

  // 2k: the number of faces.
  int count() const { return 2 * dim_; }
  // Face j, 0 <= j < count(); its corners are registered.
  cubicalCell face(int j) const;
  // +1 or -1 (1 or p - 1 modulo p once taken as a coefficient).
  int incidence(int j) const { return j < dim_ ? (j % 2 ? -1 : 1) : ((j - dim_) % 2 ? 1 : -1); }

 private:
  int space_ = 0;
  int dim_ = 0;
  std::int16_t left_[maxSpaceDimension] = {};
  std::int16_t right_[maxSpaceDimension] = {};
  int spans_[maxSpaceDimension] = {};  // i_0 < i_1 < ...
};

}  // namespace tessel::homology
