// The computing thread: it runs the program's main on copies of the
// arguments while the main thread waits, and tells the main thread when
// the computation has ended or wants a window.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rigo::fenra {

// The program's main: argument count and vector (the program's name
// first, a null entry after the last); its result is the exit status.
using ProgramMain = int (*)(int argc, char** argv);

}  // namespace rigo::fenra

namespace rigo::fenra::wxWin {

// What the worker has told the main thread (see FenraThread).
enum class WorkerPhase {
  computing,        // nothing to do for the main thread
  windowRequested,  // the computation waits until its window exists
  finished,         // the program's main returned; status() is its result
  ending,           // the computation ends the process with status()
};

class FenraThread {
 public:
  // Copies the arguments: a null entry becomes the empty text.
  FenraThread(int argc, char** argv, ProgramMain program);
  FenraThread(const FenraThread&) = delete;
  FenraThread& operator=(const FenraThread&) = delete;

  // Starts the computation on a new thread; throws std::system_error when
  // no thread can be made.
  void run();
  void join();
  // Lets the process end while the thread is parked or still computing.
  void detach();

  // The window to create, written by the computation's request and read
  // by the main thread while the request waits: left and top edge in
  // screen pixels, client size, background colour as wxColour::GetRGBA.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::uint32_t background = 0;

  // Main thread: waits until the phase is no longer computing; returns it.
  WorkerPhase waitForWorker();
  // Main thread: the current phase and the status that goes with it.
  WorkerPhase phase() const;
  int status() const;
  // Main thread: the requested window exists; the request returns and the
  // phase is computing again.
  void answerWindowRequest();

  // Computing side: asks for the window and waits for the answer. When the
  // main thread cannot give one, it ends the process and this never
  // returns.
  void askForWindow();
  // Computing side: the computation ends the process with status; the
  // calling thread waits for that end and never returns.
  [[noreturn]] void endProcess(int status);

 private:
  void Entry();
  void tell(WorkerPhase phase, int status);

  std::vector<std::string> arguments_;
  std::vector<char*> argumentVector_;
  ProgramMain program_;
  std::thread thread_;

  // The start-up handshake between the two threads.
  mutable std::mutex startMutex_;
  std::condition_variable startCondition_;
  WorkerPhase phase_ = WorkerPhase::computing;
  int status_ = 0;
  bool windowAnswered_ = false;
};

// The worker of the current run; null outside a run of the front end.
extern FenraThread* worker_thread;

}  // namespace rigo::fenra::wxWin
