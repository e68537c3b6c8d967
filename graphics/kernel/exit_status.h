// Exit statuses of the process that the graphics kernel and the window
// front end cause themselves; a finished computation ends with the
// program's own result (0, 1, 2 or 255).
#pragma once

namespace rigo::fenra {

// A fatal error of the kernel (a misused frame, no memory, the 101st warning).
constexpr int fatalExitStatus = 3;
// The user closed the window while the computation was still running.
constexpr int interruptExitStatus = 130;

}  // namespace rigo::fenra
