// The console progress counter of long computations.
#pragma once

#include <cstdint>

namespace tessel::homology {

// Writes k on conOut right-aligned in 12 places, then twelve backspaces,
// so that the next output overwrites it.
void showProgress(std::int64_t k);

}  // namespace tessel::homology
