/*
 * Checks that the random numbers follow rand() for a given seed, and that another source can be
 * swapped in and out. The source is shared state, so the second test puts the default back and
 * confirms it by seeding again.
 */
#include "homology/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tessel::homology {
namespace {

std::vector<std::uint32_t> draw(int n) {
  std::vector<std::uint32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(randomNumber());
  return v;
}

TEST(Random, SeededSequencesRepeat) {
  seedRandom(42);
  const std::vector<std::uint32_t> first = draw(20);
  seedRandom(42);
  EXPECT_EQ(draw(20), first);
  std::srand(42);  // the numbers are rand()'s
  for (std::uint32_t v : first) EXPECT_EQ(v, static_cast<std::uint32_t>(std::rand()));
}

int scripted() {
  static const int values[] = {-1, INT_MAX, 17, INT_MIN, 0};
  static int next = 0;
  return values[next++ % 5];
}

// A replacement is used as it is, folded into 0 .. RAND_MAX when it strays.
TEST(Random, ReplacedSource) {
  ASSERT_EQ(RAND_MAX, INT_MAX);
  EXPECT_EQ(replaceRandomSource(&scripted), nullptr);
  // The expected values keep the low 31 bits: -1 becomes 0x7fffffff, INT_MIN becomes 0, and 17 is
  // unchanged. Five draws use up the script once.
  EXPECT_EQ(draw(5), (std::vector<std::uint32_t>{0x7fffffffu, 0x7fffffffu, 17u, 0u, 0u}));
  EXPECT_EQ(replaceRandomSource(nullptr), &scripted);
  seedRandom(3);
  const std::vector<std::uint32_t> fromRand = draw(3);
  std::srand(3);
  for (std::uint32_t v : fromRand) EXPECT_EQ(v, static_cast<std::uint32_t>(std::rand()));
}

}  // namespace
}  // namespace tessel::homology
