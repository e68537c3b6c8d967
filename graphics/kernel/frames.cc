/*
 * Keeps the geometry of frames and draws with it: world coordinates, percentages and text cells
 * are turned into window pixels, which the kernel's pen, fill and text functions then receive.
 * Functions without a frame argument read the shared current_frame, which both setting up a frame
 * and selecting one replace, so the right frame must be current before they are called.
 * Conversions run under round-to-nearest, whatever direction the caller has in force, and pixel
 * sums are widened before they are narrowed back to int.
 */
#include "graphics/kernel/frames.h"

#include <cstdio>
#include <new>

#include "graphics/kernel/saturation.h"
#include "graphics/kernel/text_output.h"
#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

namespace {

// The cell used for the text limits; a cell of no size (a font size of 0
// or 1 without a window) counts as one pixel instead of dividing by zero.
constexpr int cell_divisor(int size) { return size > 0 ? size : 1; }

// The last cell that fits into a length of the box less two margins; in 64
// bits, saturated.
constexpr int last_cell(int from, int to, int margin, int cell) {
  // The trailing 1 turns a count of cells into a 0-based index. A box from 0 to 480 with margin 8
  // and cells of 16 gives 464 / 16 = 29 cells, so the last one is 28. A box too small for one cell
  // gives a negative index.
  return saturated((static_cast<long long>(to) - from - 2LL * margin) / cell_divisor(cell) - 1);
}

// Takes the cell as an argument instead of reading the current one, so that the compile-time
// set-up of the root frame can use it too.
constexpr void set_text_limits(Frame& frame, char_cell cell) {
  frame.last_row = last_cell(frame.y0, frame.y1, frame.margin_y, cell.height);
  frame.last_col = last_cell(frame.x0, frame.x1, frame.margin_x, cell.width);
}

constexpr void lay_out_frame(Frame& frame, int x0, int y0, int x1, int y1, int background, int foreground,
                             int margin_x, int margin_y, char_cell cell) {
  frame.y0 = y0;
  frame.x0 = x0;
  frame.y1 = y1;
  frame.x1 = x1;
  frame.pen_y = y0;
  frame.pen_x = x0;
  frame.margin_x = margin_x;
  frame.margin_y = margin_y;
  frame.row = 0;
  frame.col = 0;
  // Must come after the box and the margins are stored, since the limits are computed from them.
  set_text_limits(frame, cell);
  frame.xmin = 0;
  frame.ymin = 0;
  frame.xmax = 1;
  frame.ymax = 1;
  frame.background = background;
  frame.precision = defaultNumberPrecision;
  frame.foreground = foreground;
}

// The pixel edge origin + cells * cell of a text cell, saturated.
int cell_edge(int origin, long long cells, int cell) { return saturated(origin + cells * cell); }

// World to pixel with a frame's boxes, in the precision of Real. The
// argument is kept from being merged with an earlier value computed under
// another rounding direction.
template <typename Real>
int world_to_pixel_x(const Frame& frame, double x) {
  rigo::rounding::NearestGuard nearest;
  rigo::rounding::barrier(x);
  const Real width = static_cast<Real>(frame.x1) - frame.x0;
  // Takes the position as a fraction of the world width, then scales it to the pixel width. In a
  // frame with pixels 100 to 300 and world 0 to 1, x = 0.25 gives 0.25 * 200 + 100 = 150.
  // Positions outside the world box are not clipped and land outside the pixel box. xmin and xmax
  // must differ.
  return truncated((x - static_cast<Real>(frame.xmin)) / (static_cast<Real>(frame.xmax) - frame.xmin) * width +
                   frame.x0);
}

template <typename Real>
int world_to_pixel_y(const Frame& frame, double y) {
  rigo::rounding::NearestGuard nearest;
  rigo::rounding::barrier(y);
  const Real height = static_cast<Real>(frame.y1) - frame.y0;
  // The fraction is taken from 1 because world y grows upward and pixel rows downward. With rows
  // 100 to 300 and world 0 to 1, y = 0.25 gives 0.75 * 200 + 100 = 250.
  return truncated((1 - (y - static_cast<Real>(frame.ymin)) / (static_cast<Real>(frame.ymax) - frame.ymin)) * height +
                   frame.y0);
}

// A coordinate r pixels before or after p, saturated: the shapes' corners.
int below(int p, int r) { return saturated(static_cast<long long>(p) - r); }
int beyond(int p, int r) { return saturated(static_cast<long long>(p) + r); }

Frame* allocate_frame(Frame* parent) {
  if (parent == nullptr) fatal_error("Parent not defined!");
  Frame* frame = new (std::nothrow) Frame;
  if (frame == nullptr) fatal_error("No Memory for Frame!\n");
  return frame;
}

// A kernel-made frame over the box, in the parent's colours, with margins of
// half a cell.
Frame* new_frame_over(Frame* frame, const pixel_box& box, const Frame& parent) {
  init_frame(frame, box.x0, box.y0, box.x1, box.y1, parent.background, parent.foreground, char_height / 2,
             char_width / 2);
  return frame;
}

}  // namespace

