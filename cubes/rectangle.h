// An iterator over the integer points y of the box left_i <= y_i < right_i,
// first coordinate fastest. The corners are the caller's arrays (not
// copied) and must stay alive and unchanged while it iterates.
#pragma once

#include <cstdint>

namespace tessel::homology {

class rectangle {
 public:
  rectangle(const std::int16_t* left, const std::int16_t* right, int dimension);
  ~rectangle();
  rectangle(const rectangle&) = delete;
  rectangle& operator=(const rectangle&) = delete;

  // The next point (the iterator's own array, overwritten by the next
  // call), or null at the end of a pass; the call after that null starts a
  // new pass. An empty box yields null at once.
  const std::int16_t* next();
  // Back to the left corner.
  void restart();

 private:
  std::int32_t dimension_;
  const std::int16_t* left_;
  const std::int16_t* right_;
  std::int16_t* current_ = nullptr;
  bool atStart_ = true;
};

}  // namespace tessel::homology
