// Computations behind the front end that end with the main window open,
// for fenra_window_process_test.cc: what they see goes to the standard
// output, one fact per line; the exit status is the process's own.
//
//   close <file>   traces into the sequence channel's file, draws, has the
//                  window closed as the user does (and answers Yes), and
//                  goes on drawing
//   exit <file>    the same through the File menu's Exit item
//   log <file>     writes the log into the file without pause, as the
//                  program attaches it, while the main thread closes the
//                  window by force as the user's close does
//   fatal <file>   writes into a buffered file, then a fatal error of the
//                  kernel while the window is open
//   options <png>  reports the window made under the display options of
//                  WXREFRESH, draws and saves a PNG picture
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "cubes/channels.h"
#include "graphics/kernel/primitives.h"
#include "graphics/kernel/text_output.h"
#include "graphics/window/front_end.h"
#include "graphics/window/window_request.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

std::string mode;
std::string fileName;
ScriptedDialogs dialogs;
// Left unflushed on purpose: the end of the process must write it out.
std::ofstream buffered;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Draws until the process ends under it; the window goes after the given
// number of drawings, through the task.
void draw_while_the_window_goes(void (*close)(ww::FenraFrame&)) {
  tessel::homology::seqOut.openFile(fileName.c_str());
  tessel::homology::seqOut << "traced before the close\n";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
    rf::fill_box(rf::pixel_box{i % 100, i % 150, i % 100 + 20, i % 150 + 30}, i % 17, i % 216);
    rf::move_to(i % 150, i % 100);
    rf::draw_text("still drawing");
    if (i == 200)
      rf::post_to_main_thread([close] {
        if (ww::FenraFrame* w = ww::fenra_frame()) close(*w);
      });
  }
  say("computation finished");
}

// The log file attached as the program attaches it; the lines go on
// without pause until the process ends under them, and after the first
// thousand the main thread closes the window by force, as the user's close.
void write_log_without_pause() {
  using namespace tessel::homology;
  logOut.openFile(fileName.c_str());
  logOut.fileShared = true;
  msgOut.shareFile(logOut);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int n = 0; std::chrono::steady_clock::now() < end; ++n) {
    if (n == 1000) {
      say("lines before the close: " + std::to_string(n));
      rf::post_to_main_thread([] {
        if (ww::FenraFrame* w = ww::fenra_frame()) w->Close(true);
      });
    }
    logOut << "line " << n << " of the log, written without pause\n";
  }
  say("computation finished");
}

void options_mode() {
  on_window([](ww::FenraFrame& w) {
    say(std::string("backing store: ") + (w.hasBackingStore() ? "made" : "none"));
    say(std::string("info item: ") + (w.GetMenuBar()->IsChecked(ww::mouseKeyInfoItem) ? "checked" : "unchecked"));
    say(std::string("refresh item: ") + (w.GetMenuBar()->IsChecked(ww::refreshItem) ? "checked" : "unchecked"));
  });
  rf::fill_box(rf::pixel_box{20, 10, 60, 50}, 1, 2);
  on_main([] { dialogs.paths = {fileName}; });
  choose_menu(ww::savePngItem);
  on_window([](ww::FenraFrame& w) {
    say(std::string("backing store after the save: ") + (w.hasBackingStore() ? "made" : "none"));
  });
}

int probe(int, char**) {
  rf::open_window(260, 150, 0, 1, 0, 0);
  say(rf::main_frame.load() ? "window opened" : "no window");
  if (mode == "close") draw_while_the_window_goes([](ww::FenraFrame& w) { w.Close(); });
  if (mode == "exit") draw_while_the_window_goes([](ww::FenraFrame& w) { w.ProcessCommand(ww::exitItem); });
  if (mode == "fatal") {
    buffered << "before the error\n";
    rf::fatal_error("Cannot go on: %d", 7);
  }
  if (mode == "options") options_mode();
  if (mode == "log") write_log_without_pause();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  mode = argv[1];
  fileName = argv[2];
  if (mode == "fatal") buffered.open(fileName);
  ww::install_window_dialogs(&dialogs);
  const int status = rf::run_front_end(argc, argv, probe);
  say(rf::main_frame.load() ? "front end left a window" : "front end ended without a window");
  return status;
}
