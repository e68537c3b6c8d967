/*
 * Checks numberedSet against a deliberately plain model and then against fixed cases. The typed
 * differential test sends one random stream of operations to a set and to the model, which keeps a
 * list, a map and a flag, and compares results and whole states through expectSame. The fixed
 * tests pin down the switch points, renumbering on removal, table sizes, probe lengths, slot reuse
 * and the text of the counters. The helpers make distinct elements from small integers, and keyOf
 * turns each element into a map key.
 */
#include "cubes/numberedset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "cubes/cell.h"
#include "cubes/channels.h"
#include "cubes/cube.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

// An element whose hash sends everything into three chains of unit steps,
// so that searches walk long probe sequences through deleted slots.
struct collider {
  std::uint32_t code = 0;
  bool operator==(const collider&) const = default;
};
// Only keys 0, 1 and 2 occur, for example code 7 gives 1; the second remainder keeps the key
// inside a table of s slots.
std::uint32_t hashKey(const collider& c, std::uint32_t s) { return c.code % 3 % s; }
std::uint32_t hashStep(const collider&, std::uint32_t) { return 1; }

cube makeCube(std::uint32_t v) {
  cube q;
  // v must stay below 2^26, or it would run into the upper bits that hold the 2.
  q.code = (2u << 26) | v;
  return q;
}
collider makeCollider(std::uint32_t v) { return collider{v}; }
cubicalCell makeCell(std::uint32_t v) {
  // Neighbouring values share one half and differ in the other: v = 2 and v = 3 both put 1 in the
  // low bits of first, while second differs in bit 26 and in 14 against 21. A comparison or hash
  // that ignored second would confuse them.
  cubicalCell c;
  c.first = (3u << 26) | (v >> 1);
  c.second = (static_cast<std::uint32_t>(v & 1) << 26) | (v * 7u);
  return c;
}
std::uint64_t keyOf(const cube& q) { return q.code; }
std::uint64_t keyOf(const collider& c) { return c.code; }
std::uint64_t keyOf(const cubicalCell& c) {
  return (static_cast<std::uint64_t>(c.first) << 32) | c.second;
}

// The plain model: a list in number order plus a map to the numbers, and
// the linear/hashed state as the set is meant to switch it.
template <class T>
struct model {
  std::vector<T> list;
  // Inverse of list: the entry for keyOf(list[i]) is i, and removed elements have no entry.
  std::unordered_map<std::uint64_t, int> numbers;
  // From 15 to 29 elements the flag depends on history, so it is stored and not computed from the
  // size.
  bool hashed = false;

  int numberOf(const T& e) const {
    auto it = numbers.find(keyOf(e));
    return it == numbers.end() ? -1 : it->second;
  }
  int include(const T& e) {
    const int n = numberOf(e);
    if (n >= 0) return n;
    numbers[keyOf(e)] = static_cast<int>(list.size());
    list.push_back(e);
    // Tested after the push, so the 30th element itself turns hashing on.
    if (!hashed && list.size() >= 30) hashed = true;
    return static_cast<int>(list.size()) - 1;
  }
  // Removes number b; the last element takes it.
  void removeNumber(int b, bool mayStopHashing) {
    // The key has to be erased first, because list[b] is overwritten below. Removing number 1 from
    // a, b, c, d leaves a, d, c.
    numbers.erase(keyOf(list[b]));
    // When b is the last number there is nothing to move, and running the block would enter the
    // erased key again.
    if (b != static_cast<int>(list.size()) - 1) {
      list[b] = list.back();
      numbers[keyOf(list[b])] = b;
    }
    list.pop_back();
    if (mayStopHashing && hashed && list.size() <= 14) hashed = false;
  }
  int exclude(const T& e) {
    const int b = numberOf(e);
    if (b < 0) return -1;
    removeNumber(b, true);
    return 0;
  }
  // The order of removals decides the final numbers, so both strategies are modelled. Take a, b,
  // c, d and another set that starts with b, a: walking this list leaves d, c, while walking the
  // other list leaves c, d. The other model must be a separate object, since exclude shrinks list
  // during the second loop.
  void excludeAll(const model& other) {
    if (list.size() < other.list.size()) {
      std::size_t b = 0;
      // After a removal b stays where it is, because the former last element now sits there and
      // has not been looked at yet.
      while (b < list.size()) {
        if (other.numberOf(list[b]) < 0)
          ++b;
        else
          removeNumber(static_cast<int>(b), hashed);
      }
    } else {
      for (const T& e : other.list) exclude(e);
    }
  }
  bool isSubsetOf(const model& other) const {
    for (const T& e : list)
      if (other.numberOf(e) < 0) return false;
    return true;
  }
};

