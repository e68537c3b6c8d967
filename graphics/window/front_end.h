// The entry of the process: the window front end runs the program's main
// on a computing thread and starts the window toolkit only when the
// computation asks for a window, so a run without one needs no display.
#pragma once

#include "graphics/window/worker_thread.h"

class wxStopWatch;

namespace rigo::fenra {

// Runs program(argc, copies of argv) on the computing thread and returns
// the exit status of the process: the program's result, whether or not a
// window was opened (-1 also for an exception that escapes the program,
// reported on the standard error stream); fatalExitStatus when the
// computing thread cannot be made or the window it asks for cannot be
// opened; the status given to end_process; interruptExitStatus when the
// user closes the window while the computation runs. Reads WXREFRESH
// (display_options.h) first, and installs the front end's end of the
// process for the kernel's end_process: on the computing thread of a run
// the main thread closes the window and ends the process through the
// normal exit while the caller waits; anywhere else it is std::exit.
int run_front_end(int argc, char** argv, ProgramMain program);

// Running since the start of the front end. The kernel's ticks come from
// the window primitives' steady clock instead, which never goes back.
extern wxStopWatch* tick_stopwatch;

}  // namespace rigo::fenra
