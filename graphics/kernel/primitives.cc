/*
 * Keeps the drawing state and passes drawing requests to the implementation that
 * install_primitives put in force, falling back to a built-in one that draws nothing. A drawing
 * call fetches the implementation once, asks it for a window, then adds the current colours,
 * position or font size and normalises pattern indices and arc points before forwarding.
 * open_window ties the parts together: palette and colours first, then the window, then the font,
 * whose cell is measured through the implementation only while a window exists. The state is held
 * in plain ints without locking, so it belongs to one thread.
 */
#include "graphics/kernel/primitives.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "graphics/kernel/palette.h"
#include "graphics/kernel/patterns.h"
#include "graphics/kernel/saturation.h"
#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

int current_x = 0;
int current_y = 0;
int current_foreground = 0;
int current_background = 0;
int font_size = 10;
int char_width = initial_char_width;
int char_height = initial_char_height;

namespace {

// Set once the window has been opened; it stays set after the window goes.
std::atomic<bool> window_was_opened{false};

// A steady clock, so setting the system time cannot make the ticks run backwards.
const std::chrono::steady_clock::time_point clock_start = std::chrono::steady_clock::now();

NoWindowPrimitives no_window;
std::atomic<Primitives*> installed{nullptr};

// The angle in degrees, counter-clockwise from the positive x axis with rows
// growing downward, of the point (px, py) seen from the centre (cx, cy).
long double arc_angle(long long cx, long long cy, long long px, long long py) {
  // A point straight above or below would divide by zero in the quotient below. The centre itself
  // also lands here and gives 90.
  if (px == cx) return py - cy < 1 ? 90 : 270;
  if (py == cy) return px - cx > 0 ? 0 : 180;
  // atan covers only -90 to 90, so the left half is turned by 180 and the lower right quarter by
  // 360. From centre (0, 0), the point (-1, -1) gives -45 and then 135, while (1, 1) gives -45 and
  // then 315.
  const long double a = std::atan(static_cast<long double>(cy - py) / static_cast<long double>(px - cx)) *
                        180 / 3.14159265L;
  if (px - cx < 0) return a + 180;
  if (a < 0) return a + 360;
  return a;
}

struct arc {
  pixel_box box;
  double start;
  double end;
};

// The box and the two angles of an arc; equal angles stand for the whole
// ellipse.
arc arc_of(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey) {
  const pixel_box box{y0, x0, y1, x1};
  if (sx == ex && sy == ey) return {box, 0, 0};
  rigo::rounding::NearestGuard nearest;
  // Widened before adding, so two large coordinates cannot overflow. The halves are truncated: 0
  // and 5 give centre 2.
  const long long cx = (static_cast<long long>(x0) + x1) / 2;
  const long long cy = (static_cast<long long>(y0) + y1) / 2;
  const long double start = arc_angle(cx, cy, sx, sy);
  long double end = arc_angle(cx, cy, ex, ey);
  // Keeps the sweep counter-clockwise and non-negative: from 270 to 90 becomes 270 to 450, a half
  // turn. The end angle may therefore exceed 360.
  if (end < start) end += 360;
  return {box, static_cast<double>(start), static_cast<double>(end)};
}

}  // namespace

bool NoWindowPrimitives::has_window() { return false; }
bool NoWindowPrimitives::can_open_window() { return false; }
bool NoWindowPrimitives::open_window(int, int, int, int, int) { return false; }
void NoWindowPrimitives::draw_dot(int, int, int) {}
void NoWindowPrimitives::draw_line(int, int, int, int, int) {}
void NoWindowPrimitives::draw_circle(int, int, int, int) {}
void NoWindowPrimitives::fill_box(const pixel_box&, int, int, int) {}
void NoWindowPrimitives::fill_arc(const pixel_box&, double, double, int, int, int) {}
void NoWindowPrimitives::draw_arc(const pixel_box&, double, double, int) {}
void NoWindowPrimitives::fill_polygon(const int*, int, int, int, int) {}
int NoWindowPrimitives::draw_text(int, int, const char*, int, int, int) { return 0; }
char_cell NoWindowPrimitives::font_cell(int size) { return {size / 2, size}; }
void NoWindowPrimitives::beep() {}
void NoWindowPrimitives::yield() {}
int NoWindowPrimitives::pop_key() { return no_key; }
mouse_point NoWindowPrimitives::mouse_position() { return {}; }
int NoWindowPrimitives::mouse_button() { return 0; }

int NoWindowPrimitives::time_ticks() {
  const auto elapsed = std::chrono::steady_clock::now() - clock_start;
  // Whole ticks only: 1000 ms give 31.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 32);
}

std::string NoWindowPrimitives::time_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[100];
  // strftime returns 0 when the result does not fit and then leaves the buffer unspecified, so the
  // text is empty rather than read from it.
  if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%c", &local) == 0) return {};
  return text;
}

Primitives& primitives() {
  // The acquire pairs with the release in install_primitives, so a thread that sees the pointer
  // also sees the object it points to fully constructed.
  Primitives* p = installed.load(std::memory_order_acquire);
  return p != nullptr ? *p : no_window;
}

