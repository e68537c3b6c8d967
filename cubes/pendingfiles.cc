#include "cubes/pendingfiles.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tessel::homology {

namespace {

// A slot is claimed (filling), then listed once its name is complete, so
// that a handler never reads a name half copied.
enum slotState : int { freeSlot, filling, listed };

struct pendingFile {
  std::atomic<int> state{freeSlot};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

pendingFile slots[pendingFileSlots];

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// Removes the files, then ends the process as the signal would have: the
// handler was reset to the default action when it was entered.
void removeThenEnd(int signal) {
  const int savedErrno = errno;
  removePendingFiles();
  ::raise(signal);
  errno = savedErrno;
}

// A signal that the process ignores, or handles itself, is left as it is.
void installSignalHandlers() {
  for (const int signal : endingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = removeThenEnd;
    sigfillset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &handler, nullptr);
  }
}

// The exit handler covers an end of the process by exit() while a new
// file's writer cannot run its destructor: a thread parked mid-write.
void installHandlers() {
  installSignalHandlers();
  std::atexit(removePendingFiles);
}

std::once_flag handlersInstalled;

}  // namespace

int rememberPendingFile(int folder, const char* name) {
  std::call_once(handlersInstalled, installHandlers);
  const std::size_t length = std::strlen(name);
  if (length > NAME_MAX) return -1;
  for (int i = 0; i < pendingFileSlots; ++i) {
    int expected = freeSlot;
    if (!slots[i].state.compare_exchange_strong(expected, filling)) continue;
    slots[i].folder = folder;
    std::memcpy(slots[i].name, name, length + 1);
    slots[i].state.store(listed, std::memory_order_release);
    return i;
  }
  return -1;
}

void forgetPendingFile(int slot) {
  if (slot >= 0 && slot < pendingFileSlots) slots[slot].state.store(freeSlot, std::memory_order_release);
}

void removePendingFiles() {
  for (pendingFile& p : slots) {
    if (p.state.load(std::memory_order_acquire) == listed) ::unlinkat(p.folder, p.name, 0);
  }
}

}  // namespace tessel::homology
