#include "graphics/window/main_thread.h"

#include <wx/app.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace rigo::fenra {

namespace {

struct Task {
  std::function<void()> work;
  bool waited = false;
  bool ran = false;
  bool over = false;  // ran or dropped
  std::exception_ptr failure;
};

struct TaskQueue {
  std::mutex mutex;
  std::condition_variable over;
  std::deque<std::shared_ptr<Task>> tasks;
  bool open = false;
};

// The queue lives for the whole process: a computation may still wait on
// it while the process ends.
TaskQueue& task_queue() {
  static TaskQueue* queue = new TaskQueue;
  return *queue;
}

std::thread::id main_thread_id;

void finish(Task& task) {
  TaskQueue& queue = task_queue();
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    task.over = true;
  }
  queue.over.notify_all();
}

// Main thread: runs every task queued so far, each outside the lock so
// that a task may queue further ones.
void run_queued_tasks() {
  TaskQueue& queue = task_queue();
  for (;;) {
    std::shared_ptr<Task> task;
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (!queue.open || queue.tasks.empty()) return;
      task = std::move(queue.tasks.front());
      queue.tasks.pop_front();
    }
    try {
      task->work();
      task->ran = true;
    } catch (...) {
      if (task->waited)
        task->failure = std::current_exception();
      else
        report_failure(std::current_exception());
    }
    finish(*task);
  }
}

bool enqueue(const std::shared_ptr<Task>& task) {
  TaskQueue& queue = task_queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  if (!queue.open) return false;
  queue.tasks.push_back(task);
  // Queuing an event is the toolkit's thread-safe way to wake its loop;
  // under the lock, so the queue cannot close in between.
  wxTheApp->CallAfter([] { run_queued_tasks(); });
  return true;
}

}  // namespace

void report_failure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "EXCEPTION: %s\n", e.what());
  } catch (...) {
    std::fputs("ABORT: An unknown error occurred.\n", stderr);
  }
}

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

bool run_on_main_thread(std::function<void()> task) {
  if (on_main_thread()) {
    task();
    return true;
  }
  auto queued = std::make_shared<Task>();
  queued->work = std::move(task);
  queued->waited = true;
  if (!enqueue(queued)) return false;
  TaskQueue& queue = task_queue();
  {
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.over.wait(lock, [&] { return queued->over; });
  }
  if (queued->failure) std::rethrow_exception(queued->failure);
  return queued->ran;
}

bool post_to_main_thread(std::function<void()> task) {
  auto queued = std::make_shared<Task>();
  queued->work = std::move(task);
  return enqueue(queued);
}

void become_main_thread() { main_thread_id = std::this_thread::get_id(); }

void open_main_thread_queue() {
  TaskQueue& queue = task_queue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.open = true;
}

void close_main_thread_queue() {
  TaskQueue& queue = task_queue();
  std::deque<std::shared_ptr<Task>> dropped;
  {
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.open = false;
    dropped.swap(queue.tasks);
    for (const std::shared_ptr<Task>& task : dropped) task->over = true;
  }
  queue.over.notify_all();
}

}  // namespace rigo::fenra
