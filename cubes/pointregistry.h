// The process-wide numbering of integer points, one registry per space
// dimension 1 to 25. Every point the system meets is numbered once; cubes
// and cells refer to their corners by these numbers. Numbers never change
// and stored coordinates never move, so pointers to them stay valid for
// the life of the process.
#pragma once

#include <cstdint>

#include "cubes/hashcounters.h"

namespace tessel::homology {

struct pointRegistry {
  explicit pointRegistry(int dimension);
  pointRegistry(const pointRegistry&) = delete;
  pointRegistry& operator=(const pointRegistry&) = delete;

  std::int32_t quiet = 1;             // 0: report hash-table growth on msgOut
  hashCounters* statistics;           // made with the registry
  std::int16_t* lowerCorner = nullptr;  // coordinate-wise minimum so far
  std::int16_t* upperCorner = nullptr;  // coordinate-wise maximum so far
  std::int32_t dimension;
  std::int32_t pointCount = 0;
  std::int32_t pageTableSize = 0;
  std::int32_t pageSize = 1024;       // points per page
  std::int16_t** pages = nullptr;     // page p: points 1024p.., d values each
  std::int16_t* wrapPeriods = nullptr;  // per coordinate, 0: no wrapping
  std::int16_t* wrapBuffer = nullptr;   // scratch for a wrapped point
  std::int32_t tableSize = 0;         // hash slots; 0 before the first point
  std::int32_t deleted = 0;           // slots holding -2
  std::int32_t* hashTable = nullptr;  // -1 empty, -2 deleted, else a number
  std::int32_t firstTableSize = 1024 + 1024 / 5 + 3;
};

constexpr int maxSpaceDimension = 25;
constexpr std::int32_t maxPointNumber = 0x3ffffff;

// Process-wide state. Slot d - 1 of the registry table holds the registry
// of dimension d or null. Nothing in the program changes the three flags.
extern std::int32_t registryCount;
extern pointRegistry** registryTable;
extern bool coordinatesForgotten;     // set: every coordinate access throws
extern std::int32_t presetDefaultDimension;  // non-zero: defaultDimension()
extern int cellOutputStyle;  // bit 0: product form; bit 1: blank between corners

// The number of point x in dimension d, registering it when new. -1 for
// null coordinates or a dimension below 1.
int registerPoint(const std::int16_t* x, int d);
// The number of point x (after wrapping) or -1; registers nothing, but the
// search counts in the registry's statistics.
int findPoint(const std::int16_t* x, int d);
// 1 if x is numbered in dimension d, else 0.
int isRegistered(const std::int16_t* x, int d);
// The slot of the registry's hash table that holds x, or the empty slot at
// which the search ended; -1 without a hash table. *firstDeleted, when
// given, receives the first deleted slot met if it is still negative.
int findSlot(pointRegistry* reg, const std::int16_t* x, int* firstDeleted, int alreadyWrapped);
// The stored coordinates of point n of dimension d, or null when there is
// no such point.
const std::int16_t* coordsOf(int n, int d);
// The wrap period of coordinate i in dimension d; 0 where none is installed.
int wrapPeriod(int d, int i);
// The preset default dimension, else the lowest one holding a point, else 0.
int defaultDimension();

// The first slot (0 to size - 1) and the step (1 to size - 1, size a prime)
// of point x in a table of the given size, from all bits of all its
// coordinates, signs included.
int pointHashKey(const std::int16_t* x, int d, std::uint32_t size);
int pointHashStep(const std::int16_t* x, int d, std::uint32_t size);

}  // namespace tessel::homology
