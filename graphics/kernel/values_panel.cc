/*
 * Splits a panel of the status frame into a break area above and a values area below and writes
 * into them; the pause tests look at the mouse over pause_area. make_values_panel must run first,
 * since gprintf_at ends the process on a null frame.
 */
#include "graphics/kernel/values_panel.h"

#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/process_end.h"
#include "graphics/kernel/saturation.h"
#include "graphics/kernel/status_panel.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

Frame* values_panel = nullptr;
Frame* break_area = nullptr;
Frame* values_area = nullptr;

void make_values_panel(int x0, int y0, int x1, int y1) {
  values_panel = new_subframe(status_frame, x0, y0, x1, y1);
  break_area = new_subframe(values_panel, 0, 0, 100, 20);
  values_area = new_subframe(values_panel, 0, 20, 100, 100);
}

void show_value(int i, double v) {
  draw_frame_border(values_area);
  gprintf_at(values_area, 0, 0, "VALUES");
  gprintf_at(values_area, saturated(i + 1LL), 0, "V%2d=%11.5lf", i, v);
}

void show_value_if_paused(int i, double v) {
  if (mouse_in_frame(pause_area) != 0) show_value(i, v);
}

int show_break(int n) {
  draw_frame_border(break_area);
  gprintf_at(break_area, 0, 0, "Break %d", n);
  wait_key_or_click();
  // Tested after the wait, so the mouse's place at that moment decides.
  if (mouse_in_frame(pause_area) != 0) end_process(interruptExitStatus);
  return 0;
}

int wait_if_paused() { return mouse_in_frame(pause_area) != 0 ? wait_key_or_click() : 0; }

}  // namespace rigo::fenra
