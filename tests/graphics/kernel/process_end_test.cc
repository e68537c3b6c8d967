#include "graphics/kernel/process_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace rf = rigo::fenra;

// A front end's end: it says which status it was given and ends the
// process with another, so that the test sees that it ran.
[[noreturn]] void front_end_end(int status) {
  std::fprintf(stderr, "front end ends with %d\n", status);
  std::_Exit(status + 1);
}

// An end that wrongly comes back: the process still ends.
void returning_end(int) { std::fputs("came back\n", stderr); }

TEST(ProcessEnd, GoesThroughTheEndInstalled) {
  EXPECT_EXIT(rf::end_process(7), testing::ExitedWithCode(7), "^$");
  EXPECT_EXIT(
      {
        rf::install_process_end(front_end_end);
        rf::end_process(7);
      },
      testing::ExitedWithCode(8), "^front end ends with 7\n$");
  EXPECT_EXIT(
      {
        rf::install_process_end(returning_end);
        rf::end_process(5);
      },
      testing::ExitedWithCode(5), "^came back\n$");
  EXPECT_EXIT(
      {
        rf::install_process_end(front_end_end);
        rf::install_process_end(nullptr);
        rf::end_process(6);
      },
      testing::ExitedWithCode(6), "^$");
}

}  // namespace
