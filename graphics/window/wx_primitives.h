// The kernel's primitives on the main window. The computation calls them on
// its own thread; every window operation is handed to the main thread,
// which owns the window: drawings are queued there in order, and the calls
// that need an answer (text, the character cell, the window's opening)
// wait for it. A drawing reaches the window only while it still exists.
#pragma once

#include <chrono>

#include "graphics/kernel/primitives.h"

namespace rigo::fenra::wxWin {

class WxPrimitives : public Primitives {
 public:
  bool has_window() override;
  bool can_open_window() override;
  bool open_window(int width, int height, int background, int x, int y) override;
  void draw_dot(int x, int y, int colour) override;
  void draw_line(int x0, int y0, int x1, int y1, int colour) override;
  void draw_circle(int x, int y, int r, int colour) override;
  void fill_box(const pixel_box& box, int pattern, int colour, int background) override;
  void fill_arc(const pixel_box& box, double start, double end, int pattern, int colour,
                int background) override;
  void draw_arc(const pixel_box& box, double start, double end, int colour) override;
  void fill_polygon(const int* points, int n, int pattern, int colour, int background) override;
  int draw_text(int x, int y, const char* text, int font_size, int foreground, int background) override;
  char_cell font_cell(int font_size) override;
  void beep() override;
  void yield() override;
  int pop_key() override;
  mouse_point mouse_position() override;
  int mouse_button() override;
  // Counted from the start of the front end on a steady 64-bit clock.
  int time_ticks() override;
  std::string time_text() override;

  // Starts the clock of time_ticks.
  void start_clock();

 private:
  // Queues a drawing for the main thread; every so often one is waited
  // for, so that a computation that draws faster than the window cannot
  // fill the memory with waiting drawings.
  template <typename Paint>
  void draw(Paint paint);

  int queued_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The front end's start: the window's primitives take over from those
// without a window, unless another implementation was installed.
void use_window_primitives();

}  // namespace rigo::fenra::wxWin