// Uses the constant initial cell sizes, as the constructor has to run at compile time. Unlike
// init_frame it leaves current_frame alone.
constexpr Frame::Frame(start_tag) {
  lay_out_frame(*this, 0, 0, 0, 0, 0, 1, initial_char_height / 2, initial_char_width / 2,
                {initial_char_width, initial_char_height});
}

constexpr Frame Frame::start_state() { return Frame(start_tag{}); }

// Set up before anything runs, so that frames made at start-up elsewhere
// find it in its start state.
constinit Frame root_frame = Frame::start_state();
Frame* current_frame = &root_frame;
Frame* status_frame = nullptr;

// The box lists the vertical coordinate first, so the order of these initializers matters.
pixel_box frame_box(const Frame& frame) { return {frame.y0, frame.x0, frame.y1, frame.x1}; }

void set_world_box(Frame* frame, double xmin, double ymin, double xmax, double ymax) {
  frame->xmin = xmin;
  frame->ymin = ymin;
  frame->xmax = xmax;
  frame->ymax = ymax;
}

void set_pixel_box(pixel_box* box, int x0, int y0, int x1, int y1) { *box = {y0, x0, y1, x1}; }

// Makes the frame current as a side effect and resets its world box to the unit square, so a
// caller that wants another world box must set it afterwards. Nothing is drawn.
void init_frame(Frame* frame, int x0, int y0, int x1, int y1, int background, int foreground, int margin_x,
                int margin_y) {
  current_frame = frame;
  lay_out_frame(*frame, x0, y0, x1, y1, background, foreground, margin_x, margin_y, {char_width, char_height});
}

void set_text_limits(Frame* frame) { set_text_limits(*frame, {char_width, char_height}); }

// Multiplies before dividing, so that whole results of ordinary sizes come out exact: 25 from [0,
// 100] onto [100, 300] is 200 * 25 / 100 + 100 = 150. Values outside [lo, hi] are extrapolated,
// not clamped. hi must differ from lo.
int scale_int(int value, int lo, int lo_target, int hi, int hi_target) {
  rigo::rounding::NearestGuard nearest;
  const long double span = static_cast<long double>(hi_target) - lo_target;
  return truncated(span * (static_cast<long double>(value) - lo) / (static_cast<long double>(hi) - lo) +
                   lo_target);
}

pixel_box percent_box(const Frame& parent, int x0, int y0, int x1, int y1) {
  return {scale_int(y0, 0, parent.y0, 100, parent.y1), scale_int(x0, 0, parent.x0, 100, parent.x1),
          scale_int(y1, 0, parent.y0, 100, parent.y1), scale_int(x1, 0, parent.x0, 100, parent.x1)};
}

// Uses the character cell in force at the time of the call; a box already computed does not follow
// a later change of font.
pixel_box cell_box(const Frame& parent, long long row0, long long col0, long long row1, long long col1) {
  return {cell_edge(parent.y0, row0, char_height), cell_edge(parent.x0, col0, char_width),
          cell_edge(parent.y0, row1, char_height), cell_edge(parent.x0, col1, char_width)};
}

Frame* new_subframe(Frame* parent, int x0, int y0, int x1, int y1) {
  // Allocation comes first because it also checks the parent, which the next line dereferences.
  Frame* frame = allocate_frame(parent);
  return new_frame_over(frame, percent_box(*parent, x0, y0, x1, y1), *parent);
}

