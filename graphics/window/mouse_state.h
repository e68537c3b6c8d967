// The mouse as the window last saw it: written by the window's mouse
// handlers on the main thread, read by the computation at any time.
#pragma once

#include <atomic>

namespace rigo::fenra {

// Position in the window's client pixels, and whether the left button is
// pressed; all zero until the mouse has been over the window.
extern std::atomic<int> mouse_x;
extern std::atomic<int> mouse_y;
extern std::atomic<bool> mouse_down;

}  // namespace rigo::fenra
