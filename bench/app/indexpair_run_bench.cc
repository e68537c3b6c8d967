// Whole runs of the driver on the Henon map, each in a fresh process (an
// empty point registry, as when the program starts): read S from its file,
// compute the index pair with either algorithm, write Q1, Q2 and F. The
// messages are switched off. Besides the time of a run, the time per cube
// of the images written to F.
#include <benchmark/benchmark.h>

#include <string>

#include "app/driver.h"
#include "bench/app/fresh_process.h"
#include "bench/app/run_files.h"
#include "cubes/channels.h"

namespace {

using tessel::homology::conOut;
using tessel::homology::msgOut;

// S = the block of side x side cubes with corners in [-side/2, side/2)^2,
// which holds the Henon map's fixed point and most of its attractor.
std::string blockAround(int side) {
  std::string text;
  for (int y = -side / 2; y < side - side / 2; ++y)
    for (int x = -side / 2; x < side - side / 2; ++x) text += '(' + std::to_string(x) + ',' + std::to_string(y) + ")\n";
  return text;
}

void BM_HenonRun(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int algorithm = static_cast<int>(state.range(1));
  const benchrun::RunFiles files(blockAround(side));
  msgOut.show = conOut.show = false;
  benchrun::timeRunsInFreshProcesses(
      state, [&] { runIndexPair(files.s.c_str(), files.q1.c_str(), files.q2.c_str(), files.f.c_str(), 0, algorithm); },
      files.f);
  state.counters["S cubes"] = static_cast<double>(side) * side;
  state.SetLabel(algorithm ? "isolation (-M)" : "growth (-P)");
}

BENCHMARK(BM_HenonRun)
    ->ArgsProduct({{90, 180}, {0, 1}})
    ->Args({440, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
