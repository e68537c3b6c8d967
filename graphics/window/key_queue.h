// The keys typed into the window, waiting for the computation: a ring of
// key codes filled by the window's character handler on the main thread and
// emptied by pop_key on the computing thread.
#pragma once

#include <atomic>
#include <mutex>

namespace rigo::fenra {

class KeyQueue {
 public:
  // One slot always stays free to tell a full ring from an empty one: at
  // most capacity - 1 keys are held.
  static constexpr int capacity = 16;

  // Stores the code behind the others; false, storing nothing, when the
  // ring is full.
  bool push(int code);
  // The oldest code, or no_key (primitives.h) when none is waiting.
  int pop();
  // Forgets every waiting key.
  void clear();

 private:
  std::mutex mutex_;
  int buffer_[capacity] = {};
  // Changed only under the mutex; pop reads them without it to see at
  // once that nothing waits.
  std::atomic<int> read_{0};
  std::atomic<int> write_{0};
};

extern KeyQueue key_queue;

// The kernel's code of a key of a character event: the toolkit's code,
// except the cursor keys, which the toolkit numbers two lower than the
// kernel (left 316, up 317, right 318, down 319 in the kernel).
int kernel_key_code(int toolkit_code);

}  // namespace rigo::fenra