// The count is asserted first so that the indexing below stays in range. A failed ASSERT leaves
// only this function; the calling test goes on.
template <class T>
void expectSame(const numberedSet<T>& s, const model<T>& m) {
  ASSERT_EQ(s.count, static_cast<int>(m.list.size()));
  ASSERT_EQ(s.hashing(), m.hashed);
  for (int i = 0; i < s.count; ++i) {
    ASSERT_EQ(keyOf(s[i]), keyOf(m.list[i])) << "number " << i;
    ASSERT_EQ(s.numberOf(m.list[i]), i);
  }
  // A default element may be present or absent: for collider it equals makeCollider(0), which the
  // random stream can include.
  ASSERT_EQ(s.numberOf(T{}), m.numberOf(T{}));
}

template <class T>
class NumberedSetDifferential : public ::testing::Test {};
using elementTypes = ::testing::Types<cube, collider, cubicalCell>;
TYPED_TEST_SUITE(NumberedSetDifferential, elementTypes);

// Each step draws one operation and applies it to both sides, so they stay in step only if every
// result and every renumbering agrees.
TYPED_TEST(NumberedSetDifferential, MatchesThePlainModel) {
  using T = TypeParam;
  auto make = [](std::uint32_t v) {
    if constexpr (std::is_same_v<T, cube>) return makeCube(v);
    else if constexpr (std::is_same_v<T, collider>) return makeCollider(v);
    else return makeCell(v);
  };
  // The fixed seed makes a failure repeatable. Adding or removing a draw anywhere shifts all later
  // operations.
  std::mt19937 rng(12345);
  // Gives 0 to n - 1; n must be positive, which is why the callers add a constant to sizes that
  // can be zero.
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  numberedSet<T> s;
  model<T> m;
  // The size wanders between a few and a target, crossing the switch to
  // hashing at 30 and back at 14 many times; the last targets make the
  // table grow and shrink through several rebuilds.
  const int targets[] = {40, 3, 35, 10, 31, 14, 60, 0, 45, 12, 800, 20, 3000, 5, 100, 15};
  for (int target : targets) {
    // About three times as many values as elements wanted, so that both present and absent ones
    // are drawn often: target 40 gives 130 values.
    const int range = 3 * target + 10;
    for (int step = 0; step < 6 * target + 60; ++step) {
      const bool grow = static_cast<int>(m.list.size()) < target;
      const int op = below(20);
      const T e = make(static_cast<std::uint32_t>(below(range)));
      // Below the target 12 of 20 draws include and 4 exclude; at or above it 4 include and 12
      // exclude. The size therefore drifts to the target and then hovers around it.
      if (op < (grow ? 12 : 4)) {
        ASSERT_EQ(s.include(e), m.include(e));
      } else if (op < 16) {
        ASSERT_EQ(s.exclude(e), m.exclude(e));
      } else if (op < 18) {
        // Runs from -1 to the size, so with 5 elements n lies in -1 to 5 and both ends are just
        // out of range.
        const int n = below(static_cast<int>(m.list.size()) + 2) - 1;
        const int expected = n < 0 || n >= static_cast<int>(m.list.size()) ? -1 : 0;
        // removeNumber does not check its argument, so the model is touched only for a valid
        // number.
        if (expected == 0) m.removeNumber(n, true);
        ASSERT_EQ(s.excludeNumber(n), expected);
      } else if (op < 19) {
        // Another set, smaller or larger than this one: both strategies.
        numberedSet<T> other;
        model<T> om;
        const int size = below(2 * static_cast<int>(m.list.size()) + 40);
        for (int i = 0; i < size; ++i) {
          const T x = make(static_cast<std::uint32_t>(below(range)));
          other.include(x);
          om.include(x);
        }
        // Compared before excludeAll, which removes the common elements and would change the
        // answer.
        ASSERT_EQ(s.isSubsetOf(other), m.isSubsetOf(om));
        s.excludeAll(other);
        m.excludeAll(om);
      } else {
        ASSERT_EQ(s.numberOf(e), m.numberOf(e));
      }
      ASSERT_EQ(s.count, static_cast<int>(m.list.size()));
      // The full comparison walks all elements, so it runs on every 16th step only; the count is
      // compared on each.
      if (step % 16 == 0) expectSame(s, m);
    }
    expectSame(s, m);

    // Copies look elements up exactly as the source does and live on
    // independently.
    numberedSet<T> copy(s);
    numberedSet<T> assigned;
    // The target starts out non-empty, so the assignment also has to discard what it held.
    assigned.include(make(7));
    assigned = s;
    model<T> copyModel = m;
    expectSame(copy, m);
    expectSame(assigned, m);
    for (int i = 0; i < 40; ++i) {
      const T e = make(static_cast<std::uint32_t>(below(range)));
      // Stored because the model may take the element only once, while two sets are compared with
      // the result.
      const int expected = copyModel.include(e);
      ASSERT_EQ(copy.include(e), expected);
      ASSERT_EQ(assigned.include(e), expected);
      if (i % 3 == 0) {
        const T x = make(static_cast<std::uint32_t>(below(range)));
        ASSERT_EQ(copy.exclude(x), copyModel.exclude(x));
        assigned.exclude(x);
      }
    }
    expectSame(copy, copyModel);
    expectSame(assigned, copyModel);
    // The source must not have noticed any of the changes made to its copies.
    expectSame(s, m);
  }
}