Frame* new_subframe_world(Frame* parent, int x0, int y0, int x1, int y1, double xmin, double ymin, double xmax,
                          double ymax) {
  Frame* frame = new_subframe(parent, x0, y0, x1, y1);
  // Has to follow new_subframe, whose set-up writes the unit world box.
  set_world_box(frame, xmin, ymin, xmax, ymax);
  return frame;
}

Frame* new_cell_frame(Frame* parent, int row0, int col0, int row1, int col1) {
  Frame* frame = allocate_frame(parent);
  return new_frame_over(frame, cell_box(*parent, row0, col0, row1, col1), *parent);
}

void close_frame(Frame* frame) {
  if (frame == nullptr) fatal_error("Cannot close a NULL frame");
  erase_frame(frame);
  delete frame;  // the root frame becomes current when this one was
}

void erase_frame(Frame* frame) {
  if (frame == nullptr) fatal_error("Cannot draw a NULL frame");
  fill_box(frame_box(*frame), 0, frame->background);
}

void clear_frame(Frame* frame, int colour) {
  fill_box(frame_box(*frame), 1, colour);
  frame->row = 0;
  frame->col = 0;
}

void select_frame(Frame* frame) {
  if (frame == nullptr) fatal_error("Cannot select a NULL frame");
  current_frame = frame;
}

int frame_pixel_x(const Frame& frame, double x) { return world_to_pixel_x<long double>(frame, x); }
int frame_pixel_y(const Frame& frame, double y) { return world_to_pixel_y<long double>(frame, y); }
// The double variants can land one pixel away from the long double ones when a position falls
// close to a pixel boundary, because the result is truncated.
int frame_pixel_x_in_double(const Frame& frame, double x) { return world_to_pixel_x<double>(frame, x); }
int frame_pixel_y_in_double(const Frame& frame, double y) { return world_to_pixel_y<double>(frame, y); }

int pixel_x(double x) { return frame_pixel_x(*current_frame, x); }
int pixel_y(double y) { return frame_pixel_y(*current_frame, y); }

double world_x(int px) {
  rigo::rounding::NearestGuard nearest;
  const Frame& f = *current_frame;
  // The inverse of the pixel mapping: with pixels 100 to 300, px = 150 is the part 50 / 200 = 0.25
  // of the world width. The fraction of a pixel that truncation dropped on the way there is not
  // recovered. The frame's box must not have zero width.
  const long double part = (static_cast<long double>(px) - f.x0) / (static_cast<long double>(f.x1) - f.x0);
  return static_cast<double>(f.xmin + part * (static_cast<long double>(f.xmax) - f.xmin));
}

double world_y(int py) {
  rigo::rounding::NearestGuard nearest;
  const Frame& f = *current_frame;
  const long double part = (static_cast<long double>(py) - f.y0) / (static_cast<long double>(f.y1) - f.y0);
  // The part is measured from the top edge, so 1 - part is the height above ymin.
  return static_cast<double>(f.ymin + (1 - part) * (static_cast<long double>(f.ymax) - f.ymin));
}

int world_point_in_frame(double x, double y) {
  const Frame& f = *current_frame;
  // With the upper edges left out, two frames that share an edge never both claim a point on it. A
  // NaN coordinate fails the comparisons and gives 0.
  return f.xmin <= x && x < f.xmax && f.ymin <= y && y < f.ymax ? 1 : 0;
}

int pixel_point_in_frame(int x, int y) {
  const Frame& f = *current_frame;
  return f.x0 <= x && x < f.x1 && f.y0 <= y && y < f.y1 ? 1 : 0;
}

void world_move_to(double x, double y) { move_to(pixel_x(x), pixel_y(y)); }
void world_line_to(double x, double y) { line_to(pixel_x(x), pixel_y(y)); }
void world_dot(double x, double y) { draw_dot(pixel_x(x), pixel_y(y)); }

void world_dot_shaded(Frame* frame, double x, double y, double shade) {
  // The frame stays selected after the call; only the foreground colour is put back.
  select_frame(frame);
  int colour;
  {
    rigo::rounding::NearestGuard nearest;
    rigo::rounding::barrier(shade);
    const double c = (1 - shade) * 200 + 16;
    // The range is tested before the cast, so that a huge shade never reaches the conversion to
    // int. Shade 0.5 gives 0.5 * 200 + 16 = 116; shade 0 gives 216 and is held at 215; a NaN fails
    // both tests and gives 16.
    colour = c >= 216 ? 215 : c >= 16 ? static_cast<int>(c) : 16;
  }
  const int saved = current_foreground;
  set_foreground(colour);
  draw_dot(pixel_x(x), pixel_y(y));
  set_foreground(saved);
}

