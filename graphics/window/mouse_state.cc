/*
 * Defines the shared mouse atomics, each loaded and stored independently.
 */
#include "graphics/window/mouse_state.h"

namespace rigo::fenra {

std::atomic<int> mouse_x{0};
std::atomic<int> mouse_y{0};
std::atomic<bool> mouse_down{false};

}  // namespace rigo::fenra
