// How the kernel ends the process: a fatal error, the 101st warning, a
// click on EXIT. Without a window front end that is std::exit; the front
// end installs its own end, which closes the window and lets the main
// thread end the process.
#pragma once

namespace rigo::fenra {

// Ends the process with status; it must not return.
using process_end = void (*)(int status);

// The end in force from now on; null goes back to std::exit.
void install_process_end(process_end end);

// Ends the process with status through the end in force.
[[noreturn]] void end_process(int status);

}  // namespace rigo::fenra
