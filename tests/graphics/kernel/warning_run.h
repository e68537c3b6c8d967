// A run of warnings to the end of the process: warnings 1 to 100 return
// their count, the 101st is written and ends the process. For death tests;
// status 50 or 51 shows a count or an end that went wrong.
#pragma once

#include <cstdlib>

#include "graphics/kernel/text_output.h"

namespace kernel_test {

[[noreturn]] inline void hundred_and_one_warnings() {
  for (int i = 1; i <= 100; ++i) {
    if (rigo::fenra::warning_message("w%d", i) != i) std::_Exit(50);
  }
  rigo::fenra::warning_message("last");
  std::_Exit(51);
}

}  // namespace kernel_test
