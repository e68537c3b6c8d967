// Pixel throughput of a 4000 x 4000 24-bit BMP file with the default number
// of cached rows, pixels visited row by row; beside it the same stores and
// loads in a plain array holding the whole image, the cost without a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "homology/bmpfile.h"

namespace {

using tessel::homology::bitmapFile;

constexpr int side = 4000;
constexpr std::int64_t pixels = std::int64_t{side} * side;

// The process id keeps two runs of the benchmark apart, and name keeps the put and get files of
// one run apart.
std::string scratchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("veldra-bench-") + std::to_string(getpid()) + name))
      .string();
}

// The largest value is 3999 * 7 + 3999 * 13 = 79980, so the mask cuts nothing off at this size; it
// keeps the colour within 24 bits if side grows.
int colourAt(int x, int y) { return (x * 7 + y * 13) & 0xFFFFFF; }

// The file object lives inside the iteration, so creating it and destroying it are timed along
// with the stores.
void BM_bitmapPutPixel(benchmark::State& state) {
  const std::string path = scratchFile("-put.bmp");
  for (auto _ : state) {
    bitmapFile f;
    if (f.create(path.c_str(), side, side, 24, 0, nullptr, true) != 0) {
      state.SkipWithError("cannot create the file");
      break;
    }
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) benchmark::DoNotOptimize(f.putPixel(x, y, colourAt(x, y), false));
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_bitmapGetPixel(benchmark::State& state) {
  // The inner block destroys the writing object before the timed loop opens the same path for
  // reading.
  const std::string path = scratchFile("-get.bmp");
  {
    bitmapFile f;
    if (f.create(path.c_str(), side, side, 24, 0, nullptr, true) != 0) {
      state.SkipWithError("cannot create the file");
      return;
    }
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) f.putPixel(x, y, colourAt(x, y), false);
  }
  for (auto _ : state) {
    bitmapFile f;
    if (f.open(path.c_str(), false, true) != 0) {
      state.SkipWithError("cannot open the file");
      break;
    }
    // The sum comes to about 6.4e11, which needs 64 bits.
    std::int64_t sum = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) sum += f.getPixel(x, y, false);
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * pixels);
}

// The yardstick: the image's stored rows in memory, the same packing.
void BM_plainArrayPutGet(benchmark::State& state) {
  // Each row is rounded up to a multiple of 4 bytes: 12000 stays 12000 here, while a side of 4001
  // would turn 12003 into 12004.
  const std::size_t stride = (3 * side + 3) / 4 * 4;
  std::vector<unsigned char> rows(stride * side, 255);
  for (auto _ : state) {
    for (int y = 0; y < side; ++y) {
      // Rows are held bottom up, so y = 0 is the last row in memory.
      unsigned char* row = rows.data() + stride * (side - 1 - y);
      for (int x = 0; x < side; ++x) {
        const int v = colourAt(x, y);
        // The lowest byte goes first: 79980 is 0x01386C and is stored as 6C, 38, 01. The load
        // below must put the bytes together in the same order.
        row[3 * x] = static_cast<unsigned char>(v);
        row[3 * x + 1] = static_cast<unsigned char>(v >> 8);
        row[3 * x + 2] = static_cast<unsigned char>(v >> 16);
      }
    }
    std::int64_t sum = 0;
    for (int y = 0; y < side; ++y) {
      const unsigned char* row = rows.data() + stride * (side - 1 - y);
      for (int x = 0; x < side; ++x) sum += row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Each iteration stores and loads every pixel, hence the factor 2; the rate is a mean over both
  // kinds of access.
  state.SetItemsProcessed(state.iterations() * 2 * pixels);
}

BENCHMARK(BM_bitmapPutPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bitmapGetPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plainArrayPutGet)->Unit(benchmark::kMillisecond);

}  // namespace
