// Output files that a failed write never leaves half-written, where the
// system lets them be replaced. The text goes into a new file beside the
// file the name reaches (through its symbolic links), made and renamed
// relative to its folder, so that no path longer than the name is formed;
// the new file takes that file's name only once all of it is written,
// synced and closed without error, and until then, and after any failure,
// an earlier file of that name stays as it was.
//
// A file is replaced only where the replacement is that file again to
// everyone who uses it: its folder may be written, the folder is not sticky
// or the file is the user's own, the file is no mount point, it has one
// link, and the new file can take its mode, owner and group. Every other
// file, and a name of a device or a pipe, is written in place, as a plain
// writer would: truncated, then written.
#pragma once

#include <sys/stat.h>

#include <ostream>
#include <string>

#include "cubes/descriptorbuffer.h"

namespace tessel::homology {

// Whether the file of that name can be written, in place or by a
// replacement: the name is not a folder, and the file may be written, or
// it does not exist yet and its folder may be written. Creates and opens
// nothing.
bool canWriteFile(const char* name);

class fileReplacement {
 public:
  // Decides how the name is written; creates and opens nothing.
  explicit fileReplacement(const char* name);
  // Removes the new file unless commit gave it the name.
  ~fileReplacement();
  fileReplacement(const fileReplacement&) = delete;
  fileReplacement& operator=(const fileReplacement&) = delete;

  // Whether the name can be written at all, and whether in place.
  bool writable() const { return how_ != refused; }
  bool inPlace() const { return how_ == inPlaceFile; }

  // Before any file is touched: makes the new file of a replacement, with
  // the mode, owner and group of the file it replaces. Where these cannot
  // be kept, the new file is removed and the file is written in place
  // instead. Nothing to do for a file written in place. False when the name
  // cannot be written or the new file cannot be made.
  bool prepare();
  // Opens a file written in place, truncating it; nothing to do for a
  // replacement. False when it cannot be opened.
  bool open();

  // Bad until the file is open, and after a write failed.
  std::ostream& stream() { return stream_; }
  // Writes out what the stream holds, syncs a new file to the disk, and
  // closes the file: true when all of it was written.
  bool complete();
  // Gives the complete new file its name; where the system refuses that,
  // copies it into the file in place and removes it. True when the name
  // holds the whole text.
  bool commit();

 private:
  enum method { refused, inPlaceFile, replacing };

  bool keepModeAndOwner();
  void startStream();
  // The new file has its name, or is removed: it leaves the pending list.
  void forgetNewFile();
  void removeNewFile();
  bool copyIntoPlace();

  std::string name_;         // as given
  method how_ = refused;
  int folder_ = -1;          // the folder of the file the name reaches
  std::string base_;         // that file's name in it
  bool replacesFile_ = false;  // it exists; old_ holds its status
  struct stat old_ {};
  std::string newName_;      // the new file's name in the folder, while it exists
  int pendingSlot_ = -1;
  int fd_ = -1;
  bool completed_ = false;
  descriptorBuffer buffer_;
  std::ostream stream_;
};

}  // namespace tessel::homology
