// A stand-in for the window behind the kernel's primitives: it logs every
// drawing call as one line of text and serves scripted keys and mouse
// states. KernelTest installs one for each test and puts the kernel's
// drawing state back to its start afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/kernel/frames.h"
#include "graphics/kernel/primitives.h"

namespace kernel_test {

namespace rf = rigo::fenra;

class RecordingPrimitives : public rf::Primitives {
 public:
  // Drawing calls in order, e.g. "line 0 0 10 0 c1", "box 0 0 9 9 1 c3 b0"
  // (box, pattern, colour, background) or "text 11 6 \"ab\" c1 b0".
  std::vector<std::string> calls;
  // Served by pop_key in order, then no_key.
  std::deque<int> keys;
  // Served by mouse_button in order, then button_after.
  std::deque<int> buttons;
  int button_after = 0;
  rf::mouse_point mouse{};
  bool window = true;
  bool may_open = true;
  bool opens = true;
  // Width that draw_text reports for each character.
  int text_width_per_char = 7;
  // The measured cell of a font size.
  std::function<rf::char_cell(int)> cell = [](int size) { return rf::char_cell{size, size + 4}; };
  int ticks = 0;
  std::string time = "Mon Jan  1 00:00:00 2024";
  // Also writes every call, and every key served, to the standard error
  // stream: how a child process shows what it drew.
  bool echo = false;
  int yields = 0;
  // Called after every yield, e.g. to move the mouse or let time pass while
  // a wait spins.
  std::function<void()> on_yield;
  // The font size of the last text drawn.
  int text_font_size = 0;

  // The calls that start with the word, e.g. only("text").
  std::vector<std::string> only(const std::string& word) const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c.compare(0, word.size() + 1, word + " ") == 0) out.push_back(c);
    }
    return out;
  }

  bool has_window() override { return window; }
  bool can_open_window() override { return may_open; }
  bool open_window(int width, int height, int background, int x, int y) override {
    log("open", {width, height, background, x, y}, "");
    may_open = false;
    return opens;
  }
  void draw_dot(int x, int y, int colour) override { log("dot", {x, y}, paint(colour)); }
  void draw_line(int x0, int y0, int x1, int y1, int colour) override { log("line", {x0, y0, x1, y1}, paint(colour)); }
  void draw_circle(int x, int y, int r, int colour) override { log("circle", {x, y, r}, paint(colour)); }
  void fill_box(const rf::pixel_box& b, int pattern, int colour, int background) override {
    log("box", {b.x0, b.y0, b.x1, b.y1, pattern}, paint(colour, background));
  }
  void fill_arc(const rf::pixel_box& b, double start, double end, int pattern, int colour,
                int background) override {
    arcs.push_back({start, end});
    log("fillarc", {b.x0, b.y0, b.x1, b.y1, pattern}, paint(colour, background));
  }
  void draw_arc(const rf::pixel_box& b, double start, double end, int colour) override {
    arcs.push_back({start, end});
    log("arc", {b.x0, b.y0, b.x1, b.y1}, paint(colour));
  }
  void fill_polygon(const int* points, int n, int pattern, int colour, int background) override {
    std::vector<int> v(points, points + 2 * n);
    v.push_back(pattern);
    log("polygon", v, paint(colour, background));
  }
  int draw_text(int x, int y, const char* text, int size, int foreground, int background) override {
    std::ostringstream s;
    s << "text " << x << ' ' << y << " \"" << text << '"' << paint(foreground, background);
    add(s.str());
    text_font_size = size;
    return text_width_per_char * static_cast<int>(std::string(text).size());
  }
  rf::char_cell font_cell(int size) override { return cell(size); }
  void beep() override { add("beep"); }
  void yield() override {
    // A wait that never ends fails the test instead of hanging.
    if (++yields > 10000000) throw std::runtime_error("a wait never ended");
    if (on_yield) on_yield();
  }
  int pop_key() override {
    if (keys.empty()) {
      idle();
      return rf::no_key;
    }
    const int key = keys.front();
    keys.pop_front();
    if (echo) std::fprintf(stderr, "key %d\n", key);
    return key;
  }
  rf::mouse_point mouse_position() override { return mouse; }
  int mouse_button() override {
    if (buttons.empty()) {
      idle();
      return button_after;
    }
    const int state = buttons.front();
    buttons.pop_front();
    return state;
  }
  int time_ticks() override { return ticks; }
  std::string time_text() override { return time; }

  struct angles {
    double start;
    double end;
  };
  std::vector<angles> arcs;

 private:
  // A wait that outlasts its script fails the test instead of hanging.
  void idle() {
    if (++idle_polls_ > 100000) throw std::runtime_error("the key and mouse script ran out");
  }
  void add(const std::string& line) {
    calls.push_back(line);
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
  }
  static std::string paint(int colour) { return " c" + std::to_string(colour); }
  static std::string paint(int colour, int background) {
    return paint(colour) + " b" + std::to_string(background);
  }
  void log(const char* what, const std::vector<int>& values, const std::string& colours) {
    std::ostringstream s;
    s << what;
    for (int v : values) s << ' ' << v;
    add(s.str() + colours);
  }
  int idle_polls_ = 0;
};

// A frame's box as "x0 y0 x1 y1".
inline std::string box_of(const rf::Frame& f) {
  return std::to_string(f.x0) + " " + std::to_string(f.y0) + " " + std::to_string(f.x1) + " " + std::to_string(f.y1);
}

// Installs a recording stand-in and puts the kernel's drawing state, its
// frames and the character cell back to their start after each test.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = rf::install_primitives(&rec);
    root_ = rf::root_frame;
    reset();
  }
  void TearDown() override {
    rf::install_primitives(previous_);
    rf::root_frame = root_;
    reset();
  }

  RecordingPrimitives rec;

 private:
  static void reset() {
    rf::current_x = 0;
    rf::current_y = 0;
    rf::current_foreground = 0;
    rf::current_background = 0;
    rf::font_size = 10;
    rf::char_width = rf::initial_char_width;
    rf::char_height = rf::initial_char_height;
    rf::current_frame = &rf::root_frame;
    rf::status_frame = nullptr;
  }
  rf::Primitives* previous_ = nullptr;
  rf::Frame root_;
};

}  // namespace kernel_test
