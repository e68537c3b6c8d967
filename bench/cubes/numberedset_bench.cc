// Including and looking up a million cubes in a numbered set, beside a
// standard hash map from the same codes to their numbers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cubes/cube.h"
#include "cubes/numberedset.h"

namespace {

using tessel::homology::cube;
using tessel::homology::numberedSet;

// The cubes of a 1000 x 1000 grid, made once (their corners are numbered
// in the process-wide registry).
const std::vector<cube>& millionCubes() {
  // Built at the first call; each benchmark calls this before its loop, so the construction is not
  // timed.
  static const std::vector<cube> cubes = [] {
    std::vector<cube> v;
    v.reserve(1000000);
    for (std::int16_t y = 0; y < 1000; ++y)
      for (std::int16_t x = 0; x < 1000; ++x) {
        // x runs fastest, so corner (5, 2) sits at index 2 * 1000 + 5 = 2005.
        const std::int16_t c[] = {x, y};
        v.emplace_back(c, 2);
      }
    return v;
  }();
  return cubes;
}

void BM_numberedSetInclude(benchmark::State& state) {
  const auto& cubes = millionCubes();
  for (auto _ : state) {
    // A new set per iteration: growing from empty and destroying it are both inside the timed
    // loop.
    numberedSet<cube> s;
    for (const cube& q : cubes) s.include(q);
    benchmark::DoNotOptimize(s.count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cubes.size()));
}

void BM_unorderedMapInclude(benchmark::State& state) {
  const auto& cubes = millionCubes();
  for (auto _ : state) {
    std::unordered_map<std::uint32_t, int> m;
    // The size is read before the insertion, so the first code gets 0; a repeated code would keep
    // its first number.
    for (const cube& q : cubes) m.emplace(q.code, static_cast<int>(m.size()));
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cubes.size()));
}

void BM_numberedSetLookup(benchmark::State& state) {
  const auto& cubes = millionCubes();
  // Filled before the loop from the same vector, so only lookups of members are timed, in
  // insertion order.
  numberedSet<cube> s;
  for (const cube& q : cubes) s.include(q);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const cube& q : cubes) sum += s.numberOf(q);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cubes.size()));
}

void BM_unorderedMapLookup(benchmark::State& state) {
  const auto& cubes = millionCubes();
  std::unordered_map<std::uint32_t, int> m;
  for (const cube& q : cubes) m.emplace(q.code, static_cast<int>(m.size()));
  for (auto _ : state) {
    // 64 bits, since numbers up to 999,999 can add up to 499,999,500,000; handing the sum to
    // DoNotOptimize keeps the lookups from being dropped.
    std::int64_t sum = 0;
    // The result of find is dereferenced unchecked: every code in cubes was put into m above, so
    // it cannot be end().
    for (const cube& q : cubes) sum += m.find(q.code)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cubes.size()));
}

BENCHMARK(BM_numberedSetInclude)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unorderedMapInclude)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numberedSetLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unorderedMapLookup)->Unit(benchmark::kMillisecond);

}  // namespace
