/*
 * Keeps typed keys in a mutex-guarded ring where push advances only the write index while pop and
 * clear move only the read index, and maps toolkit key codes to kernel ones.
 */
#include "graphics/window/key_queue.h"

#include <wx/defs.h>

#include "graphics/kernel/primitives.h"

namespace rigo::fenra {

KeyQueue key_queue;

bool KeyQueue::push(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int write = write_.load(std::memory_order_relaxed);
  const int next = write + 1 == capacity ? 0 : write + 1;
  // With write at 15, next wraps to 0; if read is still 0, fifteen keys wait and the new one is
  // refused, since storing it would make the full ring look empty.
  if (next == read_.load(std::memory_order_relaxed)) return false;
  buffer_[write] = code;
  write_.store(next, std::memory_order_release);
  return true;
}

int KeyQueue::pop() {
  if (read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire)) return no_key;
  std::lock_guard<std::mutex> lock(mutex_);
  const int read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_relaxed)) return no_key;  // taken by another reader meanwhile
  const int code = buffer_[read];
  read_.store(read + 1 == capacity ? 0 : read + 1, std::memory_order_release);
  return code;
}

void KeyQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The old codes stay in buffer_, but push overwrites each slot before pop can reach it again.
  read_.store(write_.load(std::memory_order_relaxed), std::memory_order_release);
}

int kernel_key_code(int toolkit_code) {
  switch (toolkit_code) {
    case WXK_LEFT:
    // Keypad arrows share the cursor keys' codes, so the computation cannot tell them apart.
    case WXK_NUMPAD_LEFT: return 316;
    case WXK_UP:
    case WXK_NUMPAD_UP: return 317;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return 318;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return 319;
    default: return toolkit_code;
  }
}

}  // namespace rigo::fenra
