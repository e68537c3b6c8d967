// Output files that a failed write never leaves half-written. The text goes
// into a new file beside the file the name reaches (through its symbolic
// links), and the new file takes that file's name only once all of it is
// written, synced and closed without error; until then, and after any
// failure, an earlier file of that name stays as it was. The new file keeps
// the permissions (and, where the system allows it, the owner) of the file
// it replaces. A name of a device, a pipe or another file that is not a
// regular one is written in place: it holds no contents to keep, and must
// not be replaced by a regular file.
#pragma once

#include <filesystem>
#include <ostream>

#include "cubes/descriptorbuffer.h"

namespace tessel::homology {

// Whether a fileReplacement of that name can be made: the name is not a
// folder, and the file (when it exists) and its folder may be written, or
// the name is a device or a pipe that may be written. Creates and opens
// nothing.
bool canWriteFile(const char* name);

class fileReplacement {
 public:
  // Creates the new file. Nothing is created for a null or empty name, a
  // folder, a file that may not be written, or a folder that may not be
  // written; the stream is then bad from the start.
  explicit fileReplacement(const char* name);
  // Removes the new file unless commit gave it the name.
  ~fileReplacement();
  fileReplacement(const fileReplacement&) = delete;
  fileReplacement& operator=(const fileReplacement&) = delete;

  std::ostream& stream() { return stream_; }
  // Puts the text in place under the name: true when every step of the
  // writing worked, false (the earlier file untouched) otherwise.
  bool commit();

 private:
  std::filesystem::path target_;   // the file the finished text becomes
  std::filesystem::path newFile_;  // the file written; empty in place and once renamed
  int fd_ = -1;
  descriptorBuffer buffer_;
  std::ostream stream_;
};

}  // namespace tessel::homology
