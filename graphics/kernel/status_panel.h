// The status panel of a computation that runs in the window: a "PAUSE"
// area that holds the computation when the mouse comes to rest on it and
// an "EXIT" area that ends the process on a click. The computation calls
// check_exit (which also checks for a pause) from its own loop.
#pragma once

#include "graphics/kernel/frames.h"

namespace rigo::fenra {

// The panel, a sub-frame of the status frame, and its four areas, top to
// bottom: "STATUS:" (40 %), "PAUSE" (20 %), the prompt of a pause (20 %),
// "EXIT" (20 %). Null until make_status_panel.
extern Frame* status_panel;
extern Frame* status_area;
extern Frame* pause_area;
extern Frame* prompt_area;
extern Frame* exit_area;
// Flips on every check_exit: 0 at start, a backslash is drawn after "EXIT"
// when it flips to 0.
extern int exit_toggle;

// (Re)makes the panel at these percentages of the status frame, releasing
// the old one first, and draws its labels; exit_area is current afterwards.
void make_status_panel(int x0, int y0, int x1, int y1);
// Borders of the four areas and their labels.
void draw_status_labels();

// 1 when the last mouse position lies in the frame's box (upper edges
// excluded), else 0; 0 for a null frame.
int mouse_in_frame(const Frame* frame);

// With the mouse on "PAUSE" the computation waits, "Go?" showing, until the
// button is pressed on "PAUSE" or on "Go?"; at once when no window was
// opened.
// The release is not awaited: with the mouse left on "PAUSE" the next check
// pauses again.
void check_pause();
// Flips exit_toggle, checks for a pause, then offers to end the process:
// with the mouse on "EXIT", or after the key 'E', "Exit?" is shown; a click
// while the mouse stays on "EXIT" ends the process with
// interruptExitStatus, a key, leaving the area, or no window ever opened
// goes on. The panel must have been made: without one the kernel's
// null-frame error ends the process.
void check_exit();

}  // namespace rigo::fenra
