#include "cubes/filereplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cubes/linkend.h"
#include "cubes/pendingfiles.h"

namespace tessel::homology {

namespace {

namespace fs = std::filesystem;

bool mayAccess(const char* path, int mode) { return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS) == 0; }

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Whether a file in that folder may be replaced by another: the folder may
// be written, the sticky bit lets this user rename over the file, the file
// lies on its folder's file system (a file mounted over another is no
// mount point after a rename), and no other name shares its contents.
bool replaceable(int folder, const fs::path& folderPath, const struct stat& file) {
  struct stat dir;
  if (::fstat(folder, &dir) != 0 || !mayAccess(folderPath.c_str(), W_OK | X_OK)) return false;
  if ((dir.st_mode & S_ISVTX) != 0 && file.st_uid != ::geteuid()) return false;
  return file.st_dev == dir.st_dev && file.st_nlink == 1;
}

// Reads from one descriptor to the end and writes all of it to another.
bool copyAll(int in, int out) {
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!writeAll(out, block, static_cast<std::size_t>(n))) return false;
  }
}

// A name no other file in the folder has: the file's name, shortened so
// that the additions fit in a name, with a dot before it and the process
// number and a count after it. Listed before it is made, so that a signal
// during the making removes it too.
int createBeside(int folder, const std::string& base, std::string& made, int& slot) {
  const std::string stem = "." + base.substr(0, 200) + ".new" + std::to_string(::getpid()) + ".";
  for (int k = 0; k < 100; ++k) {
    const std::string name = stem + std::to_string(k);
    slot = rememberPendingFile(folder, name.c_str());
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made = name;
      return fd;
    }
    const int error = errno;
    forgetPendingFile(slot);
    slot = -1;
    if (error != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

fileReplacement::fileReplacement(const char* name) : stream_(&buffer_) {
  stream_.setstate(std::ios::badbit);
  if (!name || !*name) return;
  name_ = name;
  struct stat st;
  if (::stat(name, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return;
    // A file protected from writing stays protected from being replaced.
    if (!mayAccess(name, W_OK)) return;
    how_ = inPlaceFile;
    if (!S_ISREG(st.st_mode)) return;
    replacesFile_ = true;
    old_ = st;
  } else if (errno != ENOENT) {
    return;
  }
  // A name that does not exist yet is made by a new file too: a failed
  // write leaves nothing under it.
  const fs::path target = followLinks(name);
  if (!target.has_filename()) return;
  const fs::path folderPath = folderOf(target);
  folder_ = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return;
  base_ = target.filename();
  if (replacesFile_ ? replaceable(folder_, folderPath, old_) : mayAccess(folderPath.c_str(), W_OK | X_OK))
    how_ = replacing;
}

fileReplacement::~fileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  removeNewFile();
  if (folder_ >= 0) ::close(folder_);
}

bool canWriteFile(const char* name) { return fileReplacement(name).writable(); }

void fileReplacement::startStream() {
  buffer_.attach(fd_);
  stream_.clear();
}

void fileReplacement::forgetNewFile() {
  forgetPendingFile(pendingSlot_);
  pendingSlot_ = -1;
  newName_.clear();
}

void fileReplacement::removeNewFile() {
  if (newName_.empty()) return;
  ::unlinkat(folder_, newName_.c_str(), 0);
  forgetNewFile();
}

// The owner first: a change of owner may clear the set-id bits. The new
// file is ours; it keeps another owner or group only where the system
// lets it be given away, which the status of the file tells.
bool fileReplacement::keepModeAndOwner() {
  struct stat now;
  if (::fstat(fd_, &now) != 0) return false;
  if (now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) {
    if (::fchown(fd_, old_.st_uid, old_.st_gid) != 0 || ::fstat(fd_, &now) != 0) return false;
    if (now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) return false;
  }
  return ::fchmod(fd_, old_.st_mode & 07777) == 0;
}

bool fileReplacement::prepare() {
  if (how_ != replacing) return how_ == inPlaceFile;
  if (fd_ >= 0) return true;
  fd_ = createBeside(folder_, base_, newName_, pendingSlot_);
  if (fd_ < 0) return false;
  if (replacesFile_ && !keepModeAndOwner()) {
    ::close(fd_);
    fd_ = -1;
    removeNewFile();
    how_ = inPlaceFile;
    return true;
  }
  startStream();
  return true;
}

bool fileReplacement::open() {
  if (how_ == replacing) return fd_ >= 0;
  if (how_ != inPlaceFile) return false;
  if (fd_ < 0) fd_ = ::open(name_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) return false;
  startStream();
  return true;
}

bool fileReplacement::complete() {
  if (fd_ < 0) return false;
  bool ok = !stream_.flush().fail();
  // The text is on the disk before it takes the name.
  if (!newName_.empty()) ok = ok && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  stream_.setstate(std::ios::badbit);
  completed_ = ok;
  return ok;
}

// The file itself takes the text, as a plain writer would give it.
bool fileReplacement::copyIntoPlace() {
  const int in = ::openat(folder_, newName_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::openat(folder_, base_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = out >= 0 && copyAll(in, out);
  if (out >= 0) ok = ::close(out) == 0 && ok;
  ::close(in);
  return ok;
}

bool fileReplacement::commit() {
  if (!completed_) return false;
  if (newName_.empty()) return true;
  if (::renameat(folder_, newName_.c_str(), folder_, base_.c_str()) == 0) {
    forgetNewFile();
    return true;
  }
  const bool ok = copyIntoPlace();
  removeNewFile();
  completed_ = ok;
  return ok;
}

}  // namespace tessel::homology
