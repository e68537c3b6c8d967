// The entry of the process: the program's main runs behind the window
// front end, which opens a window only when a computation asks for one;
// its result is the exit status.
#include "app/program.h"
#include "graphics/window/front_end.h"

int main(int argc, char** argv) { return rigo::fenra::run_front_end(argc, argv, programMain); }