TEST(NumberedSet, SwitchesToHashingAtThirtyAndBackAtFourteen) {
  numberedSet<cube> s;
  EXPECT_EQ(s.tableSize(), 137);
  EXPECT_EQ(thrownText([&] { s.probe(makeCube(1)); }), "Hashing is turned off.");
  // Leaves the set one element short of the switch.
  for (std::uint32_t v = 0; v < 29; ++v) s.include(makeCube(v));
  EXPECT_FALSE(s.hashing());
  EXPECT_EQ(s.include(makeCube(29)), 29);
  EXPECT_TRUE(s.hashing());
  EXPECT_EQ(s.tableSize(), 227);  // prime >= 3 * 30 + 137
  EXPECT_EQ(s.include(makeCube(5)), 5);
  EXPECT_EQ(s.count, 30);

  // Sixteen removals take the count from 30 to 14. Before the last one there are 15 elements and
  // hashing must still be on.
  for (std::uint32_t v = 29; v >= 14; --v) {
    ASSERT_TRUE(s.hashing()) << v;
    ASSERT_EQ(s.exclude(makeCube(v)), 0);
  }
  EXPECT_FALSE(s.hashing());
  EXPECT_EQ(s.count, 14);
  // Removals alone never switch it back on; the 30th element does.
  for (std::uint32_t v = 100; v < 115; ++v) s.include(makeCube(v));
  // 14 + 15 = 29 elements, still one too few.
  EXPECT_FALSE(s.hashing());
  s.include(makeCube(115));
  EXPECT_TRUE(s.hashing());
  // Hashing starts again with a new table, so the 16 earlier removals leave no marks in it.
  EXPECT_EQ(s.deletedSlots(), 0);
  for (int i = 0; i < s.count; ++i) EXPECT_EQ(s.numberOf(s[i]), i);
}

