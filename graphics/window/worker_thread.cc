/*
 * Runs the program's main on its own thread and passes the outcome to the main thread through a
 * phase and a status guarded by startMutex_. The computing side sets the phase in tell or
 * askForWindow and signals the condition variable; the main thread sleeps in waitForWorker and
 * releases a window request with answerWindowRequest. run must come before join or detach, which
 * act on the thread it starts.
 */
#include "graphics/window/worker_thread.h"

#include <cfenv>
#include <cstdio>
#include <exception>

#include "graphics/window/main_thread.h"
#include "graphics/window/window_request.h"

namespace rigo::fenra::wxWin {

FenraThread* worker_thread = nullptr;

namespace {

// Whatever escapes the program's main becomes a message and the result of
// a failed run.
int run_guarded(ProgramMain program, int argc, char** argv) {
  try {
    return program(argc, argv);
  } catch (...) {
    report_failure(std::current_exception());
  }
  std::fflush(stderr);
  return -1;
}

}  // namespace

FenraThread::FenraThread(int argc, char** argv, ProgramMain program) : program_(program) {
  for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i] ? argv[i] : "");
  // A second loop, because growing arguments_ can move its strings and would leave earlier
  // pointers dangling.
  for (std::string& a : arguments_) argumentVector_.push_back(a.data());
  argumentVector_.push_back(nullptr);
}

void FenraThread::run() { thread_ = std::thread([this] { Entry(); }); }

void FenraThread::join() { thread_.join(); }

void FenraThread::detach() { thread_.detach(); }

void FenraThread::Entry() {
  // The computation starts in round-to-nearest whatever the main thread
  // had set.
  std::fesetround(FE_TONEAREST);
  const int status = run_guarded(program_, int(arguments_.size()), argumentVector_.data());
  // The phase and status are set before the window is closed, so they are in place when the event
  // loop ends.
  tell(WorkerPhase::finished, status);
  close_main_window();
}

void FenraThread::tell(WorkerPhase phase, int status) {
  {
    std::lock_guard<std::mutex> lock(startMutex_);
    phase_ = phase;
    status_ = status;
  }
  startCondition_.notify_all();
}

WorkerPhase FenraThread::waitForWorker() {
  std::unique_lock<std::mutex> lock(startMutex_);
  startCondition_.wait(lock, [this] { return phase_ != WorkerPhase::computing; });
  return phase_;
}

WorkerPhase FenraThread::phase() const {
  std::lock_guard<std::mutex> lock(startMutex_);
  return phase_;
}

int FenraThread::status() const {
  std::lock_guard<std::mutex> lock(startMutex_);
  return status_;
}

void FenraThread::answerWindowRequest() {
  {
    std::lock_guard<std::mutex> lock(startMutex_);
    windowAnswered_ = true;
    phase_ = WorkerPhase::computing;
  }
  startCondition_.notify_all();
}

void FenraThread::askForWindow() {
  std::unique_lock<std::mutex> lock(startMutex_);
  phase_ = WorkerPhase::windowRequested;
  startCondition_.notify_all();
  // Waits on its own flag rather than the phase. The flag is never cleared, which fits the single
  // request per run.
  startCondition_.wait(lock, [this] { return windowAnswered_; });
}

void FenraThread::endProcess(int status) {
  tell(WorkerPhase::ending, status);
  close_main_window();
  // The main thread ends the process; this thread stays out of its way.
  std::unique_lock<std::mutex> lock(startMutex_);
  // No condition ends this wait, so a wake-up just waits again. Waiting releases the mutex, so the
  // main thread can still read the phase and status.
  for (;;) startCondition_.wait(lock);
}

}  // namespace rigo::fenra::wxWin
