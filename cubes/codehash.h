// The 64-bit codes by which numbered sets hash cubes and cells: all the
// bits of their code words, the space dimension included.
#pragma once

#include <cstdint>

#include "cubes/cell.h"
#include "cubes/cube.h"

namespace tessel::homology {

inline std::uint64_t hashCode(const cube& q) { return q.code; }

inline std::uint64_t hashCode(const cubicalCell& c) {
  return (static_cast<std::uint64_t>(c.first) << 32) | c.second;
}

}  // namespace tessel::homology
