#include "cubes/filereplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cubes/linkend.h"

namespace tessel::homology {

namespace {

namespace fs = std::filesystem;

// How a name is written: not at all, in place, or by a new file renamed
// over target.
struct outputPlan {
  enum { refused, inPlace, replacing } how = refused;
  fs::path target;
  bool replacesFile = false;  // target exists; old holds its status
  struct stat old {};
};

bool mayAccess(const fs::path& p, int mode) {
  return ::faccessat(AT_FDCWD, p.c_str(), mode, AT_EACCESS) == 0;
}

fs::path folderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

outputPlan planOutput(const char* name) {
  outputPlan plan;
  if (!name || !*name) return plan;
  struct stat st;
  if (::stat(name, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return plan;
    if (!S_ISREG(st.st_mode)) {
      if (mayAccess(name, W_OK)) plan.how = outputPlan::inPlace;
      plan.target = name;
      return plan;
    }
    // A file protected from writing stays protected from being replaced.
    if (!mayAccess(name, W_OK)) return plan;
    plan.replacesFile = true;
    plan.old = st;
  } else if (errno != ENOENT) {
    return plan;
  }
  plan.target = followLinks(name);
  if (plan.target.has_filename() && mayAccess(folderOf(plan.target), W_OK | X_OK))
    plan.how = outputPlan::replacing;
  return plan;
}

// A file of a name no other file has, in the folder of target: its name,
// shortened so that the additions fit in a name, with a dot before it and
// the process number and a count after it. -1 when it cannot be made.
int createBeside(const fs::path& target, fs::path& made) {
  const std::string base =
      "." + target.filename().string().substr(0, 200) + ".new" + std::to_string(::getpid()) + ".";
  for (int k = 0; k < 100; ++k) {
    const fs::path p = folderOf(target) / (base + std::to_string(k));
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made = p;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The owner first: a change of owner may clear the set-id bits.
bool keepModeAndOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only a privileged process gives a file away; the file is then ours.
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool canWriteFile(const char* name) { return planOutput(name).how != outputPlan::refused; }

fileReplacement::fileReplacement(const char* name) : stream_(&buffer_) {
  const outputPlan plan = planOutput(name);
  target_ = plan.target;
  if (plan.how == outputPlan::inPlace) {
    fd_ = ::open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else if (plan.how == outputPlan::replacing) {
    fd_ = createBeside(target_, newFile_);
    if (fd_ >= 0 && plan.replacesFile && !keepModeAndOwner(fd_, plan.old)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0)
    stream_.setstate(std::ios::badbit);
  else
    buffer_.attach(fd_);
}

fileReplacement::~fileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!newFile_.empty()) ::unlink(newFile_.c_str());
}

bool fileReplacement::commit() {
  if (fd_ < 0) return false;
  bool ok = !stream_.flush().fail();
  // The text is on the disk before it takes the name.
  if (!newFile_.empty()) ok = ok && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && !newFile_.empty()) {
    ok = ::rename(newFile_.c_str(), target_.c_str()) == 0;
    if (ok) newFile_.clear();
  }
  return ok;
}

}  // namespace tessel::homology
