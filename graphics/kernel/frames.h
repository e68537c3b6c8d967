// Frames of the graphics kernel: rectangles of the window with a box in
// pixels, a box in world coordinates, a text cursor counted in character
// cells, text margins and two colours; their members (frame_class.cc,
// frame_streams.cc, line_editing.cc) and the kernel's plain functions over
// them. Window pixels grow to the right and downward, world coordinates to
// the right and upward. Structures keep the vertical coordinate first,
// argument lists give x before y.
#pragma once

#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "graphics/kernel/number_text.h"
#include "graphics/kernel/primitives.h"
#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

// A text cell of a frame: its row, then its column.
struct text_cell {
  int row = 0;
  int col = 0;
};

class frstring;
class colstring;

// A frame is both the structure of the kernel's plain functions below and
// an object with members: a frame made either way can be handed to the
// other. It owns nothing.
struct Frame {
  int y0 = 0;  // top pixel row of the box
  int x0 = 0;  // left pixel column
  int y1 = 0;  // bottom pixel row
  int x1 = 0;  // right pixel column
  int pen_y = 0;  // the frame's own pen
  int pen_x = 0;
  int margin_x = 0;  // text margins in pixels, added to every text position
  int margin_y = 0;
  double xmin = 0;  // world x at the left edge
  double ymin = 0;  // world y at the bottom edge
  double xmax = 1;  // world x at the right edge
  double ymax = 1;  // world y at the top edge
  int row = 0;  // text cursor, 0-based
  int col = 0;
  int last_row = 0;  // last text row and column that fit
  int last_col = 0;
  int background = 0;  // colour indices
  int foreground = 1;
  int precision = defaultNumberPrecision;  // significant digits of numbers written through the frame

  // Construction and placement. Each sets the frame up as init_frame does
  // (world box (0, 0)-(1, 1), cursor and pen at the start) and makes it
  // current. Half cells, the kernel's margins, are char_height / 2 across
  // and char_width / 2 down. A null parent ends the process with "Parent
  // not defined!".
  //
  // Over the box the root frame has now, background 0, foreground 1, half
  // cells.
  Frame();
  Frame(int x0, int y0, int x1, int y1, int background, int foreground, int margin_x, int margin_y);
  // At these percentages of the parent's box, measured from its left and
  // top edges (as new_subframe).
  Frame(const Frame* parent, int x0, int y0, int x1, int y1, int background, int foreground, int margin_x,
        int margin_y);
  // Over the parent's text cells from first to last, both included; the
  // parent's margins are not added.
  Frame(const Frame* parent, text_cell first, text_cell last, int background, int foreground, int margin_x,
        int margin_y);
  // At these percentages of the parent's box, with this world box; the
  // text limits follow the margins given.
  Frame(const Frame* parent, int x0, int y0, int x1, int y1, double xmin, double ymin, double xmax, double ymax,
        int background, int foreground, int margin_x, int margin_y);
  // A copy is not selected.
  Frame(const Frame&) = default;
  Frame& operator=(const Frame&) = default;
  // A frame that ends while it is current leaves the root frame current, so
  // that the current frame never dangles.
  constexpr ~Frame() {
    if (!std::is_constant_evaluated()) stop_being_current();
  }

  // init_frame on this frame.
  void init(int x0, int y0, int x1, int y1, int background, int foreground, int margin_x, int margin_y);
  // New box at percentages of the parent's box, or over its cells (last
  // included); everything else starts afresh: background 0, foreground 1,
  // half cells.
  void place_in_parent(const Frame* parent, int x0, int y0, int x1, int y1);
  void place_in_cells(const Frame* parent, text_cell first, text_cell last);

