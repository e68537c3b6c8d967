// Acyclicity of neighbourhood configurations of dimensions 3 and 4 (no
// tables there): by the homology of the intersection complex every time
// (no cache), and from the cache once every configuration of the pool has
// been computed. One iteration is one configuration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cubes/channels.h"
#include "homology/acyclicconfig.h"
#include "homology/knownconfigs.h"
#include "homology/neighbours.h"

namespace {

using namespace tessel::homology;

constexpr int poolSize = 2000;

// Random configurations of every density from sparse to full.
const std::vector<std::uint8_t>& pool(int d) {
  static std::vector<std::uint8_t> pools[5];
  std::vector<std::uint8_t>& p = pools[d];
  if (p.empty()) {
    const int bits = neighbourCount(d), bytes = bitfieldBytes(bits);
    std::mt19937_64 gen(static_cast<unsigned>(d));
    p.assign(static_cast<std::size_t>(poolSize) * bytes, 0);
    for (int k = 0; k < poolSize; ++k) {
      bitfield f;
      f.bytes = p.data() + static_cast<std::size_t>(k) * bytes;
      const unsigned density = static_cast<unsigned>(gen() % 9) + 1;
      for (int n = 0; n < bits; ++n)
        if (gen() % 10 < density) f.set(n);
    }
  }
  return p;
}

void answers(benchmark::State& state, int d, int budgetKB) {
  const bool shown = msgOut.show;
  msgOut.show = false;  // the cache's allocation message
  knownConfigs::release(d);
  knownConfigs::setBudget(budgetKB, d);
  const std::vector<std::uint8_t>& p = pool(d);
  const int bytes = bitfieldBytes(neighbourCount(d));
  auto at = [&](int k) {
    bitfield f;
    f.bytes = const_cast<std::uint8_t*>(p.data()) + static_cast<std::size_t>(k) * bytes;
    return f;
  };
  if (budgetKB != 0)
    for (int k = 0; k < poolSize; ++k) isAcyclicConfiguration(d, at(k));  // fill the cache
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(isAcyclicConfiguration(d, at(k)));
    if (++k == poolSize) k = 0;
  }
  knownConfigs::release(d);
  msgOut.show = shown;
}

void homology3(benchmark::State& s) { answers(s, 3, 0); }
void cached3(benchmark::State& s) { answers(s, 3, 4096); }
void homology4(benchmark::State& s) { answers(s, 4, 0); }
void cached4(benchmark::State& s) { answers(s, 4, 4096); }

BENCHMARK(homology3)->Unit(benchmark::kMicrosecond);
BENCHMARK(cached3)->Unit(benchmark::kMicrosecond);
BENCHMARK(homology4)->Unit(benchmark::kMicrosecond);
BENCHMARK(cached4)->Unit(benchmark::kMicrosecond);

}  // namespace
