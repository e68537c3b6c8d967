/*
 * Wraps the bell, the clocks, process end, memory probing and byte copying for the kernel. The two
 * elapsed-time functions each keep their last reading in a global of their own, so all callers of
 * one share a single interval and each call restarts it for the others.
 */
#include "graphics/kernel/kernel_services.h"

#include <cstdlib>

#include "graphics/kernel/primitives.h"
#include "graphics/kernel/process_end.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

double last_seconds = 0;
int last_ticks = 0;

namespace {

constexpr unsigned largest_probed = 100'000'000;
constexpr unsigned block_tolerance = 100'000;

bool malloc_grants(std::size_t bytes) {
  // Through a volatile pointer, so that the optimiser keeps the pair.
  void* volatile block = std::malloc(bytes);
  const bool granted = block != nullptr;
  std::free(block);
  return granted;
}

}  // namespace

void beep_tone() { beep(); }

void end_program() {
  beep_tone();
  close_graphics();
  end_process(0);
}

double elapsed_seconds() {
  const double now = time_seconds();
  const double elapsed = now - last_seconds;
  last_seconds = now;
  return elapsed;
}

int elapsed_ticks() {
  const int now = time_ticks();
  const int elapsed = now - last_ticks;
  last_ticks = now;
  return elapsed;
}

void delay_seconds(double s) {
  const double t0 = time_seconds();
  // Written as "not yet" so that a NaN ends at once instead of never.
  while (time_seconds() - t0 < s) primitives().yield();
}

int largest_block() { return largest_block(malloc_grants); }

// Halves the range between lo, the largest size granted so far, and hi, which was refused or is
// the untested upper limit. Ten probes shrink 100,000,000 to about 97,657, which is within the
// tolerance. If every probe succeeds the result is 99,902,343.
int largest_block(const block_probe& obtain) {
  unsigned lo = 0;
  unsigned hi = largest_probed;
  do {
    const unsigned mid = (lo + hi) / 2;
    if (obtain(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  } while (hi - lo > block_tolerance);
  return static_cast<int>(lo);
}

void copy_bytes(const void* source, void* destination, long n) {
  const auto* from = static_cast<const unsigned char*>(source);
  auto* to = static_cast<unsigned char*>(destination);
  // Copying "abc" one byte upwards gives "aabc"; an ascending loop would spread the "a" over all
  // of it.
  for (long i = n - 1; i >= 0; --i) to[i] = from[i];
}

}  // namespace rigo::fenra
