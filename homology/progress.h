// The console progress counter of long computations.
#pragma once

namespace tessel::homology {

// Writes k on conOut right-aligned in 12 places, then twelve backspaces,
// so that the next output overwrites it.
void showProgress(long long k);

}  // namespace tessel::homology
