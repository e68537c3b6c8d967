// The program's entry logic: the command line, the output channels, the
// log header, the banner or the help text, and one guarded run.
#pragma once

#include <cstdint>

// argv[0] is the program's name (logged only); the other strings are
// analysed. 0 after a completed run, 1 when the help text was printed,
// 2 after argument errors, -1 when the run ended with an error message.
std::int32_t programMain(int argc, char** argv);