TEST(NumberedSet, RemovalGivesTheFreedNumberToTheLastElement) {
  for (int size : {5, 40}) {  // linear and hashed
    numberedSet<cube> s;
    for (int v = 0; v < size; ++v) s.include(makeCube(v));
    // With size 5 the set becomes 0, 4, 2, 3; the later excludeNumber(0) turns that into 3, 4, 2,
    // hence size - 2 at number 0.
    EXPECT_EQ(s.exclude(makeCube(1)), 0);
    EXPECT_EQ(s.count, size - 1);
    EXPECT_EQ(s[1], makeCube(size - 1));
    EXPECT_EQ(s.numberOf(makeCube(size - 1)), 1);
    EXPECT_EQ(s.numberOf(makeCube(1)), -1);
    // Absent elements and bad numbers change nothing.
    EXPECT_EQ(s.exclude(makeCube(1)), -1);
    EXPECT_EQ(s.excludeNumber(-1), -1);
    EXPECT_EQ(s.excludeNumber(s.count), -1);
    EXPECT_EQ(s.count, size - 1);
    EXPECT_EQ(s.excludeNumber(0), 0);
    EXPECT_EQ(s[0], makeCube(size - 2));
    EXPECT_EQ(thrownText([&] { s[s.count]; }), "Trying to get an element out of range.");
    EXPECT_EQ(thrownText([&] { s[-1]; }), "Trying to get an element out of range.");
  }
}

TEST(NumberedSet, ExcludingOwnElementsAndItself) {
  numberedSet<cube> s;
  for (int v = 0; v < 50; ++v) s.include(makeCube(v));
  // An element passed by reference into its own set.
  EXPECT_EQ(s.exclude(s[3]), 0);
  // Place 3 was refilled during the call that was given s[3], yet it is cube 3 that must be gone
  // and not cube 49.
  EXPECT_EQ(s[3], makeCube(49));
  EXPECT_EQ(s.numberOf(makeCube(3)), -1);
  numberedSet<cube> copy(s);
  s.excludeAll(s);
  EXPECT_EQ(s.count, 0);
  EXPECT_FALSE(s.hashing());
  copy.includeAll(copy);
  EXPECT_EQ(copy.count, 49);
}

TEST(NumberedSet, SubsetsOfEmptySets) {
  numberedSet<cube> empty, other, one;
  one.include(makeCube(1));
  other.include(makeCube(1));
  other.include(makeCube(2));
  EXPECT_TRUE(empty.isSubsetOf(empty));
  EXPECT_TRUE(empty.isSubsetOf(one));
  EXPECT_FALSE(one.isSubsetOf(empty));
  EXPECT_TRUE(one.isSubsetOf(other));
  EXPECT_FALSE(other.isSubsetOf(one));
}

TEST(NumberedSet, RebuildsAfterManyRemovalsAndOnRequest) {
  numberedSet<cube> s;
  for (int v = 0; v < 60; ++v) s.include(makeCube(v));
  int rebuiltAt = -1;
  for (int v = 0; v < 45 && rebuiltAt < 0; ++v) {
    s.exclude(makeCube(v));
    // A removal that leaves no deleted slots must have rebuilt the table. At 39 removals 21 + 19 =
    // 40 is not below 39; at 40 removals 39 < 40 holds.
    if (s.deletedSlots() == 0) rebuiltAt = s.count;
  }
  // count + 19 < deleted first holds at 60 - 40 = 20 elements.
  EXPECT_EQ(rebuiltAt, 20);
  EXPECT_TRUE(s.hashing());
  // Requests outside the accepted range fall back to the default, the first prime from 3 * 20 +
  // 137 = 197 on, which is 197 itself.
  const struct {
    int requested, size;
  } cases[] = {{0, 197}, {177, 179}, {200, 211}, {100, 197}, {1000, 197}};
  for (const auto& c : cases) {  // count 20: accepted from 177 to 217
    s.resizeHashTable(c.requested);
    EXPECT_EQ(s.tableSize(), c.size) << c.requested;
    for (int i = 0; i < s.count; ++i) ASSERT_EQ(s.numberOf(s[i]), i);
  }
}

