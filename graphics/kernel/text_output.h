// Text output of the graphics kernel: text at a frame's text cursor,
// formatted text in the manner of printf, fatal errors and warnings, and
// the waits for keys and mouse clicks.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "graphics/kernel/frames.h"

namespace rigo::fenra {

// The kernel's graphics switch, fixed when the system is built: on, fatal
// errors and warnings go to the status frame and the waits read the window's
// keys and mouse; off, they use the console.
inline constexpr bool graphics_enabled = true;

// The longest formatted text; longer ones are cut.
constexpr std::size_t formatted_text_limit = 255;

// Writes the text at the frame's cursor in the current colours, line by
// line: carriage returns are dropped, characters beyond last_col are
// dropped, rows beyond last_row are not drawn but still counted.
void put_frame_text(Frame* frame, const char* text);
// The same in the frame's own colours, which stay current afterwards.
void put_frame_text_colored(Frame* frame, const char* text);
// Draws one character half a cell right of the cell (row, col) and one row
// lower; no margins, the cursor does not move.
void put_char_at(Frame* frame, int row, int col, char c);

// Formatted text at the frame's cursor, or at (row, col) after moving the
// cursor there; a null frame ends the process.
void gprintf(Frame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
void gprintf_at(Frame* frame, int row, int col, const char* format, ...) __attribute__((format(printf, 4, 5)));
void vgprintf_at(Frame* frame, int row, int col, const char* format, va_list values)
    __attribute__((format(printf, 4, 0)));
// The same into the current frame.
void gprintf_current(const char* format, ...) __attribute__((format(printf, 1, 2)));
void gprintf_current_at(int row, int col, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Ends graphics on the kernel's side; the window closes when the
// computation ends.
void close_graphics();

// Writes the message and ends the process with fatalExitStatus: in the
// status frame while a window shows it, after which it waits for a key or a
// click, else on the standard error stream (graphics not open, the window
// not opened or gone).
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the warning (in the status frame while a window shows it, else on
// the standard error stream); returns the number of warnings so far. The
// 101st warning ends the process with fatalExitStatus.
int warning_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The waits end at once when no window has been opened, since no key or
// click can come (input_can_come).
//
// Waits until the mouse button is pressed and released.
void wait_click();
// Waits for a key, returning its code, or for a click, returning 0; 0
// when no window was opened.
int wait_key_or_click();
// Waits for a key and returns its code; no_key when no window was opened.
int wait_key();
// Reads a line typed at the keyboard into the buffer of the given size,
// echoing it at (row, col) of the frame with an underscore as the cursor;
// backspace (8) takes back a character. The line end (10 or 13) that
// finishes the line is kept as its last character; a line that fills the
// buffer (size - 1 characters), or that no window to type in cuts short,
// ends there. The buffer is NUL-terminated; returns it.
char* read_text(Frame* frame, int row, int col, char* buffer, std::size_t size);

}  // namespace rigo::fenra
