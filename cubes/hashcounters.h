// Statistics of a hash table, kept by numbered sets and point registries.
#pragma once

#include <cstdint>
#include <ostream>

namespace tessel::homology {

struct hashCounters {
  hashCounters();  // takes the current calendar time, counts start at 0

  std::int32_t created;        // calendar time of creation
  std::uint32_t hits = 0;      // one per slot search
  std::uint32_t attempts = 0;  // one per probe step after the first slot
  std::uint32_t rehashes = 0;  // one per rebuild of the table
};

// "hashing: <hits> hits, avg <q>.<t> attempts (<rehashes> times rehashed)",
// the average probes per search truncated to one decimal in 32-bit
// unsigned arithmetic.
std::ostream& operator<<(std::ostream& out, const hashCounters& c);

// The line a set that keeps statistics leaves on msgOut when it is
// destroyed: two blanks, the text above when anything was searched, and a
// line feed.
void writeStatisticsLine(const hashCounters& c);

}  // namespace tessel::homology