  // Drawing in window pixels, or in world coordinates through this frame's
  // boxes (truncated toward zero), nothing clipped. colour is a palette
  // index, -1 for the frame's foreground; each member draws in it and puts
  // the current foreground back. The lines move the frame's pen, the dots,
  // circles and marks make the frame current.
  void line_to(int x, int y, int colour);
  void line(int x0, int y0, int x1, int y1, int colour);
  void world_line(double x0, double y0, double x1, double y1, int colour);
  // n points as x, y pairs: the pen goes to the first, lines join the
  // rest; nothing for n < 1.
  void polyline(const int* points, int n, int colour);
  void world_polyline(const double* points, int n, int colour);
  // The text at (x, y) on the frame's background; both current colours are
  // put back.
  void draw_text(const char* text, int x, int y, int colour);
  void dot(int x, int y, int colour);
  void world_dot(double x, double y, int colour);
  void circle(int x, int y, int r, int colour);
  void world_circle(double x, double y, int r, int colour);
  void world_xmark(double x, double y, int r, int colour);
  // The primitives' fills and arcs with the colour as given (-1 is passed
  // on, the frame plays no part); note the colour before the pattern.
  void fill_polygon(const int* points, int n, int colour, int pattern);
  void world_fill_polygon(const double* points, int n, int colour, int pattern);
  void draw_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int colour);
  void fill_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int colour, int pattern);

  // Text at the cursor (put_frame_text). Texts and kernel strings are drawn
  // in the frame's own colours, which stay current afterwards; a character
  // in the current colours; a colstring in its own colours, both current
  // colours put back. Numbers as text: doubles (any floating type) with
  // `precision` significant digits in the kernel's number format, integers
  // in decimal, any other value as an output stream writes it.
  Frame& operator<<(const char* text);
  Frame& operator<<(const frstring& text);
  Frame& operator<<(char c);
  Frame& operator<<(const colstring& text);
  Frame& operator<<(double x);
  Frame& operator<<(int n);
  Frame& operator<<(long n);
  template <typename T>
    requires(!std::is_base_of_v<frstring, T>)
  Frame& operator<<(const T& value);

  // Reads a line typed at the cursor, echoed with an underscore as the
  // cursor; backspace (8) takes back a character. The line feed or carriage
  // return that ends the line is its last character; a line ends without
  // one at 254 characters, or as it stands when no window was opened. The
  // cursor stands after the blank that covered the underscore.
  void read_text(frstring& out);
  Frame& operator>>(frstring& out);
  // A typed line, then the number at its start as an input stream extracts
  // it (leading blanks skipped, 0 when none is there).
  Frame& operator>>(double& x);
  Frame& operator>>(long& n);
  Frame& operator>>(int& n);

  // Edits the text in place in a field of width cells at (row, col): keys
  // 32 to 126 insert before the cursor, 127 deletes at it, 8 deletes before
  // it, 316 and 318 move it left and right; the view scrolls to keep the
  // cursor in the field, and nothing is drawn outside its cells. The
  // text's final character (a line end) is never shown or deleted; an empty
  // text gets a carriage return as its final character. Any other key, or a
  // mouse press (511; also when no window was opened), ends the editing and
  // is returned. The current colours are 1 on 0 afterwards.
  int edit_field(int row, int col, int width, frstring& text);

  // The state the root frame starts in: a box of no size, background 0,
  // foreground 1, half cells of the initial character cell.
  static constexpr Frame start_state();

 private:
  struct start_tag {};
  constexpr explicit Frame(start_tag);
  void stop_being_current();
};

// The frame of the whole window; the frame that the functions without a
// frame argument use (never null, the root frame at start); the frame that
// receives fatal errors and warnings (null until graphics are opened).
extern Frame root_frame;
extern Frame* current_frame;
extern Frame* status_frame;

// The frame's box as a pixel box.
pixel_box frame_box(const Frame& frame);

void set_world_box(Frame* frame, double xmin, double ymin, double xmax, double ymax);
void set_pixel_box(pixel_box* box, int x0, int y0, int x1, int y1);
// Sets the frame up over the box, with the world box (0, 0)-(1, 1), the
// cursor and pen at the start, and makes it current.
void init_frame(Frame* frame, int x0, int y0, int x1, int y1, int background, int foreground, int margin_x,
                int margin_y);