TEST(NumberedSet, SearchesStayShortForRegularCodes) {
  // Corner numbers come in runs, strides and blocks; whatever their
  // pattern, the elements keep the numbers of their inclusion and a search,
  // for an element or for an absent one (the same corner number in another
  // dimension), walks no long chain.
  struct Pattern {
    const char* name;
    // Must give distinct values below 2^26 for every i under 40000, since each include is expected
    // to return i. For example, "two runs" gives 5000000, 0, 5000001, 1.
    std::uint32_t (*code)(std::uint32_t);
  };
  const Pattern patterns[] = {
      {"run", [](std::uint32_t i) { return i; }},
      {"stride 2", [](std::uint32_t i) { return 2 * i; }},
      {"stride 3", [](std::uint32_t i) { return 3 * i; }},
      {"stride 64", [](std::uint32_t i) { return 64 * i; }},
      {"stride 641", [](std::uint32_t i) { return 641 * i; }},
      {"stride 1024", [](std::uint32_t i) { return 1024 * i; }},
      {"two runs", [](std::uint32_t i) { return i % 2 ? i / 2 : 5000000 + i / 2; }},
      {"rows of 11", [](std::uint32_t i) { return i / 11 * 1000 + i % 11; }},
      {"bits 16 and up", [](std::uint32_t i) { return (i & 0xff) | ((i >> 8) << 16); }},
      {"scattered", [](std::uint32_t i) { return static_cast<std::uint32_t>(i * 2654435761u) & 0x3ffffff; }},
  };
  capturedChannel statisticsLines(msgOut);  // written by the sets as they go
  for (const Pattern& p : patterns) {
    numberedSet<cube> s(0, 0);
    const std::uint32_t n = 40000;
    for (std::uint32_t i = 0; i < n; ++i) ASSERT_EQ(s.include(makeCube(p.code(i))), static_cast<int>(i)) << p.name;
    // A copy of the counters, so that the searches and rebuilds of the filling phase can be
    // subtracted below.
    const hashCounters start = *s.statistics();
    std::uint32_t longest = 0;
    for (std::uint32_t i = 0; i < 2 * n; ++i) {
      const std::uint32_t before = s.statistics()->attempts;
      cube q = makeCube(p.code(i % n));
      // Changes the upper bits from 2 to 3 and keeps the corner number, so the second half of the
      // loop searches for absent elements.
      if (i >= n) q.code += 1u << 26;
      ASSERT_EQ(s.numberOf(q), i < n ? static_cast<int>(i) : -1) << p.name;
      longest = std::max(longest, s.statistics()->attempts - before);
    }
    const double extra = double(s.statistics()->attempts - start.attempts) / (s.statistics()->hits - start.hits);
    EXPECT_LT(extra, 1.25) << p.name;  // uniform hashing: 0.4 to 1 at these loads
    EXPECT_LT(longest, 40u) << p.name;
  }
}

TEST(NumberedSet, NewElementTakesTheFirstDeletedSlotOfItsSearch) {
  // Colliders with codes 0, 3, 6, ... share slot 0 and step 1, so the
  // rebuild at 30 puts element i into slot i.
  numberedSet<collider> s;
  for (std::uint32_t v = 0; v < 30; ++v) s.include(collider{3 * v});
  for (std::uint32_t v = 0; v < 30; ++v) ASSERT_EQ(s.probe(collider{3 * v}), static_cast<int>(v));
  s.exclude(collider{3});
  // An arbitrary start value that the probe has to overwrite.
  int firstDeleted = 7;
  // The search passes slots 0 to 29, of which slot 1 is marked deleted, and ends at the first
  // empty one, 30.
  EXPECT_EQ(s.probe(collider{90}, &firstDeleted), 30);
  EXPECT_EQ(firstDeleted, 1);
  EXPECT_EQ(s.include(collider{90}), 29);
  EXPECT_EQ(s.probe(collider{90}), 1);
  EXPECT_EQ(s.deletedSlots(), 1);  // counts every removal since the rebuild
  // Element 87 took over number 1 but did not move in the table: slots and numbers are independent
  // after a removal.
  EXPECT_EQ(s.probe(collider{87}), 29);
  EXPECT_EQ(s.numberOf(collider{87}), 1);
}

TEST(NumberedSet, InitialSizeSetsTheFirstTable) {
  numberedSet<cube> s(400);
  EXPECT_EQ(s.tableSize(), 641);  // prime >= 400 + 100 + 137
  EXPECT_EQ(s.statistics(), nullptr);
}

