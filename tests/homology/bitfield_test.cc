#include "homology/bitfield.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tessel::homology {
namespace {

bitfield over(std::vector<std::uint8_t>& bytes) {
  bitfield f;
  f.bytes = bytes.data();
  return f;
}

// Keys worked out by hand: each byte is shifted (primary: 0, 7, 14, 21,
// 1, ...; step: 3, 8, 13, 18, 23, 1, ...) and folded in by XOR.
TEST(Bitfield, HashKeysOfFixedBytes) {
  // Primary shifts 0, 7, 14, 21, 1, 8, 15, 22, 2, 9, 16, 23, 3, 10, 17, 24,
  // 4, 11, 18, 25, 5, 12, 19, 26, 6, 13, 20, 27; step shifts 3, 8, 13, 18,
  // 23, 1, 6, 11, 16, 21, 26, 4, 9, 14, 19, 24, 2, 7, 12, 17, 22, 27, 5, 10,
  // 15, 20, 25, 3.
  std::vector<std::uint8_t> shiftTo27Primary(28, 0), shiftTo27Step(22, 0);
  shiftTo27Primary[27] = 0xff;  // primary shift 27, step shift 3
  shiftTo27Step[21] = 0xff;     // primary shift 12, step shift 27
  const struct {
    std::vector<std::uint8_t> bytes;
    std::uint32_t primary, step;
  } cases[] = {
      // Zeros change nothing: h keeps its start.
      {{0x00, 0x00, 0x00, 0x00}, 0x0u, 0x0f0fu},
      // primary: 0xff ^ 0x7f80 ^ 0x3fc000 ^ (3 << 21 = 0x600000) = 0x5fbf7f;
      // step: 0x0f0f ^ 0x7f8 ^ 0xff00 ^ 0x1fe000 ^ (3 << 18 = 0xc0000)
      //   = 0x08f7 -> 0xf7f7 -> 0x1f17f7 -> 0x1317f7.
      {{0xff, 0xff, 0xff, 0x03}, 0x5fbf7fu, 0x1317f7u},
      // One byte: primary shift 0, step shift 3: 0x0f0f ^ 0x408 = 0x0b07.
      {{0x81}, 0x81u, 0x0b07u},
      // 0xff << 27 keeps the low five bits of the byte: 0xf8000000.
      {shiftTo27Primary, 0xf8000000u, 0x0f0fu ^ 0x7f8u},
      {shiftTo27Step, 0xff000u, 0x0f0fu ^ 0xf8000000u},
  };
  for (auto c : cases) {
    const int n = 8 * static_cast<int>(c.bytes.size());
    const bitfield f = over(c.bytes);
    EXPECT_EQ(f.primaryKey(n), c.primary) << c.bytes.size();
    EXPECT_EQ(f.stepKey(n), c.step) << c.bytes.size();
    // The last byte counts from its first bit on.
    EXPECT_EQ(f.primaryKey(n - 7), c.primary);
    EXPECT_EQ(f.stepKey(n - 7), c.step);
  }
  std::vector<std::uint8_t> b{0xff, 0xff, 0xff, 0x03};
  EXPECT_EQ(over(b).primaryKey(24), 0xffu ^ 0x7f80u ^ 0x3fc000u);  // the fourth byte left out
  EXPECT_EQ(over(b).primaryKey(0), 0u);
  EXPECT_EQ(over(b).stepKey(-3), 0x0f0fu);
}

// Bits 3, 9, 17 and 23 of four bytes.
TEST(Bitfield, FirstSetBitCases) {
  std::vector<std::uint8_t> b{0x08, 0x02, 0x82, 0x00};
  const bitfield f = over(b);
  const struct {
    int from, to, expected;
  } cases[] = {
      {0, 32, 3},   {-5, 32, 3},  {4, 32, 9},   // across a byte boundary
      {4, 9, -1},   {4, 10, 9},                // the range ends inside byte 1
      {10, 17, -1}, {10, 18, 17}, {18, 23, -1}, {18, 24, 23}, {24, 32, -1},
      {1, 3, -1},   {1, 4, 3},    {3, 4, 3},    {4, 8, -1},  // inside one byte
      {17, 18, 17}, {4, 4, -1},   {5, 3, -1},   {-3, -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.firstSetBit(c.from, c.to), c.expected) << c.from << " " << c.to;
}

// Every range of random fields against a bit-by-bit search.
TEST(Bitfield, FirstSetBitAgreesWithNaiveSearch) {
  std::mt19937 gen(5);
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<std::uint8_t> b(5);
    for (auto& x : b) x = static_cast<std::uint8_t>(gen() & gen() & gen());  // sparse bits
    const bitfield f = over(b);
    for (int from = -2; from <= 41; ++from)
      for (int to = -1; to <= 40; ++to) {
        int expected = -1;
        for (int i = from < 0 ? 0 : from; i < to; ++i)
          if (b[i / 8] & (1 << (i % 8))) {
            expected = i;
            break;
          }
        ASSERT_EQ(f.firstSetBit(from, to), expected) << trial << ": " << from << " " << to;
      }
  }
}

TEST(Bitfield, ByteOperations) {
  bitfield a;
  a.create(20);
  ASSERT_TRUE(a.defined());
  for (int i = 0; i < 24; ++i) EXPECT_FALSE(a.test(i));
  a.set(0);
  a.set(19);
  a.set(9);
  a.clear(9);
  EXPECT_EQ(a.bytes[0], 0x01);
  EXPECT_EQ(a.bytes[1], 0x00);
  EXPECT_EQ(a.bytes[2], 0x08);

  std::vector<std::uint8_t> buffer{0xaa, 0xbb, 0xcc, 0xdd};
  bitfield b;
  b.attach(buffer.data(), 0);  // no byte touched
  EXPECT_EQ(buffer[0], 0xaa);
  b.attach(buffer.data(), 17);  // three bytes cleared
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 0, 0, 0xdd}));
  EXPECT_EQ(b.equals(a, 20), 0);
  EXPECT_EQ(b.equals(a, 0), 1);
  EXPECT_EQ(b.equals(a, 8), 0);
  EXPECT_EQ(b.equals(a, 16), 0);
  b.copyFrom(a, 20);
  EXPECT_EQ(b.equals(a, 20), 1);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0x01, 0, 0x08, 0xdd}));
  b.clearAll(9);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 0, 0x08, 0xdd}));
  a.release();
  EXPECT_FALSE(a.defined());

  const struct {
    int bits, bytes;
  } sizes[] = {{-8, 0}, {0, 0}, {1, 1}, {8, 1}, {9, 2}, {26, 4}, {80, 10}, {INT32_MAX, 268435456}};
  for (const auto& s : sizes) EXPECT_EQ(bitfieldBytes(s.bits), s.bytes) << s.bits;
}

}  // namespace
}  // namespace tessel::homology