// last_row and last_col from the frame's box and margins and the current
// character cell.
void set_text_limits(Frame* frame);

// value mapped linearly from [lo, hi] onto [lo_target, hi_target],
// truncated toward zero.
int scale_int(int value, int lo, int lo_target, int hi, int hi_target);
// The box at these percentages of the parent's box, measured from its left
// and top edges.
pixel_box percent_box(const Frame& parent, int x0, int y0, int x1, int y1);
// The box over the parent's text cells from (row0, col0) up to, not
// including, (row1, col1); the parent's margins are not added. The edges
// are computed in 64 bits and saturated, so that a cell one past INT_MAX
// may be named.
pixel_box cell_box(const Frame& parent, long long row0, long long col0, long long row1, long long col1);

// Frames made by the kernel, released by close_frame; each becomes current
// and takes the parent's colours and half-cell margins.
Frame* new_subframe(Frame* parent, int x0, int y0, int x1, int y1);
Frame* new_subframe_world(Frame* parent, int x0, int y0, int x1, int y1, double xmin, double ymin, double xmax,
                          double ymax);
Frame* new_cell_frame(Frame* parent, int row0, int col0, int row1, int col1);
// Erases and releases a kernel-made frame; the root frame becomes current
// when the frame was.
void close_frame(Frame* frame);

// Fills the box with the current background colour.
void erase_frame(Frame* frame);
// Fills the box with the colour; the cursor goes to row 0, column 0.
void clear_frame(Frame* frame, int colour);
void select_frame(Frame* frame);

// Conversions with a frame's boxes, truncated toward zero; computed in
// extended precision, and by the same formulas in double for the pictures
// of h-sets.
int frame_pixel_x(const Frame& frame, double x);
int frame_pixel_y(const Frame& frame, double y);
int frame_pixel_x_in_double(const Frame& frame, double x);
int frame_pixel_y_in_double(const Frame& frame, double y);
// The same in the current frame, and back.
int pixel_x(double x);
int pixel_y(double y);
double world_x(int px);
double world_y(int py);
// 1 when the point lies in the current frame (upper edges excluded), else 0.
int world_point_in_frame(double x, double y);
int pixel_point_in_frame(int x, int y);

void world_move_to(double x, double y);
void world_line_to(double x, double y);
void world_dot(double x, double y);
// Selects the frame and draws the dot in the ramp colour of the shade:
// 1 gives colour 16, 0 and below 215.
void world_dot_shaded(Frame* frame, double x, double y, double shade);

// Shapes in window pixels, in the current foreground colour.
void draw_rectangle(int x0, int y0, int x1, int y1);
void draw_box_outline(const pixel_box& box);
void draw_line(int x0, int y0, int x1, int y1);
// The rectangle over text cells of the frame, columns before rows.
void draw_cell_box(Frame* frame, int col0, int row0, int col1, int row1);
void draw_square(int x, int y, int r);
void draw_plus(int x, int y, int r);
void draw_diamond(int x, int y, int r);
void draw_xmark(int x, int y, int r);
void draw_frame_border(Frame* frame);
// Ticks and labels at the five inner sixths of the bottom and left edges.
void draw_scale(Frame* frame);

// Writes the text and four spaces at (row, col) of the root frame with its
// stream operators, then waits for a key, returning its code, or for a
// click, returning 0.
int root_prompt(int row, int col, const frstring& text);

template <typename T>
  requires(!std::is_base_of_v<frstring, T>)
Frame& Frame::operator<<(const T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return *this << static_cast<double>(value);
  } else {
    std::string text;
    {
      // A value may print numbers of its own: decimals to nearest, a point
      // as the point.
      rigo::rounding::NearestGuard nearest;
      std::ostringstream out;
      out.imbue(std::locale::classic());
      out << value;
      text = out.str();
    }
    return *this << text.c_str();
  }
}

}  // namespace rigo::fenra
