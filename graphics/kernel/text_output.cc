#include "graphics/kernel/text_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/process_end.h"
#include "graphics/kernel/saturation.h"
#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

namespace {

int warning_count = 0;

// Formats into the buffer, cutting what does not fit; decimals in
// round-to-nearest whatever direction the computation left.
__attribute__((format(printf, 3, 0))) void format_into(char* text, std::size_t size, const char* format,
                                                       va_list values) {
  rigo::rounding::NearestGuard nearest;
  if (std::vsnprintf(text, size, format, values) < 0) text[0] = '\0';
}

__attribute__((format(printf, 2, 0))) void write_formatted(Frame* frame, const char* format, va_list values) {
  char text[formatted_text_limit + 1];
  format_into(text, sizeof text, format, values);
  put_frame_text(frame, text);
}

// A message that no window shows: one line on the standard error stream.
// It needs no memory, since running out of it is one of the reasons.
__attribute__((format(printf, 1, 0))) void write_to_stderr(const char* format, va_list values) {
  char text[1024];
  format_into(text, sizeof text, format, values);
  const std::size_t n = std::strlen(text);
  std::fputs(text, stderr);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

// The console form of the messages, for a kernel built without graphics.
[[maybe_unused]] __attribute__((format(printf, 1, 0))) void write_to_console(const char* format, va_list values) {
  rigo::rounding::NearestGuard nearest;
  std::vprintf(format, values);
  std::fflush(stdout);
}

// A fatal error or a warning: at row 10 of the status frame while a window
// shows it, else on the standard error stream (before graphics are open,
// when the window did not open or after it has gone). True when it went to
// the window.
__attribute__((format(printf, 1, 0))) bool write_message(const char* format, va_list values) {
  if constexpr (!graphics_enabled) {
    write_to_console(format, values);
    return false;
  }
  if (!window_open() || status_frame == nullptr) {
    write_to_stderr(format, values);
    return false;
  }
  vgprintf_at(status_frame, 10, 0, format, values);
  return true;
}

[[noreturn]] void no_frame() {
  std::fputs("Cannot gprintf on a NULL frame\n", stderr);
  end_process(fatalExitStatus);
}

// The waits poll the key queue and the mouse; each round gives the window
// its time slice.
void between_polls() { primitives().yield(); }

// The column so many cells right of col, saturated.
int column_after(int col, std::size_t cells) { return saturated(col + static_cast<long long>(cells)); }

}  // namespace

void put_frame_text(Frame* frame, const char* text) {
  int r = frame->row;
  const char* p = text;
  for (;;) {
    // The line without its carriage returns, cut at the kernel's limit.
    char line[formatted_text_limit + 1];
    std::size_t length = 0;
    for (; *p != '\0' && *p != '\n'; ++p) {
      if (*p != '\r' && length < formatted_text_limit) line[length++] = *p;
    }
    if (r <= frame->last_row) {
      long long n = static_cast<long long>(frame->last_col) - frame->col + 1;
      if (n < 0) n = 0;
      if (n > static_cast<long long>(length)) n = static_cast<long long>(length);
      line[n] = '\0';
      move_to(saturated(static_cast<long long>(frame->col) * char_width + frame->x0 + frame->margin_x),
              saturated(static_cast<long long>(r) * char_height + frame->y0 + frame->margin_y));
      draw_text(line);
      frame->col = saturated(frame->col + n);
    }
    if (*p != '\n') return;
    ++p;
    frame->col = 0;
    r = saturated(r + 1LL);
    frame->row = r;
  }
}

void put_frame_text_colored(Frame* frame, const char* text) {
  set_foreground(frame->foreground);
  set_background(frame->background);
  put_frame_text(frame, text);
}

void put_char_at(Frame* frame, int row, int col, char c) {
  move_to(saturated(frame->x0 + static_cast<long long>(col) * char_width + char_width / 2),
          saturated(frame->y0 + (row + 1LL) * char_height));
  const char text[2] = {c, '\0'};
  draw_text(text);
}

void gprintf(Frame* frame, const char* format, ...) {
  if (frame == nullptr) no_frame();
  va_list values;
  va_start(values, format);
  write_formatted(frame, format, values);
  va_end(values);
}

void gprintf_at(Frame* frame, int row, int col, const char* format, ...) {
  va_list values;
  va_start(values, format);
  vgprintf_at(frame, row, col, format, values);
  va_end(values);
}

void vgprintf_at(Frame* frame, int row, int col, const char* format, va_list values) {
  if (frame == nullptr) no_frame();
  frame->row = row;
  frame->col = col;
  write_formatted(frame, format, values);
}

void gprintf_current(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(current_frame, format, values);
  va_end(values);
}

void gprintf_current_at(int row, int col, const char* format, ...) {
  va_list values;
  va_start(values, format);
  vgprintf_at(current_frame, row, col, format, values);
  va_end(values);
}

void close_graphics() {
  if constexpr (graphics_enabled) window_yield();
}

void fatal_error(const char* format, ...) {
  if constexpr (!graphics_enabled) std::puts("\n\n\n\n");
  va_list values;
  va_start(values, format);
  const bool in_window = write_message(format, values);
  va_end(values);
  if constexpr (!graphics_enabled) std::putchar('\n');
  if (in_window) wait_key_or_click();
  close_graphics();
  end_process(fatalExitStatus);
}

int warning_message(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_message(format, values);
  va_end(values);
  if (++warning_count > 100) {
    close_graphics();
    end_process(fatalExitStatus);
  }
  return warning_count;
}

void wait_click() {
  if constexpr (!graphics_enabled) return;
  while (input_can_come() && mouse_button() == 0) between_polls();
  while (input_can_come() && mouse_button() != 0) between_polls();
}

int wait_key_or_click() {
  if constexpr (!graphics_enabled) return 0;
  for (;;) {
    const int key = pop_key();
    if (key != no_key) return key;
    if (!input_can_come()) return 0;
    if (mouse_button() != 0) {
      while (input_can_come() && mouse_button() != 0) between_polls();
      return 0;
    }
    between_polls();
  }
}

int wait_key() {
  for (;;) {
    const int key = pop_key();
    if (key != no_key || !input_can_come()) return key;
    between_polls();
  }
}

char* read_text(Frame* frame, int row, int col, char* buffer, std::size_t size) {
  if (size == 0) return buffer;
  std::size_t n = 0;
  gprintf_at(frame, row, col, "%c", '_');
  while (n < size - 1) {
    const int key = wait_key();
    if (key == no_key) break;  // no window to type in: the line ends as it stands
    const char c = static_cast<char>(key);
    for (std::size_t i = 0; i <= n; ++i) gprintf_at(frame, row, column_after(col, i), "%c", ' ');
    if (c == 8) {
      if (n > 0) --n;
    } else {
      buffer[n++] = c;
    }
    for (std::size_t i = 0; i < n; ++i) gprintf_at(frame, row, column_after(col, i), "%c", buffer[i]);
    gprintf_at(frame, row, column_after(col, n), "%c", '_');
    if (c == 10 || c == 13) break;
  }
  gprintf_at(frame, row, column_after(col, n), "%c", ' ');
  buffer[n] = '\0';
  return buffer;
}

}  // namespace rigo::fenra
