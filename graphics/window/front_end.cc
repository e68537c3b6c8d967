#include "graphics/window/front_end.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/stopwatch.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include "cubes/channels.h"
#include "cubes/pendingfiles.h"
#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/process_end.h"
#include "graphics/window/display_options.h"
#include "graphics/window/fenra_app.h"
#include "graphics/window/main_thread.h"
#include "graphics/window/window_request.h"
#include "graphics/window/wx_primitives.h"

namespace rigo::fenra {

wxStopWatch* tick_stopwatch = nullptr;

namespace {

using wxWin::FenraThread;
using wxWin::WorkerPhase;

void say(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

std::string missing_display_message() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* name = x11 && *x11 ? x11 : wayland && *wayland ? wayland : nullptr;
  if (!name) return "Cannot open the graphics window: there is no display (DISPLAY is not set).";
  return std::string("Cannot open the graphics window: cannot connect to the display \"") + name + "\".";
}

// The toolkit is given the program's name only: the arguments belong to
// the program, and a toolkit option among them (a module to load, another
// display) must not change what the toolkit does.
std::string toolkit_name;
char* toolkit_arguments[2];

bool start_toolkit() {
  toolkit_arguments[0] = toolkit_name.data();
  int count = 1;
  // Its own complaint about the display is replaced by ours.
  wxLogNull quiet;
  if (!wxEntryStart(count, toolkit_arguments)) return false;
  // The socket layer starts with the toolkit, on the main thread, as the
  // window's start-up has always done; nothing of ours uses it, and the
  // toolkit's cleanup ends it.
  wxSocketBase::Initialize();
  return true;
}

// The computation has returned: the status is its result.
int finish_run(FenraThread* worker) {
  worker->join();
  const int status = worker->status();
  wxWin::worker_thread = nullptr;
  delete worker;
  return status;
}

// The process ends around a computation that is parked for good: its
// thread and handshake stay as they are.
int leave_run(FenraThread* worker, int status) {
  worker->detach();
  return status;
}

// The files of the output channels, written out and closed.
void close_channel_files() {
  using namespace tessel::homology;
  for (outChannel* channel : {&conOut, &msgOut, &errOut, &logOut, &dbgOut, &seqOut}) {
    if (channel->file && channel->file->is_open()) channel->file->close();
  }
}

// The user has closed the window while the computation still runs. It
// cannot be stopped where it stands, and the static objects it uses must
// not be destroyed under it, so the process ends at once after the
// channels' files and the standard streams have been written out. The
// channels' lock, never released, lets a write in progress finish and
// holds the computation at its next one: the files keep what was written,
// once and in order, and nothing writes into them while they close. The
// new output files that the computation has not yet given their names are
// removed, as no exit handler runs.
[[noreturn]] void end_after_window_closed() {
  tessel::homology::channelLock.lock();
  tessel::homology::removePendingFiles();
  close_channel_files();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(interruptExitStatus);
}

// The computation waits for its window: start the toolkit, create the
// window, and run the event loop until the window has gone.
int run_window_session(FenraThread* worker) {
  if (!start_toolkit()) {
    // A failed start must not be cleaned up: the toolkit is half made.
    say(missing_display_message());
    return leave_run(worker, fatalExitStatus);
  }
  if (!wxGetApp().CallOnInit()) {
    say("Cannot open the graphics window: the window cannot be created.");
    wxEntryCleanup();
    return leave_run(worker, fatalExitStatus);
  }
  open_main_thread_queue();
  worker->answerWindowRequest();
  wxTheApp->OnRun();
  close_main_thread_queue();
  main_frame = nullptr;

  const WorkerPhase phase = worker->phase();
  if (phase == WorkerPhase::computing) end_after_window_closed();
  wxTheApp->OnExit();
  const int status = phase == WorkerPhase::finished ? finish_run(worker) : leave_run(worker, worker->status());
  wxEntryCleanup();
  return status;
}

// The kernel's end of the process during a run (process_end.h).
void end_front_end_process(int status) {
  if (FenraThread* worker = wxWin::worker_thread; worker && !on_main_thread()) worker->endProcess(status);
  std::exit(status);
}

}  // namespace

int run_front_end(int argc, char** argv, ProgramMain program) {
  read_display_options(std::getenv("WXREFRESH"));
  if (tick_stopwatch)
    tick_stopwatch->Start();
  else
    tick_stopwatch = new wxStopWatch;
  become_main_thread();
  wxWin::use_window_primitives();
  install_process_end(end_front_end_process);
  window_requested = false;
  toolkit_name = argc > 0 && argv[0] ? argv[0] : "veldra";

  auto* worker = new FenraThread(argc, argv, program);
  wxWin::worker_thread = worker;
  try {
    worker->run();
  } catch (const std::system_error& e) {
    say(std::string("Cannot start the computing thread: ") + e.what());
    wxWin::worker_thread = nullptr;
    delete worker;
    return fatalExitStatus;
  }
  switch (worker->waitForWorker()) {
    case WorkerPhase::finished: return finish_run(worker);
    case WorkerPhase::ending: return leave_run(worker, worker->status());
    default: return run_window_session(worker);
  }
}

}  // namespace rigo::fenra
