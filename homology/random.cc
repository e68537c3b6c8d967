#include "homology/random.h"

#include <cstdlib>

namespace tessel::homology {

namespace {
randomSource source = nullptr;  // null: rand()
}  // namespace

std::uint32_t randomNumber() {
  const int r = source ? source() : std::rand();
  // A replacement may stray outside rand()'s range; fold it back so that
  // every caller may rely on 0 .. RAND_MAX.
  return static_cast<std::uint32_t>(r) % (static_cast<std::uint32_t>(RAND_MAX) + 1u);
}

randomSource replaceRandomSource(randomSource f) {
  const randomSource previous = source;
  source = f;
  return previous;
}

void seedRandom(unsigned seed) { std::srand(seed); }

}  // namespace tessel::homology
