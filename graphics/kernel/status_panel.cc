#include "graphics/kernel/status_panel.h"

#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/process_end.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

Frame* status_panel = nullptr;
Frame* status_area = nullptr;
Frame* pause_area = nullptr;
Frame* prompt_area = nullptr;
Frame* exit_area = nullptr;
int exit_toggle = 0;

namespace {

// The mark after "EXIT" for each state of the toggle; the NUL draws nothing.
constexpr char exit_marks[2] = {'\\', '\0'};

void release(Frame*& frame) {
  if (frame == nullptr) return;
  close_frame(frame);
  frame = nullptr;
}

// The busy waits give the window its time slice every round.
void between_polls() { primitives().yield(); }

// A press on "PAUSE" or on the prompt ends a pause; so does having no
// window ever opened, as no press can come.
bool go_pressed() {
  if (!input_can_come()) return true;
  return (mouse_in_frame(pause_area) != 0 || mouse_in_frame(prompt_area) != 0) && mouse_button() != 0;
}

// "Exit?" stays while the mouse rests on "EXIT": a key goes on, a click
// ends the process.
void offer_exit() {
  gprintf_at(exit_area, 0, 0, "Exit?");
  while (input_can_come() && mouse_in_frame(exit_area) != 0) {
    if (pop_key() != no_key) break;
    if (mouse_button() != 0) {
      close_graphics();
      end_process(interruptExitStatus);
    }
    between_polls();
  }
  gprintf_at(exit_area, 0, 0, "EXIT ");
}

}  // namespace

void make_status_panel(int x0, int y0, int x1, int y1) {
  release(status_panel);
  release(status_area);
  release(pause_area);
  release(prompt_area);
  release(exit_area);
  status_panel = new_subframe(status_frame, x0, y0, x1, y1);
  status_area = new_subframe(status_panel, 0, 0, 100, 40);
  pause_area = new_subframe(status_panel, 0, 40, 100, 60);
  prompt_area = new_subframe(status_panel, 0, 60, 100, 80);
  exit_area = new_subframe(status_panel, 0, 80, 100, 100);
  draw_status_labels();
}

void draw_status_labels() {
  draw_frame_border(status_area);
  draw_frame_border(pause_area);
  draw_frame_border(prompt_area);
  draw_frame_border(exit_area);
  gprintf_at(status_area, 0, 0, "STATUS:");
  gprintf_at(pause_area, 0, 0, "PAUSE");
  gprintf_at(exit_area, 0, 0, "EXIT");
}

int mouse_in_frame(const Frame* frame) {
  if constexpr (!graphics_enabled) return 0;
  if (frame == nullptr) return 0;
  const mouse_point p = mouse_position();
  return frame->x0 <= p.x && p.x < frame->x1 && frame->y0 <= p.y && p.y < frame->y1 ? 1 : 0;
}

void check_pause() {
  if constexpr (!graphics_enabled) return;
  if (mouse_in_frame(pause_area) == 0) return;
  gprintf_at(pause_area, 0, 0, "Go&St");
  gprintf_at(prompt_area, 0, 0, "Go?    ");
  while (!go_pressed()) between_polls();
  gprintf_at(pause_area, 0, 0, "PAUSE");
  gprintf_at(prompt_area, 0, 0, "       ");
}

void check_exit() {
  if constexpr (!graphics_enabled) return;
  exit_toggle = exit_toggle == 0 ? 1 : 0;
  gprintf_at(exit_area, 0, 4, "%c", exit_marks[exit_toggle]);
  check_pause();
  if (mouse_in_frame(exit_area) == 0 && pop_key() != 'E') return;
  offer_exit();
}

}  // namespace rigo::fenra
