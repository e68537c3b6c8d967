#include "graphics/window/key_queue.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <thread>
#include <vector>

#include "graphics/kernel/primitives.h"

namespace {

namespace rf = rigo::fenra;

std::vector<int> drain(rf::KeyQueue& q) {
  std::vector<int> out;
  for (int k; (k = q.pop()) != rf::no_key;) out.push_back(k);
  return out;
}

TEST(KeyQueue, HoldsFifteenKeysInOrderAndDropsTheSixteenth) {
  rf::KeyQueue q;
  EXPECT_EQ(q.pop(), rf::no_key);
  std::vector<int> expected;
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(q.push(100 + i)) << i;
    expected.push_back(100 + i);
  }
  EXPECT_FALSE(q.push(999));
  EXPECT_EQ(drain(q), expected);
  // Room again once a key is taken.
  EXPECT_TRUE(q.push(7));
  EXPECT_EQ(q.pop(), 7);
  EXPECT_EQ(q.pop(), rf::no_key);
}

// The indices go round the ring many times; at every fill level the keys
// come out in the order they went in.
TEST(KeyQueue, KeepsOrderAcrossTheWrapOfTheRing) {
  rf::KeyQueue q;
  int next_in = 0, next_out = 0;
  for (int round = 0; round < 200; ++round) {
    const int fill = round % 16;  // 0 to 15 keys
    int pushed = 0;
    // Codes below no_key, which no key has.
    while (pushed < fill && q.push(next_in % 500)) {
      ++next_in;
      ++pushed;
    }
    EXPECT_EQ(pushed, fill);
    for (int k; (k = q.pop()) != rf::no_key;) EXPECT_EQ(k, next_out++ % 500);
    EXPECT_EQ(next_out, next_in);
  }
  q.push(1);
  q.clear();
  EXPECT_EQ(q.pop(), rf::no_key);
}

// One thread types, another reads, as the window and the computation do:
// nothing is lost, doubled or reordered.
TEST(KeyQueue, ATypingThreadAndAReadingThreadAgree) {
  rf::KeyQueue q;
  constexpr int count = 20000;
  std::thread typist([&] {
    for (int i = 0; i < count; ++i)
      while (!q.push(i % 500)) std::this_thread::yield();
  });
  int expected = 0, wrong = 0;
  while (expected < count) {
    const int k = q.pop();
    if (k == rf::no_key) {
      std::this_thread::yield();
      continue;
    }
    if (k != expected % 500) ++wrong;
    ++expected;
  }
  typist.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(q.pop(), rf::no_key);
}

TEST(KernelKeyCode, CursorKeysGetTheKernelsCodesAndOthersStay) {
  const struct {
    int toolkit;
    int kernel;
  } cases[] = {
      {314, 316}, {315, 317}, {316, 318}, {317, 319},                    // left, up, right, down
      {WXK_NUMPAD_LEFT, 316}, {WXK_NUMPAD_RIGHT, 318},                   // the keypad's
      {8, 8},     {10, 10},   {13, 13},   {127, 127}, {'a', 'a'}, {233, 233},  // typed as they are
      {WXK_HOME, WXK_HOME},   {WXK_END, WXK_END},
  };
  for (const auto& c : cases) EXPECT_EQ(rf::kernel_key_code(c.toolkit), c.kernel) << c.toolkit;
}

}  // namespace
