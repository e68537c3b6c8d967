#include "homology/bitfieldset.h"

#include <gtest/gtest.h>
#include <gmpxx.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

// A field of bits bits over its own bytes.
struct field {
  explicit field(int bits, std::uint64_t value = 0) : bytes(bitfieldBytes(bits) + 1, 0) {
    f.bytes = bytes.data();
    for (int i = 0; i < 64 && i < bits; ++i)
      if ((value >> i) & 1u) f.set(i);
  }
  std::vector<std::uint8_t> bytes;
  bitfield f;
};

TEST(BitfieldSet, TableSizes) {
  const struct {
    int capacity, slots;
  } cases[] = {{10, 11},       {300, 337},       {8, 11}, {50000, 56263},
               {200000, 225023}, {2, 2}, {3, 3},  {5, 5}, {7, 7}, {1, 2}};
  for (const auto& c : cases) {
    const bitfieldSet s(26, c.capacity);
    EXPECT_EQ(s.tableSize(), c.slots) << c.capacity;
    // The smallest prime at least capacity + capacity / 8, by GMP.
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), mpz_class(c.capacity + c.capacity / 8 - 1).get_mpz_t());
    EXPECT_EQ(mpz_class(s.tableSize()), p) << c.capacity;
    EXPECT_EQ(s.free(), c.capacity);
    EXPECT_EQ(s.used(), 0);
    EXPECT_EQ(s.bitLength(), 26);
  }
}

TEST(BitfieldSet, EmptySetsAnswerNothing) {
  const struct {
    int bits, capacity;
  } cases[] = {{0, 10}, {-3, 10}, {26, 0}, {26, -5}};
  field x(26, 5);
  for (const auto& c : cases) {
    bitfieldSet s(c.bits, c.capacity);
    EXPECT_EQ(s.tableSize(), 0);
    EXPECT_EQ(s.free(), 0);
    EXPECT_EQ(s.lookup(x.f), -1);
    EXPECT_EQ(s.store(x.f, 1), -1);
    EXPECT_EQ(s.lookup(x.f), -1);
    EXPECT_EQ(s.used(), 0);
  }
  EXPECT_EQ(bitfieldSet(0, 10).bitLength(), 0);
}

TEST(BitfieldSet, FirstAnswerStands) {
  bitfieldSet s(8, 10);
  field x(8, 0x35), y(8, 0x36);
  EXPECT_EQ(s.lookup(x.f), -1);
  EXPECT_EQ(s.store(x.f, 0), -1);
  EXPECT_EQ(s.store(x.f, 1), 0);  // the second answer is ignored
  EXPECT_EQ(s.store(y.f, 7), -1);  // any non-zero answer is 1
  EXPECT_EQ(s.store(y.f, 0), 1);
  // The set keeps its own copy: the caller's field may change.
  x.f.clearAll(8);
  x.f.set(3);
  EXPECT_EQ(s.lookup(x.f), -1);
  EXPECT_EQ(s.lookup(field(8, 0x35).f), 0);
  EXPECT_EQ(s.lookup(y.f), 1);
  EXPECT_EQ(s.used(), 2);
  EXPECT_EQ(s.free(), 8);
}

// Once capacity fields are stored, every store answers -1 without looking,
// even for a stored field; lookups go on. With capacities 2, 3, 5 and 7
// every slot is then taken, and a lookup of an absent field must still end.
TEST(BitfieldSet, FullSets) {
  for (int capacity : {2, 3, 5, 7, 10}) {
    SCOPED_TRACE(capacity);
    bitfieldSet s(20, capacity);
    for (int k = 0; k < capacity; ++k) ASSERT_EQ(s.store(field(20, 1000 + k).f, k % 2), -1);
    EXPECT_EQ(s.free(), 0);
    EXPECT_EQ(s.used(), capacity);
    EXPECT_EQ(s.store(field(20, 1000).f, 1), -1);  // present, but the set is full
    EXPECT_EQ(s.store(field(20, 5).f, 1), -1);
    for (int k = 0; k < capacity; ++k) EXPECT_EQ(s.lookup(field(20, 1000 + k).f), k % 2);
    for (int k = 0; k < 50; ++k) EXPECT_EQ(s.lookup(field(20, k).f), -1);
    EXPECT_EQ(s.used(), capacity);
  }
}

// Many fields of 80 bits (the configurations of dimension 4) against a
// standard map; fields that differ only in the last byte or only in one bit
// meet in the probe sequences.
TEST(BitfieldSet, AgreesWithAMap) {
  const int bits = 80, capacity = 3000;
  bitfieldSet s(bits, capacity);
  std::map<std::vector<std::uint8_t>, int> model;
  std::mt19937_64 gen(11);
  std::vector<std::uint8_t> buffer(10);
  bitfield f;
  f.bytes = buffer.data();
  int stores = 0;
  while (static_cast<int>(model.size()) < capacity + 200) {
    // Few distinct fields, so that many repeat, some differing only in the
    // top bit of the last byte.
    for (int k = 0; k < 8; ++k) buffer[k] = static_cast<std::uint8_t>(gen() % 3);
    buffer[9] = static_cast<std::uint8_t>((gen() % 2) << 7);
    const int answer = static_cast<int>(gen() % 2);
    const auto found = model.find(buffer);
    int expected = -1;
    if (found != model.end() && stores < capacity)
      expected = found->second;
    const bool stored = found == model.end() && stores < capacity;
    ASSERT_EQ(s.store(f, answer), expected);
    if (stored) {
      model[buffer] = answer;
      ++stores;
    } else if (found == model.end()) {
      model[buffer] = -1;  // offered to a full set: never stored
    }
  }
  EXPECT_EQ(s.used(), capacity);
  for (const auto& [bytes, answer] : model) {
    std::vector<std::uint8_t> copy = bytes;
    bitfield g;
    g.bytes = copy.data();
    ASSERT_EQ(s.lookup(g), answer);
  }
}

TEST(BitfieldSet, RefusesATableBeyondTheIntRange) {
  EXPECT_EQ(thrownText([] { bitfieldSet s(8, 2000000000); }),
            "Not enough memory for a bit field set.");
}

}  // namespace
}  // namespace tessel::homology
