/*
 * Redraws a console counter in place.
 */
#include "homology/progress.h"

#include <iomanip>

#include "cubes/channels.h"

namespace tessel::homology {

// The width and the backspace count must match.
void showProgress(long long k) { conOut << std::setw(12) << k << "\b\b\b\b\b\b\b\b\b\b\b\b"; }

}  // namespace tessel::homology
