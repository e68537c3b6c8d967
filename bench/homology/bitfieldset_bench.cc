// Storing and looking up the neighbourhood configurations of dimension 4
// (bit fields of 80 bits, 10 bytes) in a bit-field set of the capacity of
// that dimension's cache, beside a standard unordered set of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "homology/bitfieldset.h"

namespace {

using tessel::homology::bitfield;
using tessel::homology::bitfieldSet;

constexpr int bits = 80;
constexpr int bytes = bits / 8;
constexpr int capacity = 200000;

// 2 x capacity distinct random fields, one after another: the first half
// is stored, the second half is looked up as absent.
const std::vector<std::uint8_t>& fields() {
  static const std::vector<std::uint8_t> data = [] {
    std::mt19937_64 gen(1);
    std::unordered_set<std::string> seen;
    std::vector<std::uint8_t> v;
    v.reserve(2 * capacity * bytes);
    while (seen.size() < 2 * capacity) {
      std::string f(bytes, '\0');
      for (char& c : f) c = static_cast<char>(gen());
      if (seen.insert(f).second) v.insert(v.end(), f.begin(), f.end());
    }
    return v;
  }();
  return data;
}

bitfield fieldAt(int k) {
  bitfield f;
  f.bytes = const_cast<std::uint8_t*>(fields().data()) + static_cast<std::size_t>(k) * bytes;
  return f;
}

std::string stringAt(int k) {
  const auto* p = reinterpret_cast<const char*>(fields().data()) + static_cast<std::size_t>(k) * bytes;
  return std::string(p, bytes);
}

void BM_bitfieldSetStore(benchmark::State& state) {
  fields();
  for (auto _ : state) {
    bitfieldSet s(bits, capacity);
    for (int k = 0; k < capacity; ++k) s.store(fieldAt(k), k & 1);
    benchmark::DoNotOptimize(s.used());
  }
  state.SetItemsProcessed(state.iterations() * capacity);
}

void BM_unorderedSetInsert(benchmark::State& state) {
  fields();
  for (auto _ : state) {
    std::unordered_set<std::string> s;
    s.reserve(capacity);
    for (int k = 0; k < capacity; ++k) s.insert(stringAt(k));
    benchmark::DoNotOptimize(s.size());
  }
  state.SetItemsProcessed(state.iterations() * capacity);
}

// Half the lookups find their field, half do not.
void BM_bitfieldSetLookup(benchmark::State& state) {
  bitfieldSet s(bits, capacity);
  for (int k = 0; k < capacity; ++k) s.store(fieldAt(k), k & 1);
  for (auto _ : state) {
    long sum = 0;
    for (int k = 0; k < 2 * capacity; ++k) sum += s.lookup(fieldAt(k));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 2 * capacity);
}

void BM_unorderedSetLookup(benchmark::State& state) {
  std::unordered_set<std::string> s;
  s.reserve(capacity);
  for (int k = 0; k < capacity; ++k) s.insert(stringAt(k));
  std::vector<std::string> keys;
  for (int k = 0; k < 2 * capacity; ++k) keys.push_back(stringAt(k));
  for (auto _ : state) {
    long sum = 0;
    for (const std::string& key : keys) sum += static_cast<long>(s.count(key));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 2 * capacity);
}

BENCHMARK(BM_bitfieldSetStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unorderedSetInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bitfieldSetLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unorderedSetLookup)->Unit(benchmark::kMillisecond);

}  // namespace