// Ownership does not pass: the object must outlive its time in force, and nothing here deletes the
// previous one. The result is never null, so it can be handed back later to restore the earlier
// state.
Primitives* install_primitives(Primitives* implementation) {
  // The implementation installed has opened no window yet.
  window_was_opened = false;
  Primitives* previous = installed.exchange(implementation, std::memory_order_acq_rel);
  return previous != nullptr ? previous : &no_window;
}

// Unlike line_to, this moves the position even without a window.
void move_to(int x, int y) {
  current_x = x;
  current_y = y;
  primitives().yield();
}

void line_to(int x, int y) {
  Primitives& p = primitives();
  if (!p.has_window()) return;
  p.draw_line(current_x, current_y, x, y, current_foreground);
  current_x = x;
  current_y = y;
}

void draw_dot(int x, int y) {
  Primitives& p = primitives();
  if (p.has_window()) p.draw_dot(x, y, current_foreground);
}

void draw_circle(int x, int y, int r) {
  Primitives& p = primitives();
  if (p.has_window()) p.draw_circle(x, y, r, current_foreground);
}

void fill_box(const pixel_box& box, int pattern, int colour) {
  Primitives& p = primitives();
  if (p.has_window()) p.fill_box(box, pattern_index(pattern), colour, current_background);
}

void fill_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int pattern, int colour) {
  Primitives& p = primitives();
  if (!p.has_window()) return;
  const arc a = arc_of(x0, y0, x1, y1, sx, sy, ex, ey);
  p.fill_arc(a.box, a.start, a.end, pattern_index(pattern), colour, current_background);
}

void draw_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int colour) {
  Primitives& p = primitives();
  if (!p.has_window()) return;
  const arc a = arc_of(x0, y0, x1, y1, sx, sy, ex, ey);
  p.draw_arc(a.box, a.start, a.end, colour);
}

void fill_polygon(const int* points, int n, int pattern, int colour) {
  Primitives& p = primitives();
  // The count is tested before the closing point is looked up, since n = 0 would index before the
  // array.
  if (!p.has_window() || n <= 0) return;
  // A closed point list repeats its first point at the end.
  if (points[2 * (n - 1)] == points[0] && points[2 * (n - 1) + 1] == points[1]) --n;
  // A closed triangle of 4 points arrives as 3. A single point equals itself, so n drops to 0 and
  // nothing is drawn.
  if (n > 0) p.fill_polygon(points, n, pattern_index(pattern), colour, current_background);
}

int draw_text(const char* text) {
  Primitives& p = primitives();
  if (!p.has_window()) return 0;
  const int width = p.draw_text(current_x, current_y, text, font_size, current_foreground, current_background);
  current_x = saturated(static_cast<long long>(current_x) + width);
  return 0;
}

int set_foreground(int colour) { return current_foreground = colour; }
int set_background(int colour) { return current_background = colour; }

void set_font_size(int size) {
  font_size = size;
  Primitives& p = primitives();
  // font_cell may be called only with a window, hence the estimate otherwise: size 11 gives a cell
  // of 5 by 11.
  const char_cell cell = p.has_window() ? p.font_cell(size) : char_cell{size / 2, size};
  char_width = cell.width;
  char_height = cell.height;
}

int get_font_size() { return font_size; }

void beep() {
  Primitives& p = primitives();
  p.beep();
  p.yield();
}

bool window_open() { return primitives().has_window(); }

bool input_can_come() { return window_was_opened || primitives().has_window(); }

void window_yield() {
  Primitives& p = primitives();
  if (p.has_window()) p.yield();
}

void open_window(int width, int height, int background, int foreground, int x, int y) {
  Primitives& p = primitives();
  // A refused request returns before the palette, the colours or the font size are touched. A
  // failure of open_window below comes after the first two have changed, but leaves
  // window_was_opened false.
  if (!p.can_open_window()) return;
  make_palette();
  set_background(background);
  set_foreground(foreground);
  if (!p.open_window(width, height, background, x, y)) return;
  window_was_opened = true;
  // set_font_size stores each size it tries, so the size that ends the loop stays in force along
  // with its measured cell.
  for (int size = 8;; ++size) {
    set_font_size(size);
    if (size == 14 || char_height >= 14) break;
  }
  p.yield();
}

int pop_key() { return primitives().pop_key(); }
mouse_point mouse_position() { return primitives().mouse_position(); }
int mouse_button() { return primitives().mouse_button(); }

int time_ticks() { return primitives().time_ticks(); }
int time_ticks_alias() { return time_ticks(); }
double time_seconds() { return time_ticks() * 0.032; }
double scale_ticks(int ticks) { return ticks * 0.0032; }

const char* time_string() {
  static char text[100];
  const std::string now = primitives().time_text();
  // Longer text is cut to 99 bytes, keeping the last one for the terminator.
  const std::size_t n = now.size() < sizeof text - 1 ? now.size() : sizeof text - 1;
  std::memcpy(text, now.data(), n);
  text[n] = '\0';
  return text;
}

}  // namespace rigo::fenra
