// Window operations from the computing thread. The toolkit is not
// thread-safe: every operation on a window runs on the main thread, which
// runs the toolkit's event loop while a window is open. The computation
// hands such operations over here.
#pragma once

#include <exception>
#include <functional>

namespace rigo::fenra {

// Whether the calling thread is the one that runs the front end.
bool on_main_thread();

// Runs task on the main thread and returns when it has run; on the main
// thread itself it runs at once. Returns false, without running the task,
// while the main thread takes no tasks: before the toolkit has been started
// for a window, and after the event loop has ended (a task queued then is
// dropped and its caller released). An exception thrown by the task is
// thrown again here.
bool run_on_main_thread(std::function<void()> task);

// Queues task to run on the main thread, in the order of posting, and
// returns at once; false, dropping it, while the main thread takes no
// tasks. An exception thrown by a posted task is reported on the standard
// error stream.
bool post_to_main_thread(std::function<void()> task);

// Writes what escaped a task or the program's main to the standard error
// stream: "EXCEPTION: " and the exception's text, or that an unknown error
// occurred.
void report_failure(std::exception_ptr failure);

// The front end's side: the calling thread becomes the main thread; the
// main thread starts taking tasks once the toolkit runs, and stops when
// its event loop has ended (the tasks still queued are dropped).
void become_main_thread();
void open_main_thread_queue();
void close_main_thread_queue();

}  // namespace rigo::fenra
