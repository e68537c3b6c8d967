// The one-line field editor of Frame and the prompt in the root frame.
#include <algorithm>
#include <string>

#include "graphics/kernel/frames.h"
#include "graphics/kernel/frstring.h"
#include "graphics/kernel/saturation.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

namespace {

constexpr int backspace_key = 8;
constexpr int delete_key = 127;
constexpr int left_key = 316;
constexpr int right_key = 318;

// The field is drawn 1 on 0, its cursor cell inverse.
constexpr int field_foreground = 1;
constexpr int field_background = 0;

void paint(int foreground, int background) {
  set_foreground(foreground);
  set_background(background);
}

// A key, or no_key for a press of the mouse button or when no window was
// opened. Polls without sleeping, giving the window its time slice each
// round.
int next_key_or_press() {
  while (input_can_come() && mouse_button() == 0) {
    const int key = pop_key();
    if (key != no_key) return key;
    primitives().yield();
  }
  return no_key;
}

// The positions first to last of the text on view, then up to two blanks
// over cells that a deletion left; nothing when no position is on view.
std::string view_of(const frstring& text, int len, int first, int last) {
  const int to = std::min(len - 1, last);
  std::string view;
  if (first <= to) view.assign(text.text() + first, static_cast<std::size_t>(to - first + 1));
  if (len <= last) view += ' ';
  if (len < last) view += ' ';
  return view;
}

// The blanks that clear a field of width cells from column col: no more
// than the frame shows from there to its last column.
std::size_t field_blanks(const Frame& frame, int col, int width) {
  const long long shown = static_cast<long long>(frame.last_col) - col + 1;
  return static_cast<std::size_t>(std::clamp<long long>(shown, 0, std::max(width, 0)));
}

}  // namespace

int Frame::edit_field(int row, int col, int width, frstring& text) {
  // The final character is where the cursor stands behind the text.
  if (text.length() == 0) text.insert_char(0, '\r');
  int len = text.length() - 1;
  int first = 0;
  int last = saturated(width - 1LL);
  int cursor = 0;
  this->row = row;
  this->col = col;
  *this << std::string(field_blanks(*this, col, width), ' ').c_str();
  // The field's cells show the text positions first to last; whatever lies
  // outside them is not the editor's to draw on.
  auto on_view = [&](int position) { return first <= position && position <= last; };
  // The text cursor to the cell of a position on view; saturated, for a
  // field that reaches past the last int column.
  auto go_to = [&](int position) {
    this->row = row;
    this->col = saturated(static_cast<long long>(col) + position - first);
  };
  auto blank_at = [&](int position) {
    if (!on_view(position)) return;
    go_to(position);
    put_frame_text(this, " ");
  };
  for (;;) {
    // A field of no cells (a width below 1) shows nothing.
    if (first <= last) {
      this->row = row;
      this->col = col;
      paint(field_foreground, field_background);
      put_frame_text(this, view_of(text, len, first, last).c_str());
      const char at_cursor[2] = {cursor == len ? ' ' : text.text()[cursor], '\0'};
      go_to(cursor);
      paint(field_background, field_foreground);
      put_frame_text(this, at_cursor);
    }
    paint(field_foreground, field_background);

    const int key = next_key_or_press();
    if (key >= 32 && key <= 126) {
      text.insert_char(cursor, static_cast<char>(key));
      ++cursor;
      ++len;
    } else if (key == delete_key) {
      if (cursor < len) {
        text.delete_char(cursor);
        --len;
        blank_at(len);
      }
    } else if (key == backspace_key) {
      if (cursor > 0) {
        --cursor;
        text.delete_char(cursor);
        --len;
        blank_at(len);
      }
    } else if (key == left_key) {
      if (cursor > 0) --cursor;
    } else if (key == right_key) {
      if (cursor < len) ++cursor;
    } else {
      return key;
    }
    if (cursor < first) {
      first = cursor;
      last = saturated(static_cast<long long>(cursor) + width - 1);
    }
    if (cursor > last) {
      last = cursor;
      first = saturated(static_cast<long long>(cursor) - width + 1);
    }
  }
}

int root_prompt(int row, int col, const frstring& text) {
  root_frame.row = row;
  root_frame.col = col;
  root_frame << text << "    ";
  return wait_key_or_click();
}

}  // namespace rigo::fenra
