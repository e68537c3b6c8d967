// A computation behind the front end that ends while a real dialog of the
// main window is open, for fenra_dialog_process_test.cc. What it sees goes
// to the standard output, one fact per line; the exit status is the
// process's own.
//
//   fenra_dialog_probe <dialog> <end> <file>
//
// The computation opens graphics, writes a line into the sequence channel's
// file, and has the main thread open the dialog as the user's choice does:
// about (Help, About), misbehave (Window, Misbehave), save (File, Save PNG)
// or close (a close of the window that may be refused). Once the dialog is
// on the display the computation ends as <end> says: return (its result 4)
// or warnings (the kernel's 101st warning). A second thread plays the user:
// it waits until the end has reached the main thread, then answers the
// dialog with a key pressed through the X test extension, Escape for the
// file dialog and Return for the others.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "cubes/channels.h"
#include "graphics/kernel/graphics_opening.h"
#include "graphics/kernel/text_output.h"
#include "graphics/window/fenra_frame.h"
#include "graphics/window/front_end.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/window_request.h"
#include "x_windows.h"

namespace {

namespace rf = rigo::fenra;
namespace ww = rigo::fenra::wxWin;

constexpr int computation_result = 4;
const char* const main_title = "Fenra in wxWindows";

std::string dialog;
std::string ending;
std::string fileName;
std::atomic<bool> dialog_seen{false};
std::atomic<bool> computation_ended{false};

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const char* dialog_title() {
  if (dialog == "about") return "About the program";
  if (dialog == "misbehave") return "Misbehave";
  if (dialog == "save") return "Save bitmap";
  return "Fenra Interrupt";
}

// Whether a window of that title is mapped on the display.
bool viewable(Display* display, const char* title, Window& found) {
  XWindowAttributes a;
  return xtest::find_named_window(display, DefaultRootWindow(display), title, found, a) &&
         a.map_state == IsViewable;
}

template <typename Condition>
bool wait_for(Condition condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

void press(Display* display, KeySym key) {
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// The user: sees the dialog, waits until the computation has ended and the
// main thread has had time to act on it, and answers with a key.
void play_user() {
  xtest::Connection x;
  if (!x.ok()) return say("no connection of the user");
  Display* display = x.display();
  Window box = 0;
  if (!wait_for([&] { return viewable(display, dialog_title(), box); }, 20000)) return say("no dialog seen");
  dialog_seen = true;
  if (!wait_for([] { return computation_ended.load(); }, 20000)) return say("the computation did not end");
  // The shut-down of the window has reached the main thread by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Window w;
  say(viewable(display, main_title, w) ? "main window shown while the dialog is open"
                                       : "main window gone while the dialog is open");
  // As a user's click on the dialog does, and keeps doing until it has gone.
  for (int i = 0; i < 50 && viewable(display, dialog_title(), box); ++i) {
    XSetInputFocus(display, box, RevertToParent, CurrentTime);
    press(display, dialog == "save" ? XK_Escape : XK_Return);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  say(viewable(display, dialog_title(), box) ? "dialog still open" : "dialog answered");
}

void open_dialog() {
  rf::post_to_main_thread([] {
    ww::FenraFrame* w = ww::fenra_frame();
    if (!w) return;
    if (dialog == "about") w->ProcessCommand(ww::aboutItem);
    if (dialog == "misbehave") w->ProcessCommand(ww::misbehaveItem);
    if (dialog == "save") w->ProcessCommand(ww::savePngItem);
    if (dialog == "close") w->Close();
  });
}

int probe(int, char**) {
  tessel::homology::seqOut.openFile(fileName.c_str());
  tessel::homology::seqOut << "traced before the dialog\n";
  rf::open_graphics(320, 240, 0, 1, 0, 0);
  say(rf::main_frame.load() ? "window opened" : "no window");
  open_dialog();
  if (!wait_for([] { return dialog_seen.load(); }, 25000)) say("the dialog did not open");
  say("computation ending");
  computation_ended = true;
  if (ending == "warnings")
    for (int i = 0; i <= 100; ++i) rf::warning_message("warning %d", i + 1);
  return computation_result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 64;
  dialog = argv[1];
  ending = argv[2];
  fileName = argv[3];
  std::thread user(play_user);
  const int status = rf::run_front_end(argc, argv, probe);
  user.join();
  say(rf::main_frame.load() ? "front end left a window" : "front end ended without a window");
  return status;
}
