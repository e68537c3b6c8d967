/*
 * Turns the kernel's drawing calls into tasks on a device context. A shape method captures its
 * geometry by value and passes a paint function to draw, which posts it or, now and then, waits
 * for it. Text and the character cell instead run a task that captures by reference, which works
 * because the caller blocks until the task has run or been dropped. Keys, mouse and clock are read
 * directly, without a task. use_window_primitives starts the clock and installs the one instance.
 */
#include "graphics/window/wx_primitives.h"

#include <wx/dcclient.h>
#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include "graphics/kernel/palette.h"
#include "graphics/kernel/patterns.h"
#include "graphics/window/fenra_frame.h"
#include "graphics/window/key_queue.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/mouse_state.h"
#include "graphics/window/pattern_brushes.h"
#include "graphics/window/window_request.h"
#include "graphics/window/worker_thread.h"

namespace rigo::fenra::wxWin {

namespace {

// Drawings queued without waiting, at most.
constexpr int queued_limit = 256;

// The shape methods call this inside their paint function, so the palette is looked up when the
// drawing runs, not when it is queued.
wxColour colour_of(int index) {
  const rgb_bytes c = palette_colour(index);
  return wxColour(c.red, c.green, c.blue, wxALPHA_OPAQUE);
}

wxPen pen_of(int colour) { return wxPen(colour_of(colour), 1, wxPENSTYLE_SOLID); }

// The pattern as an 8 by 8 tile in its two colours, laid from the window's
// origin: set bits in the colour, clear bits in the background. (The
// toolkit's drawing ignores the text colours of a one-bit stipple.)
wxBrush pattern_brush(int pattern, int colour, int background) {
  const rgb_bytes set = palette_colour(colour);
  const rgb_bytes clear = palette_colour(background);
  wxImage tile(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The shift binds tighter than the &, so bit x of row y decides the pixel and the lowest bit
      // is the leftmost one. A row byte of 0x05 sets columns 0 and 2.
      const rgb_bytes& c = (pattern_bits[pattern][y] >> x & 1) ? set : clear;
      tile.SetRGB(x, y, c.red, c.green, c.blue);
    }
  }
  return wxBrush(wxBitmap(tile));
}

// The kernel's font: fixed pitch, of that many points (at least one).
wxFont kernel_font(int size) {
  return wxFont(std::max(size, 1), wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                wxEmptyString, wxFONTENCODING_DEFAULT);
}

// The kernel's texts are 8-bit: each byte is one character.
wxString kernel_text(const char* text) { return wxString(text, wxConvISO8859_1); }

// Coordinates are computed in 64 bits and limited to the range of int only here, so a far-off
// shape is cut to the limit instead of wrapping round.
int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The rectangle between two corners as its top left corner and size: the
// corners may come in any order.
wxRect corner_rect(long long x0, long long y0, long long x1, long long y1) {
  // Corners (30, 5) and (10, 25) give x 10, y 5, width 20 and height 20. Equal corners give a size
  // of zero.
  return wxRect(clamp_int(std::min(x0, x1)), clamp_int(std::min(y0, y1)), clamp_int(std::abs(x1 - x0)),
                clamp_int(std::abs(y1 - y0)));
}

wxRect box_rect(const pixel_box& box) { return corner_rect(box.x0, box.y0, box.x1, box.y1); }

// The ellipse of the box, or its part from the start to the end angle. An
// ellipse without width or height has nothing to draw, and drawing it
// would break the device context for every later drawing.
void ellipse_part(wxDC& dc, const wxRect& r, double start, double end) {
  if (r.width == 0 || r.height == 0) return;
  // Equal angles mean the whole ellipse, whatever their value; draw_circle passes 0 and 0 for
  // this.
  if (start == end)
    dc.DrawEllipse(r);
  else
    dc.DrawEllipticArc(r.x, r.y, r.width, r.height, start, end);
}

// Measures the text first, then fills a box of exactly that size with the background and draws the
// text over it, so that new text covers what stood there. The result is the width in pixels.
int measure_text_and_draw(wxDC& dc, const wxFont& font, const wxString& text, int x, int y, int foreground,
                          int background) {
  dc.SetFont(font);
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(text, &w, &h);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour_of(background), wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(x, y, w, h);
  // The null brush takes the temporary brush out of the device context and puts the original one
  // back.
  dc.SetBrush(wxNullBrush);
  dc.SetTextForeground(colour_of(foreground));
  dc.SetTextBackground(colour_of(background));
  dc.DrawText(text, x, y);
  return w;
}

}  // namespace

template <typename Paint>
void WxPrimitives::draw(Paint paint) {
  // The task owns its paint function, since it may run long after the caller has returned. It
  // looks up the frame only when it runs, so a drawing that comes after the window has gone does
  // nothing.
  std::function<void()> task = [paint = std::move(paint)] {
    if (FenraFrame* frame = fenra_frame())
      frame->drawOnBoth([&](wxDC& dc) {
        paint(dc);
        return 0;
      });
  };
  // With a limit of 256, calls 1 to 255 are posted and the 256th waits until it has run; then the
  // count starts again from zero.
  if (++queued_ < queued_limit) {
    post_to_main_thread(std::move(task));
  } else {
    queued_ = 0;
    run_on_main_thread(std::move(task));
  }
  yield();
}

bool WxPrimitives::has_window() { return main_frame.load() != nullptr; }

// False once a window has been requested, even if that window has since been closed.
bool WxPrimitives::can_open_window() { return worker_thread != nullptr && !window_requested && !on_main_thread(); }

