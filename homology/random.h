// The pseudo-random numbers behind the randomised choices of the homology
// code (starts and steps of matrix reductions, the order of collapses).
// They come from the C runtime's rand(), which the program never seeds; the
// answers do not depend on them, only the work done and the traces. Tests
// seed rand() or put a source of their own in its place.
#pragma once

#include <cstdint>

namespace tessel::homology {

// A source with the contract of rand().
using randomSource = int (*)();

// The next number of the current source, in 0 .. RAND_MAX. Unsigned, so
// that sums such as randomNumber() + 17 cannot overflow.
std::uint32_t randomNumber();
// Makes f the source and returns the previous one; null stands for rand().
randomSource replaceRandomSource(randomSource f);
// Seeds rand().
void seedRandom(unsigned seed);

}  // namespace tessel::homology
