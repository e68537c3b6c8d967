// The new files that stand beside their names until they take them. A
// signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGXFSZ) removes
// them before the process ends as the signal would; so does exit(), and an
// end of the process that runs no exit handlers calls removePendingFiles
// itself. Only a fixed number of them is kept: the list must be read by a
// signal handler, which may neither allocate nor lock.
#pragma once

namespace tessel::homology {

// How many new files can be listed at a time.
constexpr int pendingFileSlots = 16;

// Lists the file of that name (one name, no folders) in the folder of the
// descriptor, before it is made; from then on the handlers of the signals
// above are in place where those signals had their default action, and the
// exit handler is too. The
// slot, or -1 when the list is full or the name too long (the file is then
// not removed by a signal).
int rememberPendingFile(int folder, const char* name);

// Takes the slot off the list: its file has its name, or has gone.
void forgetPendingFile(int slot);

// Removes every file on the list. Safe in a signal handler and on any
// thread; the files are not taken off the list.
void removePendingFiles();

}  // namespace tessel::homology
