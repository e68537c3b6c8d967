// Output channels: every text the cubical library and the program print
// (apart from the complaints of the command-line analysis) goes through one
// of six global channels, each of which writes to the console, to a file,
// or to both.
#pragma once

#include <fstream>
#include <mutex>
#include <ostream>

#include "numerics/intervals/rounding.h"

namespace tessel::homology {

// Held by every output of every channel, to the console and to the file,
// and by the changes of a channel's file. Whoever ends the process while
// the computation may still write takes it and keeps it until the end: a
// write in progress completes first, the next one waits for good, and no
// write runs on a file that is being closed. An output holds it only while
// it writes to its streams, so nothing that waits for another thread runs
// under it.
extern std::mutex channelLock;

struct outChannel {
  bool show;   // write to the console stream
  bool log;    // write to the file
  bool flush;  // flush each target right after each output
  std::ostream* console;
  std::ofstream* file;  // the channel's file, or none
  bool fileShared;      // the file belongs elsewhere; never deleted here

  outChannel(bool show, bool log, bool flush);
  ~outChannel();
  outChannel(const outChannel&) = delete;
  outChannel& operator=(const outChannel&) = delete;

  // Gives the channel a new file of its own (truncated); on failure warns
  // on the console, whatever show says, and continues without a file.
  void openFile(const char* name);
  // Writes into the other channel's file from now on, without owning it.
  void shareFile(outChannel& other);

  // Whether an output reaches the console or a file.
  bool writesAnywhere() const { return show || (log && file); }

  // Writes one value to each target the flags select. A write that reaches
  // nothing, such as a trace that is off, costs no lock.
  template <typename T>
  void write(const T& x) {
    if (!writesAnywhere()) return;
    std::lock_guard<std::mutex> hold(channelLock);
    // Numbers reach people in round-to-nearest, whatever the interval code
    // left behind.
    rigo::rounding::NearestGuard nearest;
    if (show) {
      *console << x;
      if (flush) console->flush();
    }
    if (log && file) {
      *file << x;
      if (flush) file->flush();
    }
  }

 private:
  void dropOwnFile();
};

template <typename T>
outChannel& operator<<(outChannel& out, const T& x) {
  out.write(x);
  return out;
}

outChannel& operator<<(outChannel& out, const char* text);
outChannel& operator<<(outChannel& out, char c);
outChannel& operator<<(outChannel& out, int n);
// Stream manipulators without arguments, such as std::endl and std::flush.
outChannel& operator<<(outChannel& out, std::ostream& (*manip)(std::ostream&));

// The process-wide channels, built in this order and destroyed in reverse.
extern outChannel conOut;  // progress on the console; never logged
extern outChannel msgOut;  // ordinary messages
extern outChannel errOut;  // messages that stay visible with --quiet
extern outChannel logOut;  // the log file only
extern outChannel dbgOut;  // debug traces
extern outChannel seqOut;  // sequence trace, not flushed

}  // namespace tessel::homology
