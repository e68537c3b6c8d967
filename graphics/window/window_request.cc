/*
 * Carries one window from its request to its end across two threads. request_window stores the
 * geometry in the worker and blocks in askForWindow; on the main thread create_main_window reads
 * that geometry and publishes the new frame in main_frame. close_main_window posts the end, which
 * waits for open dialogs, destroys the frame, runs the patterns hook and leaves the event loop.
 */
#include "graphics/window/window_request.h"

#include <wx/app.h>

#include "graphics/window/fenra_frame.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/pattern_brushes.h"
#include "graphics/window/window_dialogs.h"
#include "graphics/window/worker_thread.h"

namespace rigo::fenra {

std::atomic<wxFrame*> main_frame{nullptr};
std::atomic<bool> window_requested{false};

namespace {

MainWindowFactory window_factory = wxWin::make_main_window;
void (*free_patterns_hook)() = free_patterns;

void forget_destroyed_window(wxWindowDestroyEvent& event) {
  wxFrame* frame = main_frame.load();
  // Destroy events of child windows propagate up to the frame's handler too, so only the frame's
  // own event may clear the pointer.
  if (event.GetEventObject() == frame) main_frame.compare_exchange_strong(frame, nullptr);
  event.Skip();
}

void end_main_window() {
  // The pointer is cleared before the frame is destroyed, so readers stop using it first. If the
  // user has already closed the window, only the loop is ended.
  if (wxFrame* frame = main_frame.exchange(nullptr)) {
    frame->Destroy();
    if (free_patterns_hook) free_patterns_hook();
  }
  wxTheApp->ExitMainLoop();
}

// Main thread: the end of the window when the computation has ended, once
// no dialog of the window is open any more.
void destroy_main_window() { wxWin::when_no_dialog_open(end_main_window); }

}  // namespace

void set_main_window_factory(MainWindowFactory factory) {
  window_factory = factory ? factory : wxWin::make_main_window;
}

void set_free_patterns_hook(void (*free_patterns)()) { free_patterns_hook = free_patterns; }

bool request_window(int x, int y, int width, int height, const wxColour& background) {
  wxWin::FenraThread* worker = wxWin::worker_thread;
  if (!worker || on_main_thread()) return false;
  // The exchange lets just the first call through; later ones only report whether the window still
  // exists.
  if (window_requested.exchange(true)) return main_frame.load() != nullptr;
  worker->x = x;
  worker->y = y;
  worker->width = width;
  worker->height = height;
  worker->background = background.IsOk() ? background.GetRGBA() : 0xFFFFFFFFu;  // opaque white
  worker->askForWindow();
  return main_frame.load() != nullptr;
}

bool create_main_window() {
  const wxWin::FenraThread& worker = *wxWin::worker_thread;
  wxColour background;
  background.SetRGBA(worker.background);
  wxFrame* frame = window_factory("Fenra in wxWindows", wxPoint(worker.x, worker.y),
                                  wxSize(worker.width, worker.height), background);
  if (!frame) return false;
  frame->Bind(wxEVT_DESTROY, forget_destroyed_window);
  main_frame = frame;
  wxTheApp->SetTopWindow(frame);
  return true;
}

void close_main_window() { post_to_main_thread(destroy_main_window); }

}  // namespace rigo::fenra
