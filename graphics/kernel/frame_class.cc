// The members of Frame that set it up and draw in it.
#include <vector>

#include "graphics/kernel/frames.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

namespace {

// Turns the parent pointer into a reference for the placing code. The dereference after the check
// relies on fatal_error not returning.
const Frame& parent_of(const Frame* parent) {
  if (parent == nullptr) fatal_error("Parent not defined!");
  return *parent;
}

// The box over the parent's cells from first to last, the last included.
pixel_box cells_box(const Frame* parent, text_cell first, text_cell last) {
  // cell_box leaves out its end cell, so one is added to keep last inside: first and last both (2,
  // 3) give the range (2, 3) to (3, 4), a single cell. The LL literals widen the sums, so a row or
  // column of INT_MAX does not overflow in the addition.
  return cell_box(parent_of(parent), first.row, first.col, last.row + 1LL, last.col + 1LL);
}

// Draws in a colour of the frame's and puts the current foreground back.
class foreground_for {
 public:
  // The old colour is saved before set_foreground replaces it. A colour of -1 stands for the
  // frame's own foreground.
  foreground_for(const Frame& frame, int colour) : saved_(current_foreground) {
    set_foreground(colour == -1 ? frame.foreground : colour);
  }
  ~foreground_for() { set_foreground(saved_); }
  // A copy would put the saved colour back a second time, at the end of its own scope.
  foreground_for(const foreground_for&) = delete;
  foreground_for& operator=(const foreground_for&) = delete;

 private:
  int saved_;
};

}  // namespace

// Copies the root frame's box as it is at this moment; later changes to the root frame do not
// reach this one.
Frame::Frame()
    : Frame(root_frame.x0, root_frame.y0, root_frame.x1, root_frame.y1, 0, 1, char_height / 2, char_width / 2) {}

Frame::Frame(int x0, int y0, int x1, int y1, int background, int foreground, int margin_x, int margin_y) {
  init(x0, y0, x1, y1, background, foreground, margin_x, margin_y);
}

Frame::Frame(const Frame* parent, int x0, int y0, int x1, int y1, int background, int foreground, int margin_x,
             int margin_y) {
  const pixel_box box = percent_box(parent_of(parent), x0, y0, x1, y1);
  init(box.x0, box.y0, box.x1, box.y1, background, foreground, margin_x, margin_y);
}

Frame::Frame(const Frame* parent, text_cell first, text_cell last, int background, int foreground, int margin_x,
             int margin_y) {
  const pixel_box box = cells_box(parent, first, last);
  init(box.x0, box.y0, box.x1, box.y1, background, foreground, margin_x, margin_y);
}

Frame::Frame(const Frame* parent, int x0, int y0, int x1, int y1, double xmin, double ymin, double xmax, double ymax,
             int background, int foreground, int margin_x, int margin_y)
    : Frame(parent, x0, y0, x1, y1, background, foreground, margin_x, margin_y) {
  // Must follow the delegated constructor, whose init_frame resets the world box to (0, 0)-(1, 1).
  set_world_box(this, xmin, ymin, xmax, ymax);
}

// Falls back to the root frame so that current_frame is never null and does not keep pointing at a
// frame that is going away.
void Frame::stop_being_current() {
  if (current_frame == this) current_frame = &root_frame;
}

void Frame::init(int x0, int y0, int x1, int y1, int background, int foreground, int margin_x, int margin_y) {
  init_frame(this, x0, y0, x1, y1, background, foreground, margin_x, margin_y);
}

void Frame::place_in_parent(const Frame* parent, int x0, int y0, int x1, int y1) {
  const pixel_box box = percent_box(parent_of(parent), x0, y0, x1, y1);
  init(box.x0, box.y0, box.x1, box.y1, 0, 1, char_height / 2, char_width / 2);
}

void Frame::place_in_cells(const Frame* parent, text_cell first, text_cell last) {
  const pixel_box box = cells_box(parent, first, last);
  init(box.x0, box.y0, box.x1, box.y1, 0, 1, char_height / 2, char_width / 2);
}

