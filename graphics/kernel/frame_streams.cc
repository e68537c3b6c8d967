// The stream operators of Frame: text and numbers written at the text
// cursor, typed lines and numbers read there.
#include <string>

#include "graphics/kernel/frames.h"
#include "graphics/kernel/frstring.h"
#include "graphics/kernel/number_text.h"
#include "graphics/kernel/saturation.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

namespace {

// The longest line read_text takes.
constexpr int longest_typed_line = 254;

constexpr int backspace_key = 8;

bool ends_line(int key) { return key == '\n' || key == '\r'; }

// A typed line, then the number at its start.
template <typename T>
Frame& read_number(Frame& frame, T& value) {
  frstring line;
  frame.read_text(line);
  value = leading_number<T>(line.text());
  return frame;
}

}  // namespace

Frame& Frame::operator<<(const char* text) {
  put_frame_text_colored(this, text);
  return *this;
}

Frame& Frame::operator<<(const frstring& text) { return *this << text.text(); }

// The character goes through a two-element array because the writer takes NUL-terminated text.
Frame& Frame::operator<<(char c) {
  const char text[2] = {c, '\0'};
  put_frame_text(this, text);
  return *this;
}

// The colours in force are global, not the frame's own, so both are saved before the write and put
// back afterwards; without that, later output would keep the text's colours.
Frame& Frame::operator<<(const colstring& text) {
  const int saved_foreground = current_foreground;
  const int saved_background = current_background;
  set_foreground(text.foreground);
  set_background(text.background);
  put_frame_text(this, text.text());
  set_foreground(saved_foreground);
  set_background(saved_background);
  return *this;
}

Frame& Frame::operator<<(double x) { return *this << number_text(x, precision).c_str(); }

Frame& Frame::operator<<(int n) { return *this << std::to_string(n).c_str(); }

Frame& Frame::operator<<(long n) { return *this << std::to_string(n).c_str(); }

// Edits in place from the starting cell (r, c). After each key it blanks the echoed characters and
// the underscore, n + 1 cells, then returns and echoes what is left. With three characters typed,
// four cells are blanked.
void Frame::read_text(frstring& out) {
  const int r = row;
  const int c = col;
  char typed[longest_typed_line];
  int n = 0;
  int key;
  // The loop goes on only while n is below 254, so the store at typed[n++] stays inside the array.
  do {
    *this << "_";
    key = wait_key();
    if (key == no_key) break;  // no window: the line ends as it stands
    row = r;
    col = c;
    *this << std::string(static_cast<std::size_t>(n) + 1, ' ').c_str();
    if (key == backspace_key) {
      // A backspace on an empty line changes nothing.
      if (n > 0) --n;
    } else {
      // The key that ends the line is stored and counted too.
      typed[n++] = static_cast<char>(key & 0xFF);
    }
    row = r;
    col = c;
    for (int i = 0; i < n; ++i) *this << typed[i];
  } while (!ends_line(key) && n < longest_typed_line);
  row = r;
  col = saturated(static_cast<long long>(c) + n);
  *this << " ";
  // The array holds no terminating NUL, so the length goes along with it.
  out.assign_chars(typed, static_cast<std::size_t>(n));
}

Frame& Frame::operator>>(frstring& out) {
  read_text(out);
  return *this;
}

Frame& Frame::operator>>(double& x) { return read_number(*this, x); }

Frame& Frame::operator>>(long& n) { return read_number(*this, n); }

Frame& Frame::operator>>(int& n) { return read_number(*this, n); }

}  // namespace rigo::fenra
