#include "cubes/rectangle.h"

#include <new>

namespace tessel::homology {

rectangle::rectangle(const std::int16_t* left, const std::int16_t* right, int dimension)
    : dimension_(dimension < 1 ? 0 : dimension), left_(left), right_(right) {
  if (!dimension_) return;
  current_ = new (std::nothrow) std::int16_t[dimension_];
  if (!current_) throw "Can't allocate memory for a rectangle.";
  restart();
}

rectangle::~rectangle() { delete[] current_; }

void rectangle::restart() {
  for (int i = 0; i < dimension_; ++i) current_[i] = left_[i];
  atStart_ = true;
}

const std::int16_t* rectangle::next() {
  if (!dimension_) return nullptr;
  if (atStart_) {
    // An empty box stays at its start, so every pass over it is empty
    // rather than stepping out of the box.
    for (int i = 0; i < dimension_; ++i)
      if (left_[i] >= right_[i]) return nullptr;
    atStart_ = false;
    return current_;
  }
  // An odometer: carry into the next coordinate whenever one reaches its
  // bound; after the last point every coordinate is back at left.
  for (int i = 0; i < dimension_; ++i) {
    ++current_[i];
    if (current_[i] < right_[i]) return current_;
    current_[i] = left_[i];
  }
  atStart_ = true;
  return nullptr;
}

}  // namespace tessel::homology
