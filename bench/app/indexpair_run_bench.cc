// Whole runs of the driver on the Henon map: read S from its file, compute
// the index pair with either algorithm (every image afresh), write Q1, Q2
// and F. The messages are switched off.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/driver.h"
#include "cubes/channels.h"

namespace {

namespace fs = std::filesystem;
using tessel::homology::conOut;
using tessel::homology::msgOut;

// A folder of its own with S = the square of (2r + 1)^2 cubes around the
// origin, which holds the Henon map's fixed point and most of its
// attractor.
struct Files {
  fs::path dir;
  std::string s, q1, q2, f;

  explicit Files(int r) {
    std::string pattern = (fs::temp_directory_path() / "veldra-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    s = (dir / "s.cub").string();
    q1 = (dir / "q1.cub").string();
    q2 = (dir / "q2.cub").string();
    f = (dir / "f.map").string();
    std::ofstream out(s);
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) out << '(' << x << ',' << y << ")\n";
  }
  ~Files() { fs::remove_all(dir); }
};

void BM_HenonRun(benchmark::State& state) {
  const int r = static_cast<int>(state.range(0));
  const int algorithm = static_cast<int>(state.range(1));
  const Files files(r);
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
