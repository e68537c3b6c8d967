// The front end without a window, in this process: the program's main on
// the computing thread, its result, its arguments, its rounding, what
// escapes it, and the window services while no toolkit runs.
#include "graphics/window/front_end.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <wx/stopwatch.h>

#include "graphics/window/display_options.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/window_request.h"
#include "numerics/intervals/rounding.h"

namespace {

using namespace rigo::fenra;

// What the test programs return and what they saw; the programs are plain
// functions, as the program's main is.
int result = 0;
// Apart from taskRan, each flag starts at the opposite of what the tests expect, and the numbers
// start at -1, so a field that record never fills fails its check instead of passing by luck.
struct Seen {
  std::thread::id thread;
  std::vector<std::string> arguments;
  std::vector<char*> pointers;
  bool endsWithNull = false;
  int x87Rounding = -1;
  int sseRounding = -1;
  bool onMain = true;
  bool taskRan = false;
  bool runAccepted = true;
  bool postAccepted = true;
  bool windowAtStart = true;
  bool requested = true;
  long stopwatchMs = -1;
  bool refresh = true, info = false, o2007 = true, o2008 = true;
} seen;

int record(int argc, char** argv) {
  // Starting afresh keeps values of an earlier run from satisfying the checks of this one.
  seen = Seen{};
  seen.thread = std::this_thread::get_id();
  for (int i = 0; i < argc; ++i) {
    // Building a string from a null pointer is undefined, so this relies on the front end having
    // replaced a null argument by an empty text.
    seen.arguments.emplace_back(argv[i]);
    seen.pointers.push_back(argv[i]);
  }
  seen.endsWithNull = argv[argc] == nullptr;
  // On x86 the x87 and SSE units each keep their own rounding mode, so both are asked.
  seen.x87Rounding = std::fegetround();
  seen.sseRounding = rigo::rounding::DoubleRounding::current();
  seen.onMain = on_main_thread();
  // The tasks touch only the global seen, so even one that ran late would not write to a dead
  // local.
  seen.runAccepted = run_on_main_thread([] { seen.taskRan = true; });
  seen.postAccepted = post_to_main_thread([] { seen.taskRan = true; });
  seen.windowAtStart = main_frame.load() != nullptr;
  seen.requested = window_requested;
  // The pause gives the stopwatch a known lower bound: one started before the program must show at
  // least 30 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  seen.stopwatchMs = tick_stopwatch ? tick_stopwatch->Time() : -1;
  seen.refresh = refresh_option;
  seen.info = info_option;
  seen.o2007 = option_2007;
  seen.o2008 = option_2008;
  // The copies are the program's own to change.
  if (argc > 1 && *argv[1]) argv[1][0] = '#';
  return result;
}

// Calls the front end as a C main would be called, with a null after the last argument, and
// returns its status. A null in args stays a null pointer in argv.
int run(std::vector<const char*> args, int (*program)(int, char**) = record) {
  std::vector<std::string> texts;
  for (const char* a : args) texts.emplace_back(a ? a : "");
  std::vector<char*> argv;
  // The pointers are taken only once texts is complete, because its growth could move the strings
  // and leave earlier pointers dangling.
  for (std::size_t i = 0; i < args.size(); ++i) argv.push_back(args[i] ? texts[i].data() : nullptr);
  argv.push_back(nullptr);
  const int status = run_front_end(int(args.size()), argv.data(), program);
  // record overwrites the first letter of argv[1], so "s.cub" would read "#.cub" here if the
  // program had been given the caller's own memory. Null entries have no text to compare.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i]) {
      EXPECT_EQ(texts[i], args[i]) << "the caller's argument " << i << " changed";
    }
  }
  return status;
}

TEST(FrontEnd, TheStatusIsTheProgramsResult) {
  for (int r : {0, 1, 2, -1, 7}) {
    result = r;
    EXPECT_EQ(run({"veldra"}), r);
  }
  // The other tests that run record expect status 0.
  result = 0;
}

TEST(FrontEnd, TheProgramRunsOnItsOwnThreadOnCopiesOfTheArguments) {
  std::vector<const char*> args = {"veldra", "s.cub", nullptr, "--log", "a b"};
  EXPECT_EQ(run(args), 0);
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_FALSE(seen.onMain);
  EXPECT_TRUE(on_main_thread());
  EXPECT_EQ(seen.arguments, (std::vector<std::string>{"veldra", "s.cub", "", "--log", "a b"}));
  EXPECT_TRUE(seen.endsWithNull);
}

TEST(FrontEnd, TheProgramStartsInRoundToNearest) {
  std::fesetround(FE_UPWARD);
  const int status = run({"veldra"});
  // Read before the mode is set back, so it shows what the run left on this thread.
  const int mainRounding = rigo::rounding::DoubleRounding::current();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen.x87Rounding, FE_TONEAREST);
  EXPECT_EQ(seen.sseRounding, FE_TONEAREST);
  EXPECT_EQ(mainRounding, FE_UPWARD) << "the main thread's rounding is its own";
}

TEST(FrontEnd, WhatEscapesTheProgramIsAMessageAndAFailedRun) {
  // A lambda without captures converts to the plain function pointer that run takes. The thrown 42
  // is no std::exception and has no text of its own, hence the general message.
  const struct {
    int (*program)(int, char**);
    const char* message;
  } cases[] = {
      {[](int, char**) -> int { throw std::runtime_error("out of cubes"); }, "EXCEPTION: out of cubes\n"},
      {[](int, char**) -> int { throw 42; }, "ABORT: An unknown error occurred.\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    const int status = run({"veldra"}, c.program);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(status, -1);
  }
}

TEST(FrontEnd, WithoutAWindowNoTaskIsTakenAndNoWindowCanBeAskedFromOutside) {
  EXPECT_EQ(run({"veldra"}), 0);
  EXPECT_FALSE(seen.runAccepted);
  EXPECT_FALSE(seen.postAccepted);
  EXPECT_FALSE(seen.taskRan);
  EXPECT_FALSE(seen.windowAtStart);
  EXPECT_FALSE(seen.requested);
  EXPECT_GE(seen.stopwatchMs, 30);
  EXPECT_EQ(main_frame.load(), nullptr);
  // From the main thread, and from a thread outside a run.
  EXPECT_FALSE(request_window(0, 0, 100, 100, wxColour(0, 0, 0)));
  // Starts true, so the check fails unless the thread really stores a refusal; the join makes the
  // value ready to read.
  bool outside = true;
  std::thread([&] { outside = request_window(0, 0, 100, 100, wxColour(0, 0, 0)); }).join();
  EXPECT_FALSE(outside);
  EXPECT_FALSE(window_requested);
}

TEST(FrontEnd, WxrefreshIsReadWhenTheFrontEndStarts) {
  // Set before the run, since the front end reads the variable as it starts. With 8, only
  // info_option of the four options ends up on.
  ASSERT_EQ(setenv("WXREFRESH", "8", 1), 0);
  EXPECT_EQ(run({"veldra"}), 0);
  unsetenv("WXREFRESH");
  EXPECT_FALSE(seen.refresh);
  EXPECT_TRUE(seen.info);
  EXPECT_FALSE(seen.o2007);
  EXPECT_FALSE(seen.o2008);
  // The options are globals that outlive the run, and unsetting the variable does not change them,
  // so they are read again from "1" for later tests.
  read_display_options("1");
}

}  // namespace
