// Caps the address space of a death test's child just above what it uses,
// so that a large block cannot be obtained there.
#pragma once

#include <sys/resource.h>

#include <fstream>

namespace kernel_test {

inline void cap_address_space() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  const unsigned long long headroom = 256ull << 20;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = pages * 4096ull + headroom;
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace kernel_test
