#include "homology/configtables.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "cubes/channels.h"
#include "cubes/cube.h"
#include "cubes/numberedset.h"
#include "homology/acyclicconfig.h"
#include "homology/diagrams.h"
#include "homology/intersection.h"
#include "homology/neighbours.h"
#include "cubes/progress.h"

namespace tessel::homology {

int diagramLimit = 3;

namespace {

// Exactly one of the two neighbours of a unit interval.
const std::uint8_t builtIn1[1] = {0x06};

// The 116 acyclic configurations of the square.
const std::uint8_t builtIn2[32] = {
    0xf6, 0xf3, 0xf5, 0xf0, 0x6f, 0x6a, 0x6c, 0x68, 0xa3, 0xa2, 0xa0, 0xa0, 0x6f, 0x6a, 0x6c, 0x68,
    0xc5, 0xc0, 0xc4, 0xc0, 0x6f, 0x6a, 0x6c, 0x68, 0x80, 0x80, 0x80, 0x80, 0x6f, 0x6a, 0x6c, 0x68};

constexpr int dimensionSlots = 8;

struct tableSet {
  tableSet() {
    table[1] = builtIn1;
    table[2] = builtIn2;
  }
  ~tableSet() {
    for (int d = 0; d < dimensionSlots; ++d)
      if (owned[d]) delete[] table[d];
  }
  // Installs an owned table, freeing the one it replaces if that was ours.
  void install(int d, std::uint8_t* fresh) {
    if (owned[d]) delete[] table[d];
    table[d] = fresh;
    owned[d] = true;
  }

  const std::uint8_t* table[dimensionSlots] = {};
  bool owned[dimensionSlots] = {};
};

// Built at start-up, destroyed at exit.
tableSet tables;

bool hasTableDimension(int d) { return d >= 1 && d <= configTables::maxTableDimension; }

// Decides the configurations of one dimension in turn, without the tables.
class configurationWalk {
 public:
  explicit configurationWalk(int d) : d_(d), n_(neighbourCount(d)), origin_(originCube(d)) {
    // The neighbours of the origin are registered once here.
    for (int k = 0; k < n_; ++k) neighbours_.push_back(neighbourByNumber(origin_, k, true));
  }

  // The answer for configuration value v, written in field.
  bool acyclic(std::uint32_t v, bitfield& field) {
    // The set of the neighbours present, that addSelectedNeighbours would
    // build, follows the bits that changed since the previous value: in
    // increasing order that is two bits on average, not the whole set.
    for (std::uint32_t changed = v ^ previous_; changed; changed &= changed - 1) {
      const int k = std::countr_zero(changed);
      if (v >> k & 1)
        present_.include(neighbours_[k]);
      else
        present_.exclude(neighbours_[k]);
    }
    previous_ = v;
    if (d_ <= diagramLimit) return acyclicByDiagram(origin_, d_, present_, field);
    const int count = markPresentNeighbours(origin_, nullptr, present_, 0);
    if (count == 0 || count == n_) return false;  // nothing, or the whole boundary sphere
    if (count == 1) return true;
    return isAcyclicConfiguration(d_, field);
  }

 private:
  int d_;
  int n_;
  cube origin_;
  std::vector<cube> neighbours_;
  numberedSet<cube> present_;
  std::uint32_t previous_ = 0;
};

}  // namespace

int configTables::size(int d) {
  if (d == 1) return 1;
  if (d == 2) return 32;
  if (d == 3) return 1 << 23;
  return 0;
}

const std::uint8_t* configTables::table(int d) {
  return d >= 0 && d < dimensionSlots ? tables.table[d] : nullptr;
}

bool configTables::owned(int d) { return d >= 0 && d < dimensionSlots && tables.owned[d]; }

int configTables::compute(int d) {
  if (!hasTableDimension(d)) return -1;
  const int bytes = size(d);
  std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[bytes]());
  if (!fresh) return -1;
  // Detached while it is computed, so that isAcyclicConfiguration does not
  // consult it; put back as it was when an exception passes.
  const std::uint8_t* previous = tables.table[d];
  const bool previousOwned = tables.owned[d];
  tables.table[d] = nullptr;
  tables.owned[d] = false;
  try {
    const int n = neighbourCount(d);
    std::uint8_t buffer[4] = {};
    bitfield field;
    field.attach(buffer, n);
    configurationWalk walk(d);
    msgOut << "Computing " << d << "-dimensional configurations... ";
    const std::uint32_t end = std::uint32_t{1} << n;
    for (std::uint32_t v = 1; v < end; ++v) {
      // The diagrams mark the bits they examine: v is written anew each time.
      for (int k = 0; k < bitfieldBytes(n); ++k) buffer[k] = static_cast<std::uint8_t>(v >> (8 * k));
      if (walk.acyclic(v, field)) fresh[v / 8] = static_cast<std::uint8_t>(fresh[v / 8] | (1u << (v % 8)));
      if (v % 153791 == 0) showProgress(v);
    }
    msgOut << "Completed successfully.\n";
  } catch (...) {
    tables.table[d] = previous;
    tables.owned[d] = previousOwned;
    throw;
  }
  tables.table[d] = previous;
  tables.owned[d] = previousOwned;
  tables.install(d, fresh.release());
  return 0;
}

int configTables::writeFile(int d, const char* fileName) {
  if (!hasTableDimension(d) || !tables.table[d] || !fileName) return -1;
  try {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return -1;
    out.write(reinterpret_cast<const char*>(tables.table[d]), size(d));
    out.close();
    return out.fail() || out.bad() ? -1 : 0;
  } catch (...) {
    return -1;
  }
}

int configTables::readFile(int d, const char* fileName) {
  if (!hasTableDimension(d) || !fileName) return -1;
  // Read whole into a buffer first: a short file leaves the table alone.
  const int bytes = size(d);
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bytes]);
  if (!buffer) return -1;
  try {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return -1;
    in.read(reinterpret_cast<char*>(buffer.get()), bytes);
    if (in.gcount() != bytes || in.fail() || in.bad()) return -1;
  } catch (...) {
    return -1;
  }
  tables.install(d, buffer.release());
  return 0;
}

}  // namespace tessel::homology
