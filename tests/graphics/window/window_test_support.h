// What the tests of the main window share: scripted answers for its
// dialogs, calls on the main thread from the computation, the window's
// pictures as plain pixels, menu commands as the toolkit sends them, and
// the palette's colours computed from their definitions.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "graphics/window/fenra_frame.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/window_dialogs.h"

namespace window_test {

namespace rf = rigo::fenra;
namespace ww = rigo::fenra::wxWin;

inline bool have_display() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Window tests skip without a display, unless VELDRA_NEEDS_DISPLAY says
// that they run under a virtual X display.
#define REQUIRE_DISPLAY()                                                             \
  do {                                                                                \
    if (!window_test::have_display()) {                                               \
      if (std::getenv("VELDRA_NEEDS_DISPLAY")) FAIL() << "no display set";            \
      GTEST_SKIP() << "no display";                                                   \
    }                                                                                 \
  } while (0)

// Answers the window's dialogs from a script and keeps what they were
// asked. Used on the main thread only.
class ScriptedDialogs : public ww::WindowDialogs {
 public:
  struct Message {
    std::string text;
    std::string caption;
    long style;
  };
  // The answers of the save dialogs in turn; none left: cancel.
  std::deque<std::string> paths;
  // The answer to a question with Yes and No.
  int answer = wxYES;
  std::vector<std::string> saveMessages;
  std::vector<std::string> wildcards;
  std::vector<Message> messages;

  wxString askSavePath(wxWindow*, const wxString& message, const wxString& wildcard) override {
    saveMessages.push_back(message.ToStdString());
    wildcards.push_back(wildcard.ToStdString());
    if (paths.empty()) return wxString();
    const std::string path = paths.front();
    paths.pop_front();
    return wxString(path);
  }
  int showMessage(wxWindow*, const wxString& text, const wxString& caption, long style) override {
    messages.push_back({text.ToStdString(), caption.ToStdString(), style});
    return (style & wxYES_NO) ? answer : wxOK;
  }
};

// Runs f on the main thread and returns its result.
template <typename F>
auto on_main(F f) -> decltype(f()) {
  if constexpr (std::is_void_v<decltype(f())>) {
    EXPECT_TRUE(rf::run_on_main_thread(f)) << "the main thread took no task";
  } else {
    decltype(f()) result{};
    EXPECT_TRUE(rf::run_on_main_thread([&] { result = f(); })) << "the main thread took no task";
    return result;
  }
}

// f(window) on the main thread; the window must exist.
template <typename F>
auto on_window(F f) -> decltype(f(std::declval<ww::FenraFrame&>())) {
  return on_main([&] {
    ww::FenraFrame* w = ww::fenra_frame();
    if (!w) throw std::runtime_error("no window");
    return f(*w);
  });
}

// Asks cond on the main thread every 10 ms until it holds; false when it
// still does not after the time given.
inline bool wait_until(const std::function<bool()>& cond, int milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (on_main(cond)) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Lets the main thread handle what has arrived: a few rounds of its queue.
inline void settle() {
  for (int i = 0; i < 5; ++i) {
    on_main([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A menu item chosen as the user does: a check item changes its check and
// the command carries the new state.
inline void choose_menu(int id) {
  on_window([&](ww::FenraFrame& w) { EXPECT_TRUE(w.ProcessCommand(id)) << id; });
}

// A command without a menu item, carrying the state.
inline void send_command(int id, bool state) {
  on_window([&](ww::FenraFrame& w) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(&w);
    e.SetInt(state);
    w.ProcessWindowEvent(e);
  });
}

inline bool menu_checked(int id) {
  return on_window([&](ww::FenraFrame& w) { return w.GetMenuBar()->IsChecked(id); });
}

struct RGB {
  int r = 0, g = 0, b = 0;
  bool operator==(const RGB&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RGB& c) {
  return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// The pixels of a picture in plain memory, which may cross threads.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  bool valid() const { return width > 0; }
  RGB at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline Picture picture_of(const wxImage& image) {
  Picture p;
  if (!image.IsOk()) return p;
  p.width = image.GetWidth();
  p.height = image.GetHeight();
  p.rgb.assign(image.GetData(), image.GetData() + 3 * p.width * p.height);
  return p;
}

inline Picture backing_picture() {
  return on_window([](ww::FenraFrame& w) { return picture_of(w.backingImage()); });
}

inline Picture window_picture() {
  return on_window([](ww::FenraFrame& w) { return picture_of(w.windowImage()); });
}

// A palette colour as the window shows it, computed from its definition:
// each component the float nearest to the decimal, times 255, truncated.
inline RGB colour_from(const char* red, const char* green, const char* blue) {
  auto byte = [](const char* decimal) {
    return static_cast<int>(std::trunc(static_cast<double>(std::strtof(decimal, nullptr)) * 255.0));
  };
  return {byte(red), byte(green), byte(blue)};
}

// The fixed colours of the palette (entries 0 to 15) and two ramp starts.
inline RGB palette_rgb(int index) {
  static const char* const fixed[16][3] = {
      {"1", "1", "1"},     {"0", "0", "0"},   {"1", "0", "0"},     {"0", "1", "0"},
      {"0", "0", "1"},     {"1", "1", "0"},   {"1", "0", "1"},     {"0", "1", "1"},
      {"1", "0.7", "0"},   {"0.6", "0", "0.6"}, {"0", "0.5", "0"}, {"0.7", "0.3", "0"},
      {"0.6", "0.6", "0"}, {"0", "0", "0.6"}, {"1", "0.5", "0.5"}, {"0.5", "1", "0.8"}};
  if (index >= 0 && index < 16) return colour_from(fixed[index][0], fixed[index][1], fixed[index][2]);
  if (index == 16) return colour_from("0.7", "0", "0");  // first entry of the first ramp
  if (index == 56) return colour_from("1", "0.5", "0");  // first entry of the second ramp
  ADD_FAILURE() << "no colour for " << index;
  return {};
}

// What the file says at the given points, read by a second decoder.
struct FilePixels {
  int width = 0, height = 0;
  std::vector<RGB> at;
};

inline FilePixels read_with_pil(const std::string& file, const std::vector<std::pair<int, int>>& points) {
  std::string command =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
      "print(*im.size); "
      "[print(*im.getpixel((int(x), int(y)))) for x, y in zip(sys.argv[2::2], sys.argv[3::2])]\" '" +
      file + "'";
  for (const auto& [x, y] : points) command += " " + std::to_string(x) + " " + std::to_string(y);
  FilePixels out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  if (std::fscanf(pipe, "%d %d", &out.width, &out.height) == 2) {
    RGB c;
    while (std::fscanf(pipe, "%d %d %d", &c.r, &c.g, &c.b) == 3) out.at.push_back(c);
  }
  pclose(pipe);
  return out;
}

}  // namespace window_test
