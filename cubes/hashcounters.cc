#include "cubes/hashcounters.h"

#include <ctime>
#include <sstream>
#include <string>

#include "cubes/channels.h"

namespace tessel::homology {

hashCounters::hashCounters() : created(static_cast<std::int32_t>(std::time(nullptr))) {}

std::ostream& operator<<(std::ostream& out, const hashCounters& c) {
  // Integer arithmetic throughout; a search count of 0 is the caller's
  // business (the text is meaningless then).
  const std::uint32_t probes = c.hits + c.attempts;
  const std::uint32_t q = c.hits ? probes / c.hits : 0;
  const std::uint32_t t = c.hits ? (probes * 10u / c.hits) % 10u : 0;
  return out << "hashing: " << c.hits << " hits, avg " << q << "." << t << " attempts ("
             << c.rehashes << " times rehashed)";
}

void writeStatisticsLine(const hashCounters& c) {
  std::ostringstream line;
  line << "  ";
  if (c.hits) line << c;
  line << '\n';
  msgOut << line.str().c_str();
}

}  // namespace tessel::homology