// Traces one closed path that ends at its starting corner. The corners may come in any order.
void draw_rectangle(int x0, int y0, int x1, int y1) {
  move_to(x0, y0);
  line_to(x0, y1);
  line_to(x1, y1);
  line_to(x1, y0);
  line_to(x0, y0);
}

void draw_box_outline(const pixel_box& box) { draw_rectangle(box.x0, box.y0, box.x1, box.y1); }

void draw_line(int x0, int y0, int x1, int y1) {
  move_to(x0, y0);
  line_to(x1, y1);
}

void draw_cell_box(Frame* frame, int col0, int row0, int col1, int row1) {
  // The arguments change order here: this function takes columns first, cell_box rows first.
  draw_box_outline(cell_box(*frame, row0, col0, row1, col1));
}

void draw_square(int x, int y, int r) {
  draw_rectangle(below(x, r), below(y, r), beyond(x, r), beyond(y, r));
}

void draw_plus(int x, int y, int r) {
  draw_line(x, beyond(y, r), x, below(y, r));
  draw_line(below(x, r), y, beyond(x, r), y);
}

// Runs from the bottom corner through left, top and right back to the bottom, as the larger y lies
// lower in the window.
void draw_diamond(int x, int y, int r) {
  move_to(x, beyond(y, r));
  line_to(below(x, r), y);
  line_to(x, below(y, r));
  line_to(beyond(x, r), y);
  line_to(x, beyond(y, r));
}

void draw_xmark(int x, int y, int r) {
  draw_line(below(x, r), below(y, r), beyond(x, r), beyond(y, r));
  draw_line(below(x, r), beyond(y, r), beyond(x, r), below(y, r));
}

void draw_frame_border(Frame* frame) {
  if (frame == nullptr) fatal_error("Cannot draw a NULL frame");
  draw_rectangle(frame->x0, frame->y0, frame->x1, frame->y1);
}

void draw_scale(Frame* frame) {
  select_frame(frame);
  // Stays in force to the end of the function, so the steps and loop tests are computed in
  // round-to-nearest as well.
  rigo::rounding::NearestGuard nearest;
  const double xmin = frame->xmin, ymin = frame->ymin, xmax = frame->xmax, ymax = frame->ymax;
  const double dx = (xmax - xmin) / 6;
  const double dy = (ymax - ymin) / 6;
  // Room for 26 characters; a label of a larger number is cut.
  char label[27];
  // At most five ticks an axis: a step too small to move the position
  // would otherwise never end the loop.
  double x = xmin + dx;
  // The limit lies half a step before the edge, so rounding in the repeated additions cannot add
  // or lose a tick. For 0 to 6 the step is 1 and the limit 5.5, which gives ticks at 1 to 5. With
  // xmax below xmin the test fails at once and no tick is drawn.
  for (int tick = 0; tick < 5 && xmax - dx / 2 > x; ++tick, x += dx) {
    const int px = pixel_x(x);
    const int py = pixel_y(ymin);
    draw_line(px, py, px, below(py, 5));
    // The format pads a label to at least four characters, so starting two cells to the left
    // centres a short one over its tick. Going up by the cell height and 8 more pixels clears the
    // 5-pixel tick.
    move_to(saturated(px - 2LL * char_width), saturated(static_cast<long long>(py) - char_height - 8));
    std::snprintf(label, sizeof label, "%4.1f", x);
    draw_text(label);
  }
  double y = ymin + dy;
  for (int tick = 0; tick < 5 && ymax - dy / 2 > y; ++tick, y += dy) {
    const int px = pixel_x(xmin);
    const int py = pixel_y(y);
    draw_line(px, py, beyond(px, 5), py);
    // The label starts 5 pixels past the end of the tick and is raised by about half a cell to sit
    // level with it.
    move_to(beyond(px, 10), saturated(static_cast<long long>(py) - char_height / 2 - 1));
    std::snprintf(label, sizeof label, "%4.1f", y);
    draw_text(label);
  }
}

}  // namespace rigo::fenra
