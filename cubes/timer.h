// Processor and wall-clock time of a run, and the process-wide timer that
// reports the time used when the process ends.
#pragma once

#include <cstdint>
#include <ctime>
#include <iostream>

namespace tessel::homology {

class runTimer {
 public:
  runTimer();
  // Processor seconds since creation; wall-clock seconds when the process
  // clock is not available.
  double elapsed() const;
  double wallSeconds() const;

 private:
  double processorStart_;  // negative: no process clock
  std::time_t wallStart_;
};

// The time text of the timer's figures so far; the stream keeps its
// precision and has fixed-point notation off afterwards.
std::ostream& operator<<(std::ostream& out, const runTimer& timer);

// The time text for c processor seconds and w wall-clock seconds, such as
// "2.50 sec (0.042 min) out of 45 sec (0.8 min)"; decimals in
// round-to-nearest whatever the rounding direction.
void writeTimeText(std::ostream& out, double c, double w);

// The process-wide timer: reports on its streams when it is destroyed.
class programTimer : public runTimer {
 public:
  programTimer() : firstStream(&std::cout) {}
  ~programTimer();
  programTimer(const programTimer&) = delete;
  programTimer& operator=(const programTimer&) = delete;

  // One report line on each stream for the given figures, unless mode is 0,
  // both streams are none, or mode is negative and elapsed is at most 1.
  void report(double elapsed, double c, double w) const;

  std::ostream* firstStream;   // the standard output stream at first
  std::ostream* secondStream = nullptr;
  const char* message = nullptr;  // none: "Time used:"
  // 0 never report; positive always; negative only after more than 1 s.
  std::int32_t mode = -1;
};

extern programTimer processTimer;

}  // namespace tessel::homology
