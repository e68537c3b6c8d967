// The flow maps in R^3: the image of one cube (71 forward or 35 reversed
// Taylor steps of a doubleton set), and a whole -V3 run of the driver on
// 256 cubes around the origin (in a fresh process; messages off).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/driver.h"
#include "bench/app/fresh_process.h"
#include "bench/app/run_files.h"
#include "cubes/channels.h"
#include "dynsys/vanderpol.h"

namespace {

template <int (*F)(const std::int16_t*, double*, double*)>
void BM_CubeImage(benchmark::State& state) {
  const std::int16_t corner[3] = {5, -7, 2};
  double left[3], right[3];
  F(corner, left, right);  // builds the setup outside the timing
  for (auto _ : state) {
    F(corner, left, right);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
  }
}
BENCHMARK(BM_CubeImage<vanderpol3DBox>)->Name("BM_CubeImage/-V3")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubeImage<reversedVanderpol3DBox>)->Name("BM_CubeImage/-R3")->Unit(benchmark::kMillisecond);

// S = the 16 by 16 cubes of [-8, 8)^2 x [0, 1) in grid units.
std::string squareAtZero() {
  std::string text;
  for (int y = -8; y < 8; ++y)
    for (int x = -8; x < 8; ++x) text += '(' + std::to_string(x) + ',' + std::to_string(y) + ",0)\n";
  return text;
}

// Each run in a fresh process, as the program runs (bench/app/fresh_process.h).
void BM_Vanderpol3DRun(benchmark::State& state) {
  const int algorithm = static_cast<int>(state.range(0));
  const benchrun::RunFiles files(squareAtZero());
  tessel::homology::msgOut.show = tessel::homology::conOut.show = false;
  benchrun::timeRunsInFreshProcesses(
      state, [&] { runIndexPair(files.s.c_str(), files.q1.c_str(), files.q2.c_str(), files.f.c_str(), 2, algorithm); },
      files.f);
  state.counters["S cubes"] = 256;
  state.SetLabel(algorithm ? "isolation (-M)" : "growth (-P)");
}
BENCHMARK(BM_Vanderpol3DRun)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
