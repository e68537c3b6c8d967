/*
 * Gives channels their files and passes the << overloads on to write. Changing a file holds
 * channelLock here, while write takes the same lock itself. A borrowed file is a plain pointer, so
 * its owner must keep it open while another channel may still write to it.
 */
#include "cubes/channels.h"

#include <iostream>
#include <string>

namespace tessel::homology {

// Constant-initialised: usable by writes from static initialisers too.
std::mutex channelLock;

outChannel::outChannel(bool show, bool log, bool flush)
    : show(show), log(log), flush(flush), console(&std::cout), file(nullptr), fileShared(false) {}

outChannel::~outChannel() { dropOwnFile(); }

void outChannel::dropOwnFile() {
  if (file && !fileShared) delete file;
  file = nullptr;
}

void outChannel::openFile(const char* name) {
  std::lock_guard<std::mutex> hold(channelLock);
  dropOwnFile();
  // Cleared only after the drop, which needs the old flag to spare a borrowed file.
  fileShared = false;
  auto* stream = new std::ofstream(name, std::ios::out | std::ios::trunc);
  // The warning goes straight to the console, since write would lock channelLock again and
  // std::mutex is not recursive.
  if (!*stream) {
    *console << "WARNING: Can't create '" << name << "'. Logging to a file has been turned off."
             << std::endl;
    delete stream;
    return;
  }
  file = stream;
  log = true;
}

void outChannel::shareFile(outChannel& other) {
  std::lock_guard<std::mutex> hold(channelLock);
  // Sharing the file this channel already writes to must not delete it.
  if (other.file != file) dropOwnFile();
  file = other.file;
  if (file) {
    fileShared = true;
    log = true;
  }
}

outChannel& operator<<(outChannel& out, const char* text) {
  out.write(text);
  return out;
}

outChannel& operator<<(outChannel& out, char c) {
  out.write(c);
  return out;
}

outChannel& operator<<(outChannel& out, int n) {
  out.write(n);
  return out;
}

// std::endl is a template, so the generic overload cannot deduce T from it; this parameter type
// can.
outChannel& operator<<(outChannel& out, std::ostream& (*manip)(std::ostream&)) {
  out.write(manip);
  return out;
}

// One translation unit fixes the order of construction.
outChannel conOut(true, false, true);
outChannel msgOut(true, false, true);
outChannel errOut(true, false, true);
outChannel logOut(false, false, true);
outChannel dbgOut(false, false, true);
outChannel seqOut(false, false, false);

}  // namespace tessel::homology
