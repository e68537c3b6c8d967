#include "cubes/pointregistry.h"

#include <new>

#include "cubes/channels.h"
#include "cubes/hashmix.h"
#include "cubes/primes.h"

namespace tessel::homology {

std::int32_t registryCount = 0;
pointRegistry** registryTable = nullptr;
bool coordinatesForgotten = false;
std::int32_t presetDefaultDimension = 0;
int cellOutputStyle = 0;

pointRegistry::pointRegistry(int d) : statistics(new hashCounters), dimension(d) {}

namespace {

// Every coordinate with its sign in one 64-bit code: the 16 bits of the
// first coordinate as they are, each further one times its own odd
// constant. Points next to each other along the first coordinate (as the
// cubes of an image box are numbered) get consecutive codes.
std::uint64_t pointCode(const std::int16_t* x, int d) {
  std::uint64_t h = 0, factor = 1;
  for (int i = 0; i < d; ++i) {
    h += static_cast<std::uint16_t>(x[i]) * factor;
    factor *= 0x9e3779b97f4a7c15ULL;
  }
  return h;
}

bool samePoint(const std::int16_t* a, const std::int16_t* b, int d) {
  for (int i = 0; i < d; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Point n >= 0 in its page; a page size that is a power of two (as it
// always is) takes a shift and a mask instead of a division, which would
// lie on the path of every probe.
const std::int16_t* storedPoint(const pointRegistry& reg, int n) {
  const int size = reg.pageSize;
  if ((size & (size - 1)) == 0) [[likely]] {
    return reg.pages[n >> __builtin_ctz(static_cast<unsigned>(size))] + (n & (size - 1)) * reg.dimension;
  }
  return reg.pages[n / size] + (n % size) * reg.dimension;
}

std::int16_t* newPoint(int d) {
  std::int16_t* p = new (std::nothrow) std::int16_t[d];
  if (!p) throw "Can't allocate memory for a temporary point.";
  return p;
}

// Folds x into the registry's wrap buffer: x mod w, made non-negative.
const std::int16_t* wrapInto(pointRegistry& reg, const std::int16_t* x) {
  if (!x) throw "Trying to wrap NULL coordinates.";
  for (int i = 0; i < reg.dimension; ++i) {
    const int w = reg.wrapPeriods[i];
    int v = x[i];
    if (w) {
      v %= w;
      if (v < 0) v += w;
    }
    reg.wrapBuffer[i] = static_cast<std::int16_t>(v);
  }
  return reg.wrapBuffer;
}

// The wrapped form of x, making the wrap buffer on first need.
const std::int16_t* wrapped(pointRegistry& reg, const std::int16_t* x) {
  if (!reg.wrapPeriods) return x;
  if (!reg.wrapBuffer) reg.wrapBuffer = newPoint(reg.dimension);
  return wrapInto(reg, x);
}

// The registry of dimension d, or null when it does not exist.
pointRegistry* existingRegistry(int d) {
  if (d < 1 || d > registryCount) return nullptr;
  return registryTable[d - 1];
}

pointRegistry& registryFor(int d) {
  if (registryCount < d) {
    pointRegistry** table = new pointRegistry*[d];
    for (int i = 0; i < d; ++i) table[i] = i < registryCount ? registryTable[i] : nullptr;
    delete[] registryTable;
    registryTable = table;
    registryCount = d;
  }
  if (!registryTable[d - 1]) registryTable[d - 1] = new pointRegistry(d);
  return *registryTable[d - 1];
}

// Replaces the hash table by one of newSize slots holding every point.
void rebuildHashTable(pointRegistry& reg, int newSize) {
  const int n = reg.pointCount;
  if (!reg.quiet) {
    if (reg.tableSize)
      msgOut << "(Changing the hashing table from " << reg.tableSize << " to " << newSize
             << " at " << n << " points) ";
    else
      msgOut << "(Using a hashing table for " << newSize << " ";
  }
  std::int32_t* table = new (std::nothrow) std::int32_t[newSize];
  if (!table) throw "Can't allocate memory for a hashing table.";
  delete[] reg.hashTable;
  reg.hashTable = table;
  reg.tableSize = newSize;
  reg.deleted = 0;
  for (int i = 0; i < newSize; ++i) table[i] = -1;
  // Stored points are already wrapped.
  for (int k = 0; k < n; ++k) {
    const int slot = findSlot(&reg, storedPoint(reg, k), nullptr, 1);
    if (table[slot] != -1) throw "A repeated point found in the hashing table.";
    table[slot] = k;
  }
  ++reg.statistics->rehashes;
  if (!reg.quiet) msgOut << "points.)\n";
}

// The table stays at most half full and grows to four times the points:
// most searches are for points not yet numbered, and those cost about
// 1 / (1 - load) probes.
void growIfNeeded(pointRegistry& reg) {
  const int n = reg.pointCount;
  if (2 * n < reg.tableSize - reg.deleted) return;
  int newSize = 0;
  if (n == 0 && reg.firstTableSize != 0 && reg.tableSize == 0)
    newSize = nextPrime(reg.firstTableSize);
  if (2 * n >= newSize) newSize = nextPrime(4 * n + 131);
  rebuildHashTable(reg, newSize);
}

void widenCorners(pointRegistry& reg, const std::int16_t* x) {
  const int d = reg.dimension;
  if (!reg.lowerCorner) {
    std::int16_t* lower = newPoint(d);
    std::int16_t* upper = new (std::nothrow) std::int16_t[d];
    if (!upper) {
      delete[] lower;
      throw "Can't allocate memory for a temporary point.";
    }
    for (int i = 0; i < d; ++i) lower[i] = upper[i] = x[i];
    reg.lowerCorner = lower;
    reg.upperCorner = upper;
    return;
  }
  for (int i = 0; i < d; ++i) {
    if (x[i] < reg.lowerCorner[i]) reg.lowerCorner[i] = x[i];
    if (x[i] > reg.upperCorner[i]) reg.upperCorner[i] = x[i];
  }
}

// Makes room for the coordinates of point n and returns their place.
std::int16_t* placeOfNewPoint(pointRegistry& reg, int n) {
  const int p = n / reg.pageSize;
  if (p >= reg.pageTableSize) {
    const int newSize = 2 * reg.pageTableSize + 13;
    std::int16_t** table = new (std::nothrow) std::int16_t*[newSize];
    if (!table) throw "Unable to alloc a table for tables.";
    for (int i = 0; i < newSize; ++i) table[i] = i < reg.pageTableSize ? reg.pages[i] : nullptr;
    delete[] reg.pages;
    reg.pages = table;
    reg.pageTableSize = newSize;
  }
  if (!reg.pages[p]) {
    reg.pages[p] = new (std::nothrow) std::int16_t[reg.pageSize * reg.dimension];
    if (!reg.pages[p]) throw "Unable to alloc a table for coords.";
  }
  return reg.pages[p] + (n % reg.pageSize) * reg.dimension;
}

}  // namespace

int pointHashKey(const std::int16_t* x, int d, std::uint32_t size) {
  return static_cast<int>(firstSlotOf(pointCode(x, d), size));
}

int pointHashStep(const std::int16_t* x, int d, std::uint32_t size) {
  return static_cast<int>(stepOf(pointCode(x, d), size));
}

int findSlot(pointRegistry* reg, const std::int16_t* x, int* firstDeleted, int alreadyWrapped) {
  if (!reg || reg->tableSize == 0) return -1;
  if (!alreadyWrapped && reg->wrapPeriods) {
    if (!reg->wrapBuffer) throw "Unable to wrap point's coordinates.";
    x = wrapInto(*reg, x);
  }
  if (!x) return -1;
  const int d = reg->dimension;
  const std::uint32_t size = static_cast<std::uint32_t>(reg->tableSize);
  const std::uint64_t code = pointCode(x, d);
  std::uint32_t slot = firstSlotOf(code, size);
  ++reg->statistics->hits;
  std::uint32_t step = 0;
  for (;;) {
    const int v = reg->hashTable[slot];
    if (v == -1) return static_cast<int>(slot);
    if (v >= 0 && samePoint(storedPoint(*reg, v), x, d)) return static_cast<int>(slot);
    if (firstDeleted && *firstDeleted < 0 && v == -2) *firstDeleted = static_cast<int>(slot);
    if (!step) step = stepOf(code, size);
    slot += step;  // both below 2^31: no overflow
    if (slot >= size) slot -= size;
    ++reg->statistics->attempts;
  }
}

int registerPoint(const std::int16_t* x, int d) {
  if (coordinatesForgotten) throw "Trying to find the number of forgotten coordinates.";
  // There is no registry of dimension 0: such a point is as unnumbered as
  // one of a negative dimension.
  if (d < 1) return -1;
  if (d > maxSpaceDimension) throw "Dimension too high.";
  pointRegistry& reg = registryFor(d);
  if (!x) return -1;
  if (reg.dimension == 0) throw "Trying to add a point of unknown dimension.";
  x = wrapped(reg, x);

  growIfNeeded(reg);
  int firstDeleted = -1;
  const int slot = findSlot(&reg, x, &firstDeleted, 1);
  if (reg.hashTable[slot] >= 0) return reg.hashTable[slot];

  const int n = reg.pointCount;
  widenCorners(reg, x);
  std::int16_t* place = placeOfNewPoint(reg, n);
  for (int i = 0; i < d; ++i) place[i] = x[i];
  // A reused deleted slot is no longer counted as deleted.
  if (firstDeleted >= 0) {
    reg.hashTable[firstDeleted] = n;
    --reg.deleted;
  } else {
    reg.hashTable[slot] = n;
  }
  reg.pointCount = n + 1;
  if (n > maxPointNumber) throw "Too many points.";
  return n;
}

int findPoint(const std::int16_t* x, int d) {
  if (coordinatesForgotten) throw "Trying to find the number of forgotten coordinates.";
  pointRegistry* reg = existingRegistry(d);
  if (!reg || !x || reg->tableSize == 0) return -1;
  const int slot = findSlot(reg, wrapped(*reg, x), nullptr, 1);
  return reg->hashTable[slot];
}

int isRegistered(const std::int16_t* x, int d) {
  if (coordinatesForgotten) throw "Trying to check forgotten coordinates.";
  pointRegistry* reg = existingRegistry(d);
  if (!reg || !x || reg->tableSize == 0) return 0;
  const int slot = findSlot(reg, x, nullptr, 0);
  return reg->hashTable[slot] >= 0 ? 1 : 0;
}

const std::int16_t* coordsOf(int n, int d) {
  if (coordinatesForgotten) throw "Trying to retrieve forgotten coordinates.";
  const pointRegistry* reg = existingRegistry(d);
  if (!reg || n < 0 || n >= reg->pointCount) return nullptr;
  return storedPoint(*reg, n);
}

int wrapPeriod(int d, int i) {
  const pointRegistry* reg = existingRegistry(d);
  if (!reg || !reg->wrapPeriods || i < 0 || i >= d) return 0;
  return reg->wrapPeriods[i];
}

int defaultDimension() {
  if (presetDefaultDimension) return presetDefaultDimension;
  for (int d = 1; d <= registryCount; ++d)
    if (registryTable[d - 1] && registryTable[d - 1]->pointCount > 0) return d;
  return 0;
}

}  // namespace tessel::homology
