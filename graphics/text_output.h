// Formatted text output of the graphics kernel, fatal errors and warnings.
#pragma once

namespace rigo::fenra {

// Writes the formatted message and ends the process with fatalExitStatus.
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the formatted warning; returns the number of warnings so far.
int warning_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace rigo::fenra