bool WxPrimitives::open_window(int width, int height, int background, int x, int y) {
  make_patterns();
  return request_window(x, y, width, height, colour_of(background));
}

void WxPrimitives::draw_dot(int x, int y, int colour) {
  draw([=](wxDC& dc) {
    dc.SetPen(pen_of(colour));
    dc.DrawPoint(x, y);
  });
}

void WxPrimitives::draw_line(int x0, int y0, int x1, int y1, int colour) {
  draw([=](wxDC& dc) {
    dc.SetPen(pen_of(colour));
    dc.DrawLine(x0, y0, x1, y1);
  });
}

void WxPrimitives::draw_circle(int x, int y, int r, int colour) {
  // Widened before adding, as x + r can overflow an int. Centre (100, 50) with r 20 gives the
  // corner (80, 30) and a size of 40 by 40. A negative r gives the same box, and r 0 draws
  // nothing.
  const wxRect box = corner_rect(static_cast<long long>(x) - r, static_cast<long long>(y) - r,
                                 static_cast<long long>(x) + r, static_cast<long long>(y) + r);
  draw([=](wxDC& dc) {
    dc.SetPen(pen_of(colour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    ellipse_part(dc, box, 0, 0);
  });
}

void WxPrimitives::fill_box(const pixel_box& box, int pattern, int colour, int background) {
  // The rectangle is worked out now and captured by value; the caller's box may be gone when the
  // drawing runs.
  const wxRect r = box_rect(box);
  draw([=](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(pattern_brush(pattern, colour, background));
    dc.DrawRectangle(r);
  });
}

void WxPrimitives::fill_arc(const pixel_box& box, double start, double end, int pattern, int colour,
                            int background) {
  const wxRect r = box_rect(box);
  draw([=](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(pattern_brush(pattern, colour, background));
    ellipse_part(dc, r, start, end);
  });
}

void WxPrimitives::draw_arc(const pixel_box& box, double start, double end, int colour) {
  const wxRect r = box_rect(box);
  draw([=](wxDC& dc) {
    dc.SetPen(pen_of(colour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    ellipse_part(dc, r, start, end);
  });
}

void WxPrimitives::fill_polygon(const int* points, int n, int pattern, int colour, int background) {
  std::vector<wxPoint> corners;
  corners.reserve(n);
  // The points are x, y pairs, so n corners take 2 * n ints. They are copied here because the
  // caller may reuse its array before the queued drawing runs.
  for (int i = 0; i < n; ++i) corners.emplace_back(points[2 * i], points[2 * i + 1]);
  draw([=](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(pattern_brush(pattern, colour, background));
    // By the odd-even rule, areas that a self-crossing outline encloses twice stay unfilled.
    dc.DrawPolygon(static_cast<int>(corners.size()), corners.data(), 0, 0, wxODDEVEN_RULE);
  });
}

int WxPrimitives::draw_text(int x, int y, const char* text, int size, int foreground, int background) {
  const wxString s = kernel_text(text);
  // Stays 0 when there is no frame or the main thread takes no tasks.
  int width = 0;
  run_on_main_thread([&] {
    FenraFrame* frame = fenra_frame();
    if (!frame) return;
    const wxFont font = kernel_font(size);
    width = frame->drawOnBoth(
        [&](wxDC& dc) { return measure_text_and_draw(dc, font, s, x, y, foreground, background); });
  });
  // This call has waited for the main thread, so the count of drawings queued without waiting
  // starts again.
  queued_ = 0;
  yield();
  return width;
}

char_cell WxPrimitives::font_cell(int size) {
  // The fallback when no window can be measured: half as wide as high, so size 13 gives 6 by 13.
  char_cell cell{size / 2, size};
  run_on_main_thread([&] {
    FenraFrame* frame = fenra_frame();
    if (!frame) return;
    wxClientDC dc(frame->canvas());
    dc.SetMapMode(wxMM_TEXT);
    dc.SetFont(kernel_font(size));
    wxCoord w = 0, h = 0;
    // The font is of fixed pitch, so one letter gives the cell for all of them.
    dc.GetTextExtent("X", &w, &h);
    cell = {w, h};
  });
  queued_ = 0;
  return cell;
}

void WxPrimitives::beep() { post_to_main_thread([] { wxBell(); }); }

void WxPrimitives::yield() { std::this_thread::yield(); }

int WxPrimitives::pop_key() { return key_queue.pop(); }

// The y coordinate goes first, then x. The two are loaded separately, so a move in between can
// pair values of two positions.
mouse_point WxPrimitives::mouse_position() { return {mouse_y.load(), mouse_x.load()}; }

int WxPrimitives::mouse_button() { return mouse_down.load() ? 1 : 0; }

int WxPrimitives::time_ticks() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // One tick is 32 milliseconds, rounded down: 1000 ms give 31 ticks. The count stops at INT_MAX
  // instead of overflowing.
  return static_cast<int>(std::min<long long>(ms / 32, INT_MAX));
}

std::string WxPrimitives::time_text() { return wxDateTime::Now().Format("%c").ToStdString(); }

void WxPrimitives::start_clock() { start_ = std::chrono::steady_clock::now(); }

void use_window_primitives() {
  // Static, because the installed pointer must stay valid after this function returns.
  static WxPrimitives window_primitives;
  window_primitives.start_clock();
  // Only the windowless primitives are replaced, so a second call leaves the installed object in
  // place, though it has restarted the clock.
  if (dynamic_cast<NoWindowPrimitives*>(&primitives())) install_primitives(&window_primitives);
}

}  // namespace rigo::fenra::wxWin
