// Test computations run behind the window front end, one per mode, for
// the process tests (front_end_process_test.cc). What they see is written
// to the standard output, one fact per line; the exit status is the
// process's own.
//
//   window <status> <file>  writes "earlier step" into a buffered file,
//                           asks for a window, checks it on the display
//                           and returns <status>
//   factory                 asks for a window through a recording factory
//   post                    posts tasks to the main thread, then waits
//   close                   destroys the window as a user would, then
//                           keeps computing
//   end <status> <file>     opens a window, writes the file, ends the
//                           process with <status>
//   end-headless <status>   the same without a window
//
// With FRONT_END_PROBE_OUTPUT set, close and end start writing that output
// file as the program does, and leave it unfinished when the process ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "cubes/filereplacement.h"
#include "graphics/kernel/process_end.h"
#include "graphics/window/front_end.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/window_request.h"
#include "x_windows.h"

namespace {

using namespace rigo::fenra;

const char* const title = "Fenra in wxWindows";
std::string mode;
int status = 0;
std::string fileName;
// Left unflushed on purpose: the end of the process must write it out.
std::ofstream earlier;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Polls the display for a bounded time, as the window is mapped by the
// main thread's event loop.
bool window_on_display(bool viewable, int& width, int& height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool seen = false;
  for (int i = 0; i < 250; ++i) {
    Window w;
    XWindowAttributes a;
    seen = xtest::find_named_window(display, DefaultRootWindow(display), title, w, a) && a.map_state == IsViewable;
    if (seen) {
      width = a.width;
      height = a.height;
    }
    if (seen == viewable) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(display);
  return seen;
}

void free_patterns() {
  say(std::string("patterns freed") + (on_main_thread() ? " on the main thread" : " elsewhere") +
      (main_frame.load() ? " with the window" : " after the window"));
}

wxFrame* recording_factory(const wxString& t, const wxPoint& position, const wxSize& size, const wxColour& c) {
  say("factory: " + t.ToStdString() + " at " + std::to_string(position.x) + "," + std::to_string(position.y) +
      " size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " colour " +
      std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()) +
      (on_main_thread() ? " on the main thread" : " elsewhere"));
  auto* frame = new wxFrame(nullptr, wxID_ANY, t, position, size);
  frame->Show();
  return frame;
}

bool open() {
  const bool opened = request_window(10, 20, 320, 200, wxColour(200, 100, 50));
  say(opened ? "window opened" : "no window");
  return opened;
}

void window_mode() {
  earlier << "earlier step\n";
  if (!open()) return;
  int width = 0, height = 0;
  if (window_on_display(true, width, height))
    say("window on the display, " + std::to_string(width) + "x" + std::to_string(height));
  bool shown = false;
  wxSize client;
  run_on_main_thread([&] {
    shown = main_frame.load()->IsShown();
    client = main_frame.load()->GetClientSize();
  });
  say(shown ? "window shown" : "window hidden");
  say("client size " + std::to_string(client.x) + "x" + std::to_string(client.y));
  say(request_window(0, 0, 10, 10, wxColour(0, 0, 0)) ? "second request: window" : "second request: none");
}

void post_mode() {
  if (!open()) return;
  int count = 0;
  bool inOrder = true, onMain = true;
  for (int i = 0; i < 100; ++i)
    post_to_main_thread([&, i] {
      inOrder = inOrder && count == i;
      onMain = onMain && on_main_thread();
      ++count;
    });
  int seen = -1;
  run_on_main_thread([&] { seen = count; });
  say("posted tasks run: " + std::to_string(seen) + (inOrder ? " in order" : " out of order") +
      (onMain ? " on the main thread" : " elsewhere"));
  try {
    run_on_main_thread([] { throw std::runtime_error("thrown on the main thread"); });
  } catch (const std::exception& e) {
    say(std::string("caught: ") + e.what());
  }
}

// The new file of the output stands beside its name, half written, for
// the rest of the process; as on the computing thread's stack, no
// destructor removes it.
void start_output() {
  const char* name = std::getenv("FRONT_END_PROBE_OUTPUT");
  if (!name) return;
  static tessel::homology::fileReplacement* output = new tessel::homology::fileReplacement(name);
  std::ostream& text = output->stream();
  say(output->prepare() && text << "new text\n" && text.flush() ? "output started" : "output not started");
}

void close_mode() {
  if (!open()) return;
  start_output();
  run_on_main_thread([] { main_frame.load()->Destroy(); });
  // Still computing when the process ends.
  std::this_thread::sleep_for(std::chrono::seconds(30));
  say("computation finished");
}

int probe(int, char**) {
  if (mode == "window") window_mode();
  if (mode == "factory") open();
  if (mode == "post") post_mode();
  if (mode == "close") close_mode();
  if (mode == "end" || mode == "end-headless") {
    if (mode == "end") open();
    start_output();
    earlier << "before the end\n";
    end_process(status);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  mode = argv[1];
  if (argc > 2) status = std::atoi(argv[2]);
  if (argc > 3) earlier.open(argv[3]);
  set_free_patterns_hook(free_patterns);
  if (mode == "factory") set_main_window_factory(recording_factory);
  const int result = run_front_end(argc, argv, probe);
  say(main_frame.load() ? "front end left a window" : "front end ended without a window");
  if (mode == "window") {
    int width, height;
    say(window_on_display(false, width, height) ? "window still on the display" : "window gone from the display");
  }
  return result;
}
