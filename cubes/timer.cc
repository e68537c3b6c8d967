/*
 * Measures a run by processor time, falling back to wall-clock time, and formats both as text.
 * Starting readings are taken at construction, and each query subtracts them from a new reading.
 * The global processTimer prints through report and writeTimeText when it is destroyed at normal
 * process end.
 */
#include "cubes/timer.h"

#include <iomanip>
#include <iostream>

#include "numerics/intervals/rounding.h"

namespace tessel::homology {

namespace {
// The process clock in seconds, or -1 where the platform has none.
double processorNow() {
  const std::clock_t ticks = std::clock();
  if (ticks == static_cast<std::clock_t>(-1)) return -1;
  return static_cast<double>(ticks) / CLOCKS_PER_SEC;
}
}  // namespace

runTimer::runTimer() : processorStart_(processorNow()), wallStart_(std::time(nullptr)) {}

double runTimer::elapsed() const {
  if (processorStart_ >= 0) return processorNow() - processorStart_;
  return wallSeconds();
}

double runTimer::wallSeconds() const { return std::difftime(std::time(nullptr), wallStart_); }

void writeTimeText(std::ostream& out, double c, double w) {
  rigo::rounding::NearestGuard nearest;
  const std::streamsize saved = out.precision();
  // Larger figures get fewer decimals: 2.5 gives p = 2 and "2.50 sec", 45 gives 1 and 120 gives 0,
  // with one more decimal for the minutes or hours.
  const int p = (c < 10 ? 1 : 0) + (c < 100 ? 1 : 0);
  out << std::fixed << std::setprecision(p) << c << " sec (" << std::setprecision(p + 1);
  if (c < 3600) out << c / 60 << " min)";
  else out << c / 3600 << " hours)";
  // Wall time is added only when it exceeds processor time by more than a second.
  if (w > c + 1) {
    out << " out of " << std::setprecision(0) << w << " sec (" << std::setprecision(1);
    if (w < 3600) out << w / 60 << " min)";
    else out << w / 3600 << " hours)";
  }
  out.precision(saved);
  out.unsetf(std::ios::fixed);
}

std::ostream& operator<<(std::ostream& out, const runTimer& timer) {
  writeTimeText(out, timer.elapsed(), timer.wallSeconds());
  return out;
}

void programTimer::report(double elapsed, double c, double w) const {
  if (mode == 0 || (!firstStream && !secondStream)) return;
  if (mode < 0 && !(elapsed > 1)) return;
  for (std::ostream* out : {firstStream, secondStream}) {
    if (!out) continue;
    *out << (message ? message : "Time used:") << ' ';
    writeTimeText(*out, c, w);
    *out << '.' << std::endl;
  }
}

programTimer::~programTimer() {
  // Read once, so the figure tested against the threshold is also the one printed.
  const double c = elapsed();
  report(c, c, wallSeconds());
}

// Defined after <iostream> has set up the standard streams.
programTimer processTimer;

}  // namespace tessel::homology
