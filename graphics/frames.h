// Frames of the graphics kernel: rectangles of the window with a box in
// pixels, a box in world coordinates, a text cursor counted in character
// cells, text margins and two colours; the kernel's plain functions over
// them. Window pixels grow to the right and downward, world coordinates to
// the right and upward. Structures keep the vertical coordinate first,
// argument lists give x before y.
#pragma once

#include "graphics/primitives.h"

namespace rigo::fenra {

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
  int precision = 6;  // significant digits of numbers written through the frame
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
// including, (row1, col1); the parent's margins are not added.
pixel_box cell_box(const Frame& parent, int row0, int col0, int row1, int col1);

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

// Conversions with a frame's boxes, truncated toward zero.
int frame_pixel_x(const Frame& frame, double x);
int frame_pixel_y(const Frame& frame, double y);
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

}  // namespace rigo::fenra
