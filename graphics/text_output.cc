/*
 * Prints each message with a line feed on the standard error stream; a fatal one then ends the
 * process, a warning raises a counter and returns it.
 */
#include "graphics/text_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "graphics/exit_status.h"
#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

namespace {
int warning_count = 0;

void write_to_stderr(const char* format, va_list values) {
  // Keeps decimals rounded to nearest whatever direction the computation left.
  rigo::rounding::NearestGuard nearest;
  std::vfprintf(stderr, format, values);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
}  // namespace

void fatal_error(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_to_stderr(format, values);
  va_end(values);
  std::exit(fatalExitStatus);
}

int warning_message(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_to_stderr(format, values);
  va_end(values);
  return ++warning_count;
}

}  // namespace rigo::fenra
