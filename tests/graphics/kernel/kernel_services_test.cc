#include "graphics/kernel/kernel_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using kernel_test::KernelTest;

// A probe that grants blocks up to a limit and remembers the sizes asked.
struct limited_memory {
  std::size_t limit;
  std::vector<std::size_t> asked;
  bool operator()(std::size_t bytes) {
    asked.push_back(bytes);
    return bytes <= limit;
  }
};

int largest_with(limited_memory& memory) {
  return rf::largest_block([&memory](std::size_t bytes) { return memory(bytes); });
}

// The answer lies at most 100,000 below the largest block granted (and
// never above it); the first size tried is 50,000,000.
TEST(LargestBlock, BisectsToWithinATenthOfAMegabyte) {
  for (const std::size_t limit :
       {std::size_t{0}, std::size_t{1}, std::size_t{99'999}, std::size_t{100'000}, std::size_t{12'345'678},
        std::size_t{50'000'000}, std::size_t{99'999'999}, std::size_t{100'000'000}, std::size_t{4'000'000'000}}) {
    SCOPED_TRACE(limit);
    limited_memory memory{limit, {}};
    const auto found = static_cast<std::size_t>(largest_with(memory));
    const std::size_t largest = limit < 100'000'000 ? limit : 100'000'000;
    EXPECT_LE(found, largest);
    EXPECT_LT(largest - found, 100'000u);
    ASSERT_FALSE(memory.asked.empty());
    EXPECT_EQ(memory.asked.front(), 50'000'000u);
    for (const std::size_t asked : memory.asked) EXPECT_LT(asked, 100'000'000u);
  }
  limited_memory none{0, {}};
  EXPECT_EQ(largest_with(none), 0);
  // The C allocator grants blocks that size here.
  EXPECT_GT(rf::largest_block(), 0);
}

TEST_F(KernelTest, ElapsedTimesSinceThePreviousCall) {
  rf::last_ticks = 0;
  rf::last_seconds = 0;
  rec.ticks = 1234;
  EXPECT_EQ(rf::elapsed_ticks(), 1234);  // the first call counts from the start
  rec.ticks = 1300;
  EXPECT_EQ(rf::elapsed_ticks(), 66);
  EXPECT_EQ(rf::elapsed_ticks(), 0);
  rec.ticks = 1000;
  EXPECT_DOUBLE_EQ(rf::elapsed_seconds(), 32.0);
  rec.ticks = 1250;
  EXPECT_DOUBLE_EQ(rf::elapsed_seconds(), 8.0);
}

// One tick (32 ms) passes with every round of the wait: a second takes 32
// rounds (31 ticks are 0.992 s).
TEST_F(KernelTest, DelaySpinsUntilTheTimeHasPassed) {
  rec.ticks = 500;
  rec.on_yield = [this] { ++rec.ticks; };
  rf::delay_seconds(1.0);
  EXPECT_EQ(rec.ticks, 532);
  EXPECT_EQ(rec.yields, 32);
  for (const double none : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    rf::delay_seconds(none);
    EXPECT_EQ(rec.yields, 32) << none;
  }
}

// Copied from the last byte to the first: a destination that overlaps the
// source from above gets the source's bytes, as memmove gives them.
TEST(CopyBytes, OverlapFromAboveAndNothingForNoBytes) {
  for (const long shift : {0L, 1L, 3L, 7L}) {
    char buffer[16], expected[16];
    for (int i = 0; i < 16; ++i) buffer[i] = expected[i] = static_cast<char>('a' + i);
    std::memmove(expected + shift, expected, 8);
    rf::copy_bytes(buffer, buffer + shift, 8);
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0) << shift;
  }
  char a[4] = {'x', 'y', 'z', 'w'}, b[4] = {'1', '2', '3', '4'};
  rf::copy_bytes(a, b, 0);
  rf::copy_bytes(a, b, -5);
  EXPECT_EQ(std::memcmp(b, "1234", 4), 0);
}

TEST_F(KernelTest, BellAndOrderlyEnd) {
  rf::beep_tone();
  EXPECT_EQ(rec.calls, std::vector<std::string>{"beep"});
  rec.echo = true;
  EXPECT_EXIT(rf::end_program(), testing::ExitedWithCode(0), "^beep\n$");
}

}  // namespace
