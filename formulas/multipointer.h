// A multi-index: the non-decreasing list of the variables a partial
// derivative is taken by, as an owned array of ints with its length (0 for
// the value itself).
#pragma once

#include "numerics/linalg/vector.h"

namespace rigo::map {

class Multipointer : public Vector<int, 0> {
 public:
  // length entries left for the caller to fill.
  explicit Multipointer(int length) : Vector<int, 0>(length) {}
  // length entries copied from values.
  Multipointer(int length, const int* values) : Vector<int, 0>(length, values) {}

  int length() const { return dimension(); }
};

}  // namespace rigo::map
