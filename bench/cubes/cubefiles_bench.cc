// Reading and writing cube files and map files of the size of a Henon run
// on a 180 x 180 block: S and Q1 with 32,400 cubes, F with 32,400 lines of
// ten image cubes each. Written files go to /dev/null; read ones come from
// a string or from a scratch file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cubes/cube.h"
#include "cubes/cubefiles.h"
#include "cubes/numberedset.h"
#include "cubes/setmap.h"

namespace {

using tessel::homology::cube;
using tessel::homology::numberedSet;
using tessel::homology::setMap;

cube cubeAt(int x, int y) {
  const std::int16_t c[] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  return cube(c, 2);
}

// The side x side cubes around the origin, row by row.
numberedSet<cube> block(int side) {
  numberedSet<cube> s;
  for (int y = -side / 2; y < side - side / 2; ++y)
    for (int x = -side / 2; x < side - side / 2; ++x) s.include(cubeAt(x, y));
  return s;
}

// Each cube of the block mapped to the 5 x 2 cubes at about (-2x, y / 2),
// as wide as the images of the Henon map.
setMap<cube> blockMap(int side) {
  setMap<cube> m;
  m.domain = block(side);
  for (int i = 0; i < m.domain.count; ++i) {
    const std::int16_t* x = m.domain[i].coordinates();
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 5; ++dx) m.images[i].include(cubeAt(-2 * x[0] + dx, x[1] / 2 + dy));
  }
  return m;
}

std::string fileText(const numberedSet<cube>& s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

void BM_ReadCubeSet(benchmark::State& state) {
  const std::string text = fileText(block(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::istringstream in(text);
    numberedSet<cube> s;
    tessel::homology::readCubeSet(in, s);
    benchmark::DoNotOptimize(s.count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The line form with carriage returns, read from a file.
void BM_ReadCubeSetLineFormFile(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string name = (std::filesystem::temp_directory_path() /
                            ("veldra-cubefiles-bench-" + std::to_string(getpid()) + ".cub"))
                               .string();
  std::int64_t bytes = 0;
  {
    std::ofstream out(name, std::ios::binary);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) out << x - side / 2 << ' ' << y - side / 2 << "\r\n";
    bytes = out.tellp();
  }
  for (auto _ : state) {
    std::ifstream in(name);
    numberedSet<cube> s;
    tessel::homology::readCubeSet(in, s);
    benchmark::DoNotOptimize(s.count);
  }
  std::remove(name.c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_WriteCubeSet(benchmark::State& state) {
  const numberedSet<cube> s = block(static_cast<int>(state.range(0)));
  std::ofstream out("/dev/null");
  for (auto _ : state) out << s;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileText(s).size()));
}

void BM_WriteMapFile(benchmark::State& state) {
  const setMap<cube> m = blockMap(static_cast<int>(state.range(0)));
  std::ofstream out("/dev/null");
  for (auto _ : state) out << m;
  std::ostringstream text;
  text << m;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.str().size()));
}

BENCHMARK(BM_ReadCubeSet)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCubeSetLineFormFile)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCubeSet)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMapFile)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace
