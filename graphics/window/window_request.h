// The one window of the graphics kernel: its request by the computation,
// its creation on the main thread and its end.
#pragma once

#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <atomic>

namespace rigo::fenra {

// The one window; null while none exists. Set on the main thread when the
// window has been created, cleared there as soon as it is destroyed,
// whoever destroys it; the computation may read it at any time.
extern std::atomic<wxFrame*> main_frame;

// Set by the first window request; a window is requested once per run.
extern std::atomic<bool> window_requested;

// Computing side: the first call starts the toolkit and has the main
// thread create the window: left edge x and top edge y in screen pixels,
// client size width by height, background colour. Returns once the window
// exists, true; a later call returns at once, true while the window still
// exists. When the toolkit cannot start (no display), the process ends
// with a message naming the display and fatalExitStatus; files written
// before are kept, for the process ends through its normal exit. False,
// doing nothing, on the main thread or outside a computation run by the
// front end.
bool request_window(int x, int y, int width, int height, const wxColour& background);

// Creates the main window on the main thread and shows it; null when it
// cannot be made. The default makes the kernel's main window (FenraFrame);
// null goes back to it.
using MainWindowFactory = wxFrame* (*)(const wxString& title, const wxPoint& position,
                                        const wxSize& clientSize, const wxColour& background);
void set_main_window_factory(MainWindowFactory factory);

// Runs on the main thread when the window has been destroyed at the end of
// the computation; free_patterns by default.
void set_free_patterns_hook(void (*free_patterns)());

// The front end's side, on the main thread: creates the requested window
// from the geometry of worker_thread and makes it the top window (false
// when it cannot be made); and, from any thread, has the main thread
// destroy the window and end its event loop, if the loop runs.
bool create_main_window();
void close_main_window();

}  // namespace rigo::fenra