TEST(NumberedSet, TablesOfSets) {
  multitable<numberedSet<cubicalCell>> sets(32);
  numberedSet<cubicalCell>& first = sets[0];
  for (std::uint32_t v = 0; v < 40; ++v) first.include(makeCell(v));
  EXPECT_EQ(sets.elementAt(31).count, 0);  // a new piece holds empty sets
  EXPECT_EQ(sets.elementAt(31).statistics(), nullptr);
  for (int i = 1; i < 2000; i += 37) sets[i].include(makeCell(static_cast<std::uint32_t>(i)));
  EXPECT_EQ(&first, &sets[0]);  // sets never move while the table grows
  EXPECT_EQ(first.count, 40);

  multitable<numberedSet<cubicalCell>> copy(sets);
  multitable<numberedSet<cubicalCell>> assigned(32);
  // Index 100 is not among 1, 38, 75 and so on, so the source has nothing there and the assignment
  // must clear this set.
  assigned[100].include(makeCell(1));
  assigned = sets;
  for (auto* t : {&copy, &assigned}) {
    ASSERT_EQ(t->elementAt(0).count, 40);
    for (int v = 0; v < 40; ++v) ASSERT_EQ(t->elementAt(0).numberOf(makeCell(v)), v);
    EXPECT_EQ(t->elementAt(38).numberOf(makeCell(38)), 0);
    EXPECT_EQ(t->elementAt(100).count, 0);
  }
  copy[0].exclude(makeCell(0));
  EXPECT_EQ(sets.elementAt(0).count, 40);
}

// Runs f with msgOut writing into a string, and returns what it wrote.
template <class F>
std::string msgOutText(F f) {
  capturedChannel messages(msgOut);
  f();
  return messages.text.str();
}

TEST(NumberedSet, StatisticsLine) {
  hashCounters c;
  c.hits = 10;
  // attempts counts the probes beyond the first of each search, so the average is 1 + 5 / 10 =
  // 1.5.
  c.attempts = 5;
  c.rehashes = 1;
  std::ostringstream text;
  text << c;
  EXPECT_EQ(text.str(), "hashing: 10 hits, avg 1.5 attempts (1 times rehashed)");
  c.hits = 3;
  c.attempts = 0;
  std::ostringstream exact;
  exact << c;
  EXPECT_EQ(exact.str(), "hashing: 3 hits, avg 1.0 attempts (1 times rehashed)");

  // With counters but no hits the line holds only its indentation; without counters nothing is
  // written.
  EXPECT_EQ(msgOutText([] { numberedSet<cube> s(0, 0); }), "  \n");
  EXPECT_EQ(msgOutText([] { numberedSet<cube> s; }), "");
  const std::string line = msgOutText([] {
    numberedSet<cube> s(0, 0);
    for (int v = 0; v < 30; ++v) s.include(makeCube(v));
    ASSERT_NE(s.statistics(), nullptr);
    EXPECT_EQ(s.statistics()->hits, 30u);  // one search per element of the rebuild
    EXPECT_EQ(s.statistics()->rehashes, 1u);
  });
  EXPECT_EQ(line.rfind("  hashing: 30 hits, avg ", 0), 0u) << line;
  EXPECT_TRUE(line.ends_with(" attempts (1 times rehashed)\n")) << line;
}

TEST(NumberedSet, CopiesAndAssignmentsTakeStatisticsAsSaid) {
  msgOutText([] {
    numberedSet<cube> counted(0, 0);
    for (int v = 0; v < 30; ++v) counted.include(makeCube(v));
    numberedSet<cube> copy(counted);
    ASSERT_NE(copy.statistics(), nullptr);
    EXPECT_EQ(copy.statistics()->hits, 0u);  // new counters

    numberedSet<cube> plain;
    plain = counted;
    ASSERT_NE(plain.statistics(), nullptr);
    EXPECT_EQ(plain.statistics()->hits, 0u);

    const std::uint32_t before = counted.statistics()->hits;
    numberedSet<cube> uncounted;
    counted = uncounted;  // keeps its own counters
    ASSERT_NE(counted.statistics(), nullptr);
    EXPECT_EQ(counted.statistics()->hits, before);
    EXPECT_EQ(counted.count, 0);

    // Makes the hits of copy differ from zero, so that keeping its counters can be told from
    // taking fresh ones.
    copy.numberOf(makeCube(3));
    const std::uint32_t copyHits = copy.statistics()->hits;
    copy = plain;  // continues its own counters
    EXPECT_EQ(copy.statistics()->hits, copyHits);
  });
}

}  // namespace
}  // namespace tessel::homology