// Continues from the frame's own pen, so drawing elsewhere between two calls does not break a
// line. The kernel's pen is moved there first, and the end point is stored for the next call.
void Frame::line_to(int x, int y, int colour) {
  foreground_for paint(*this, colour);
  move_to(pen_x, pen_y);
  fenra::line_to(x, y);
  pen_x = x;
  pen_y = y;
}

void Frame::line(int x0, int y0, int x1, int y1, int colour) {
  pen_x = x0;
  pen_y = y0;
  line_to(x1, y1, colour);
}

void Frame::world_line(double x0, double y0, double x1, double y1, int colour) {
  line(frame_pixel_x(*this, x0), frame_pixel_y(*this, y0), frame_pixel_x(*this, x1), frame_pixel_y(*this, y1), colour);
}

// n counts points, not ints: n = 3 reads points[0] to points[5] and draws two segments. With n = 1
// only the pen moves.
void Frame::polyline(const int* points, int n, int colour) {
  if (n < 1) return;  // no first point to read
  pen_x = points[0];
  pen_y = points[1];
  for (int i = 1; i < n; ++i) line_to(points[2 * i], points[2 * i + 1], colour);
}

// Each vertex is converted from its own world coordinates, so truncation to pixels does not add up
// along the line.
void Frame::world_polyline(const double* points, int n, int colour) {
  if (n < 1) return;
  pen_x = frame_pixel_x(*this, points[0]);
  pen_y = frame_pixel_y(*this, points[1]);
  for (int i = 1; i < n; ++i)
    line_to(frame_pixel_x(*this, points[2 * i]), frame_pixel_y(*this, points[2 * i + 1]), colour);
}

// The frame's pen_x and pen_y stay as they were, so a following line_to still starts at the last
// line's end.
void Frame::draw_text(const char* text, int x, int y, int colour) {
  const int saved_background = current_background;
  {
    foreground_for paint(*this, colour);
    // foreground_for covers only the foreground, hence the separate save and restore of the
    // background around this block.
    set_background(background);
    move_to(x, y);
    fenra::draw_text(text);
  }
  set_background(saved_background);
}

// The frame remains current after the call; only the foreground colour is put back.
void Frame::dot(int x, int y, int colour) {
  current_frame = this;
  foreground_for paint(*this, colour);
  draw_dot(x, y);
}

void Frame::world_dot(double x, double y, int colour) { dot(frame_pixel_x(*this, x), frame_pixel_y(*this, y), colour); }

void Frame::circle(int x, int y, int r, int colour) {
  current_frame = this;
  foreground_for paint(*this, colour);
  draw_circle(x, y, r);
}

// Only the centre is converted; r stays in pixels, so the circle's size does not follow the world
// box.
void Frame::world_circle(double x, double y, int r, int colour) {
  circle(frame_pixel_x(*this, x), frame_pixel_y(*this, y), r, colour);
}

void Frame::world_xmark(double x, double y, int r, int colour) {
  current_frame = this;
  foreground_for paint(*this, colour);
  draw_xmark(frame_pixel_x(*this, x), frame_pixel_y(*this, y), r);
}

// The colour is handed on as given, without the -1 substitution of foreground_for. The kernel
// function takes the pattern before the colour.
void Frame::fill_polygon(const int* points, int n, int colour, int pattern) {
  fenra::fill_polygon(points, n, pattern, colour);
}

void Frame::world_fill_polygon(const double* points, int n, int colour, int pattern) {
  // A negative n is treated as zero here, since its conversion to size_t would ask for a huge
  // vector.
  std::vector<int> pixels(2 * static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    pixels[2 * i] = frame_pixel_x(*this, points[2 * i]);
    pixels[2 * i + 1] = frame_pixel_y(*this, points[2 * i + 1]);
  }
  fill_polygon(pixels.data(), n, colour, pattern);
}

void Frame::draw_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int colour) {
  fenra::draw_arc(x0, y0, x1, y1, sx, sy, ex, ey, colour);
}

void Frame::fill_arc(int x0, int y0, int x1, int y1, int sx, int sy, int ex, int ey, int colour, int pattern) {
  fenra::fill_arc(x0, y0, x1, y1, sx, sy, ex, ey, pattern, colour);
}

}  // namespace rigo::fenra
