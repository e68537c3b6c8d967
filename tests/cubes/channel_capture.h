// Collects what an output channel shows on its console while the object
// lives; the channel gets its console stream and show flag back after.
#pragma once

#include <ostream>
#include <sstream>

#include "cubes/channels.h"

namespace tessel::homology {

class capturedChannel {
 public:
  explicit capturedChannel(outChannel& channel)
      : channel_(channel), console_(channel.console), show_(channel.show) {
    channel.console = &text;
    channel.show = true;
  }
  ~capturedChannel() {
    channel_.console = console_;
    channel_.show = show_;
  }
  capturedChannel(const capturedChannel&) = delete;
  capturedChannel& operator=(const capturedChannel&) = delete;

  std::ostringstream text;

 private:
  outChannel& channel_;
  std::ostream* console_;
  bool show_;
};

}  // namespace tessel::homology
