#include "graphics/kernel/process_end.h"

#include <atomic>
#include <cstdlib>

namespace rigo::fenra {

namespace {

// Read by the computing thread, installed before it starts.
std::atomic<process_end> installed_end{nullptr};

}  // namespace

void install_process_end(process_end end) { installed_end = end; }

void end_process(int status) {
  if (process_end end = installed_end.load()) end(status);
  // An end that came back, or none installed.
  std::exit(status);
}

}  // namespace rigo::fenra
