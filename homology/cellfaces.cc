/*
 * Splits a cubical cell into its faces of codimension one: the constructor copies both corners and
 * records the coordinates in which they differ, and face builds each face from those copies.
 */
#include "homology/cellfaces.h"

namespace tessel::homology {

cellFaces::cellFaces(const cubicalCell& c) : space_(c.spaceDimension()), dim_(c.cellDimension()) {
  if (dim_ == 0) return;
  const std::int16_t* a = space_ ? coordsOf(c.leftNumber(), space_) : nullptr;
  const std::int16_t* b = space_ ? coordsOf(c.rightNumber(), space_) : nullptr;
  if (!a || !b || space_ > maxSpaceDimension) throw "False cubical cell's dimension.";
  int found = 0;
  for (int i = 0; i < space_; ++i) {
    left_[i] = a[i];
    right_[i] = b[i];
    if (a[i] != b[i] && found < dim_) spans_[found++] = i;
  }
  if (found < dim_) throw "False cubical cell's dimension.";
}

cubicalCell cellFaces::face(int j) const {
  if (j < 0 || j >= 2 * dim_) throw "False dimension of a cubical cell.";
  std::int16_t corner[maxSpaceDimension];
  if (j < dim_) {
    const int i = spans_[j];
    for (int k = 0; k < space_; ++k) corner[k] = left_[k];
    corner[i] = right_[i];
    return cubicalCell(corner, right_, space_, dim_ - 1);
  }
  // For the square with corners (0,0) and (1,1), j = 0 gives the face from (1,0) to (1,1), while j
  // = 2 uses spans_[0] again and gives (0,0) to (0,1).
  const int i = spans_[j - dim_];
  for (int k = 0; k < space_; ++k) corner[k] = right_[k];
  corner[i] = left_[i];
  return cubicalCell(left_, corner, space_, dim_ - 1);
}

}  // namespace tessel::homology
