// The values panel: numbered values a computation shows while it runs, and
// break points that wait for the user.
#pragma once

#include "graphics/kernel/frames.h"

namespace rigo::fenra {

// The panel, a sub-frame of the status frame, its "Break" area (top 20 %)
// and its "VALUES" area (the rest). Null until make_values_panel.
extern Frame* values_panel;
extern Frame* break_area;
extern Frame* values_area;

// Makes a new panel at these percentages of the status frame; frames of
// earlier panels stay allocated, as their holders may still use them.
void make_values_panel(int x0, int y0, int x1, int y1);
// "VALUES" in the values area and, at row i + 1, "V%2d=%11.5lf" of (i, v).
void show_value(int i, double v);
// show_value while the mouse rests on "PAUSE" (status_panel.h).
void show_value_if_paused(int i, double v);
// "Break n" in the break area, then waits for a key or a click; with the
// mouse on "PAUSE" afterwards the process ends with interruptExitStatus.
// Returns 0.
int show_break(int n);
// With the mouse on "PAUSE": waits for a key (its code) or a click (0);
// otherwise 0 at once.
int wait_if_paused();

}  // namespace rigo::fenra
