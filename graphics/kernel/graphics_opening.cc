#include "graphics/kernel/graphics_opening.h"

#include "graphics/kernel/frames.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

namespace {

// How long the notice of a lost picture stays, in empty steps.
constexpr long notice_steps = 10'000'000;
// The window gets its time slice every so many of them.
constexpr long steps_between_yields = 100'000;

}  // namespace

void open_graphics(int width, int height, int background, int foreground, int x, int y) {
  if constexpr (graphics_enabled) {
    open_window(width, height, background, foreground, x, y);
    init_frame(&root_frame, 0, 0, width, height, background, foreground, char_height / 2, char_width / 2);
    // Also when no window opened: the panels are made over it and draw
    // nothing, while fatal errors and warnings go to the standard error
    // stream.
    status_frame = &root_frame;
  }
  clear_frame(&root_frame, background);
}

void window_contents_lost() {
  if (status_frame == nullptr) return;
  gprintf_at(status_frame, 20, 30, "WINDOW CONTENTS LOST");
  for (long step = 0; step < notice_steps; ++step) {
    // An empty step the optimiser must keep.
    asm volatile("");
    if (step % steps_between_yields == 0) window_yield();
  }
  gprintf_at(status_frame, 20, 30, "                    ");
}

}  // namespace rigo::fenra
