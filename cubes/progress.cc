/*
 * Writes a counter to conOut that successive calls redraw in place.
 */
#include "cubes/progress.h"

#include <cstdio>

#include "cubes/channels.h"

namespace tessel::homology {

void showProgress(std::int64_t k) {
  char text[64];
  // Twelve backspaces match the twelve-column padding, returning the cursor to the start.
  std::snprintf(text, sizeof text, "%12lld\b\b\b\b\b\b\b\b\b\b\b\b", static_cast<long long>(k));
  conOut << text;
}

}  // namespace tessel::homology
