// A lower limit on the size of the files a test writes: the way to make
// writes fail part-way through, as on a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace filetest {

// Lowers the limit on the size of files this process, and every process it
// starts meanwhile, writes while it lives; a write past it fails with EFBIG
// instead of a signal.
class fileSizeLimit {
 public:
  explicit fileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lower = previous_;
    lower.rlim_cur = bytes;
    ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~fileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }
  bool ok;

 private:
  rlimit previous_;
  sighandler_t previousHandler_;
};

}  // namespace filetest
