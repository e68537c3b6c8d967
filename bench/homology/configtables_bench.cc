// Computing the table of dimension 3: 2^26 - 1 configurations decided by
// the decision diagrams.
#include <benchmark/benchmark.h>

#include "cubes/channels.h"
#include "homology/configtables.h"

namespace {

using namespace tessel::homology;

void computeTable3(benchmark::State& state) {
  const bool msg = msgOut.show, con = conOut.show;
  msgOut.show = conOut.show = false;
  for (auto _ : state) benchmark::DoNotOptimize(configTables::compute(3));
  msgOut.show = msg;
  conOut.show = con;
}

BENCHMARK(computeTable3)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
