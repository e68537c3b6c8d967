// The drawing primitives of the graphics kernel: pixels, lines, boxes,
// arcs, polygons and text in window pixels, colours by palette index, the
// character cell, keys, the mouse, the bell, the clock and the opening of
// the window.
//
// The free functions below are what the kernel calls. They keep the
// kernel's drawing state (current position, colours, font size and
// character cell) and forward the work that needs a window to the
// implementation in force, an object of class Primitives. Without a
// window every primitive returns at once, so a computation that never
// opens graphics may call the kernel freely.
#pragma once

#include <string>

namespace rigo::fenra {

// A box in window pixels, the vertical coordinate first: the same four ints
// as the first four fields of a Frame.
struct pixel_box {
  int y0 = 0;
  int x0 = 0;
  int y1 = 0;
  int x1 = 0;
};

// A mouse position in window pixels, in the kernel's order: row first.
struct mouse_point {
  int y = 0;
  int x = 0;
};

// The size of one character cell in pixels.
struct char_cell {
  int width = 0;
  int height = 0;
};

// The key code that pop_key returns while no key is waiting.
constexpr int no_key = 511;

// The implementation behind the free functions. The kernel calls the
// drawing operations, draw_text and font_cell only while has_window() is
// true; colours are palette indices exactly as the kernel holds them
// (palette_colour maps any int into the palette) and patterns are already
// in 0..16. Every operation is called on the computing thread.
class Primitives {
 public:
  virtual ~Primitives() = default;

  // True while the window exists.
  virtual bool has_window() = 0;
  // False once a window exists or was asked for, and always for an
  // implementation that has no windows: open_window works once.
  virtual bool can_open_window() = 0;
  // Asks for the window (client size, place on the screen, background
  // colour index) and returns once it exists; false when it could not be
  // opened. The palette and the current colours are made before the call;
  // an implementation with brushes makes those of the fill patterns first.
  virtual bool open_window(int width, int height, int background, int x, int y) = 0;

  virtual void draw_dot(int x, int y, int colour) = 0;
  virtual void draw_line(int x0, int y0, int x1, int y1, int colour) = 0;
  // The circle outline around (x, y) with radius r.
  virtual void draw_circle(int x, int y, int r, int colour) = 0;
  // The rectangle from (x0, y0) of size (x1 - x0) by (y1 - y0), filled with
  // the pattern: set bits in the colour, clear bits in the background.
  virtual void fill_box(const pixel_box& box, int pattern, int colour, int background) = 0;
  // The sector (fill_arc) or the arc outline (draw_arc) of the ellipse in
  // the box from (x0, y0) to (x1, y1), from the start to the end angle in
  // degrees counter-clockwise from the positive x axis; the whole ellipse
  // when the two angles are equal.
  virtual void fill_arc(const pixel_box& box, double start, double end, int pattern, int colour,
                        int background) = 0;
  virtual void draw_arc(const pixel_box& box, double start, double end, int colour) = 0;
  // The polygon of n >= 1 points (x, y pairs), odd-even rule.
  virtual void fill_polygon(const int* points, int n, int pattern, int colour, int background) = 0;
  // Draws the text with its top left corner at (x, y) on a box of the
  // background colour, in the kernel's font of that point size; returns
  // the width drawn in pixels.
  virtual int draw_text(int x, int y, const char* text, int font_size, int foreground,
                        int background) = 0;
  // The cell of the letter "X" in the kernel's font of that point size.
  virtual char_cell font_cell(int font_size) = 0;

  virtual void beep() = 0;
  // Gives the rest of the time slice to the other threads.
  virtual void yield() = 0;
  // The oldest key code typed, or no_key.
  virtual int pop_key() = 0;
  virtual mouse_point mouse_position() = 0;
  // 1 while the mouse button is pressed, else 0.
  virtual int mouse_button() = 0;
  // Time since start-up in ticks of 32 ms, never decreasing.
  virtual int time_ticks() = 0;
  // The local date and time, in the locale's usual form.
  virtual std::string time_text() = 0;
};

// The implementation without windows: nothing is drawn, no key or click
// ever arrives, no window can be opened; the clock runs from the first use.
class NoWindowPrimitives : public Primitives {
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
  int time_ticks() override;
  std::string time_text() override;
};

// The implementation in force: the one installed last, or the one without
// windows. Installing null goes back to the one without windows; the
// previous one is returned. Install before the computing thread starts; the
// implementation installed counts as having opened no window.
Primitives& primitives();
Primitives* install_primitives(Primitives* implementation);

// The kernel's drawing state.
constexpr int initial_char_width = 13;
constexpr int initial_char_height = 22;
extern int current_x;           // pixel column of move_to, line_to, draw_text
extern int current_y;           // pixel row
extern int current_foreground;  // colour index of lines, dots, circles, text
extern int current_background;  // colour index of pattern backgrounds, text boxes
extern int font_size;           // points, 10 at start
extern int char_width;          // character cell in pixels
extern int char_height;

// Drawing in window pixels, in the current colours.
void move_to(int x, int y);
void line_to(int x, int y);
void draw_dot(int x, int y);
void draw_circle(int x, int y, int r);
void fill_box(const pixel_box& box, int pattern, int colour);
// Sector or outline of the ellipse in the box from (x0, y0) to (x1, y1),
// between the angles of the start and the end point seen from the centre;
// the whole ellipse when both points give one angle.
void fill_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int pattern, int colour);
void draw_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int colour);
// n points as x, y pairs; a last point equal to the first is left out.
void fill_polygon(const int* points, int n, int pattern, int colour);
// Draws the text at the current position and moves it right by the width
// drawn; returns 0.
int draw_text(const char* text);

int set_foreground(int colour);
int set_background(int colour);
// Sets the font size and measures the character cell: without a window the
// cell is size / 2 by size.
void set_font_size(int size);
int get_font_size();

void beep();
// True while the window exists.
bool window_open();
// True while keys and clicks can still come: the window exists, or one was
// opened (closing it ends the process, so a wait lasts until then). The
// waits for keys and clicks end at once otherwise, since none can come.
bool input_can_come();
void window_yield();
// Opens the window once: makes the palette and the colours, has the
// implementation make the fill patterns and the window, waits for it and
// chooses the smallest font size from 8 to 14 whose cell is at least 14
// pixels high (else 14).
void open_window(int width, int height, int background, int foreground, int x, int y);

int pop_key();
mouse_point mouse_position();
int mouse_button();

int time_ticks();
int time_ticks_alias();
double time_seconds();
double scale_ticks(int ticks);
// The local date and time, at most 99 characters, in a buffer that the
// next call overwrites.
const char* time_string();

}  // namespace rigo::fenra
