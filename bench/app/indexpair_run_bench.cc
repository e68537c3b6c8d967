// Whole runs of the driver on the Henon map: read S from its file, compute
// the index pair with either algorithm (every image afresh), write Q1, Q2
// and F. The messages are switched off.
#include <benchmark/benchmark.h>

#include <string>

#include "app/driver.h"
#include "bench/app/run_files.h"
#include "cubes/channels.h"

namespace {

using tessel::homology::conOut;
using tessel::homology::msgOut;

// S = the square of (2r + 1)^2 cubes around the origin, which holds the
// Henon map's fixed point and most of its attractor.
std::string squareAround(int r) {
  std::string text;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) text += '(' + std::to_string(x) + ',' + std::to_string(y) + ")\n";
  return text;
}

void BM_HenonRun(benchmark::State& state) {
  const int r = static_cast<int>(state.range(0));
  const int algorithm = static_cast<int>(state.range(1));
  const benchrun::RunFiles files(squareAround(r));
  msgOut.show = conOut.show = false;
  for (auto _ : state)
    runIndexPair(files.s.c_str(), files.q1.c_str(), files.q2.c_str(), files.f.c_str(), 0, algorithm);
  state.counters["S cubes"] = (2.0 * r + 1) * (2.0 * r + 1);
  state.SetLabel(algorithm ? "isolation (-M)" : "growth (-P)");
}

// 3721, 14641 and 32761 cubes in S.
BENCHMARK(BM_HenonRun)
    ->ArgsProduct({{30, 60, 90}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
