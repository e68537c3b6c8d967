#include "app/program.h"

#include <sys/stat.h>

#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <system_error>

#include "app/driver.h"
#include "cubes/arguments.h"
#include "cubes/channels.h"
#include "cubes/linkend.h"
#include "cubes/timer.h"

using namespace tessel::homology;

namespace {

// The variables the argument units write into. Each has its value before
// its unit is made: a unit restores the value it found.
struct programArguments {
  char* sName = nullptr;
  char* q1Name = nullptr;
  char* q2Name = nullptr;
  char* fName = nullptr;
  int algorithm = 0;
  int mapIndex = 0;
  char* helpFlags[4] = {};
  char* computerName = nullptr;
  char* logName = nullptr;
  char* seqName = nullptr;
  bool quiet = false;
  bool debug = false;
};

void appendUnit(arglist& list, argelement* unit, std::uint32_t flags) {
  unit->setFlags(flags);
  list.append(unit);
}

// The order decides which unit an argument reaches: the first unfilled one
// whose name matches. So a first -H selects the Henon map, a second asks
// for help.
void declareArguments(arglist& list, programArguments& a) {
  addValueArg(list, nullptr, a.sName);
  addValueArg(list, nullptr, a.q1Name);
  addValueArg(list, nullptr, a.q2Name);
  addValueArg(list, nullptr, a.fName);
  addSwitchArg(list, "M", a.algorithm, 1);
  addSwitchArg(list, "P", a.algorithm, 0);
  addSwitchArg(list, "H", a.mapIndex, 0);
  addSwitchArg(list, "V2", a.mapIndex, 1);
  addSwitchArg(list, "V3", a.mapIndex, 2);
  addSwitchArg(list, "R2", a.mapIndex, 3);
  addSwitchArg(list, "R3", a.mapIndex, 4);
  addSwitchArg(list, "V", a.mapIndex, 1);
  addSwitchArg(list, "R", a.mapIndex, 3);
  const char* const helpNames[4] = {"?", "h", "H", "-help"};
  for (int i = 0; i < 4; ++i)
    appendUnit(list, new argunit<char*>(helpNames[i], a.helpFlags[i]),
               argelement::isSwitch | argelement::help);
  addValueArg(list, "-comp", a.computerName);
  addValueArg(list, "-log", a.logName);
  addValueArg(list, "-seq", a.seqName);
  appendUnit(list, new argunit<bool>("-quiet", a.quiet, true), argelement::isSwitch);
  appendUnit(list, new argunit<bool>("-debug", a.debug, true), argelement::isSwitch);
}

namespace fs = std::filesystem;

// The file a name that does not exist yet would be: its links followed,
// "." and ".." resolved, from the root (so q and ./q are one file).
fs::path resolvedPath(const char* name) {
  const fs::path linked = followLinks(name);
  std::error_code ec;
  const fs::path p = fs::absolute(linked.empty() ? fs::path(name) : linked, ec);
  if (ec) return fs::path(name).lexically_normal();
  const fs::path resolved = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : resolved;
}

// Whether two names are one file: the same device and inode when either
// exists, whatever kind of file it is, else the same resolved path. A
// terminal, a null device or another character device, and a pipe, keep
// nothing that a second write could spoil.
bool sameFile(const char* a, const char* b) {
  struct stat sa, sb;
  const bool aExists = ::stat(a, &sa) == 0, bExists = ::stat(b, &sb) == 0;
  if (aExists || bExists) {
    return aExists && bExists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode) &&
           !S_ISFIFO(sa.st_mode);
  }
  return resolvedPath(a) == resolvedPath(b);
}

// Two arguments that name one file would write over each other, or over S
// before or after it is read: each name that is a file named by an earlier
// argument is refused with a complaint on err, as an argument error. A
// refused log or sequence file is not opened, so that opening it truncates
// nothing; the others are opened as for any argument error. The number of
// names refused.
std::int32_t refuseRepeatedFiles(programArguments& a, std::ostream& err) {
  struct namedFile {
    char** name;
    const char* what;
  };
  // In the order of the arguments; the last two are opened before the run.
  const namedFile files[] = {{&a.sName, "file S"},   {&a.q1Name, "file Q1"},   {&a.q2Name, "file Q2"},
                             {&a.fName, "file F"},   {&a.logName, "log file"}, {&a.seqName, "sequence file"}};
  constexpr int count = 6, firstOpened = 4;
  std::int32_t refused = 0;
  for (int j = 1; j < count; ++j) {
    char*& name = *files[j].name;
    if (!name) continue;
    for (int i = 0; i < j; ++i) {
      const char* earlier = *files[i].name;
      if (!earlier || !sameFile(earlier, name)) continue;
      err << "The " << files[j].what << " '" << name << "' is the " << files[i].what << " ('" << earlier << "')"
          << (j >= firstOpened ? "; it is not opened." : ".") << std::endl;
      ++refused;
      if (j >= firstOpened) name = nullptr;
      break;
    }
  }
  return refused;
}

void connectChannels(const programArguments& a) {
  if (a.debug) dbgOut.show = true;
  if (a.quiet) msgOut.show = conOut.show = false;
  if (a.logName) {
    logOut.openFile(a.logName);
    // Several channels write into the log file; none of them closes it.
    logOut.fileShared = true;
    msgOut.shareFile(logOut);
    errOut.shareFile(logOut);
    if (a.debug) dbgOut.shareFile(logOut);
  }
  if (a.seqName) seqOut.openFile(a.seqName);

  processTimer.firstStream = msgOut.show ? msgOut.console : nullptr;
  processTimer.secondStream = msgOut.log ? msgOut.file : nullptr;
}

void writeLogHeader(int argc, char** argv, const programArguments& a) {
  std::string commandLine;
  for (int i = 0; i < argc; ++i) {
    if (i) commandLine += ' ';
    commandLine += argv[i];
  }
  logOut << commandLine.c_str() << "\n\n";
  if (a.computerName) logOut << "Running on " << a.computerName << ". ";
  const std::time_t now = std::time(nullptr);
  logOut << "Start time: " << std::asctime(std::localtime(&now)) << '\n';
}

// Every failure of a run becomes one message line; the result is -1.
std::int32_t guardedRun(const programArguments& a) {
  try {
    runIndexPair(a.sName, a.q1Name, a.q2Name, a.fName, a.mapIndex, a.algorithm);
  } catch (const char* text) {
    msgOut << "ERROR: " << text << '\n';
    return -1;
  } catch (const std::exception& e) {
    msgOut << "EXCEPTION: " << e.what() << '\n';
    return -1;
  } catch (...) {
    msgOut << "ABORT: An unknown error occurred.\n";
    return -1;
  }
  return 0;
}

}  // namespace

std::int32_t programMain(int argc, char** argv) {
  programArguments a;
  arglist list;
  declareArguments(list, a);
  std::int32_t rc = list.parseCommandLine(argc, argv, std::cerr);
  const std::int32_t refused = refuseRepeatedFiles(a, std::cerr);
  if (rc <= 0) rc -= refused;  // a help request stays one

  connectChannels(a);
  writeLogHeader(argc, argv, a);

  if (rc >= 0) msgOut << programTexts[8] << '\n';
  if (!a.fName) rc = 1;
  if (rc < 0) {
    msgOut << "Call with '--help' for help.\n";
    return 2;
  }
  if (rc > 0) {
    msgOut << programTexts[7] << '\n';
    return 1;
  }

  processTimer.message = "Aborted after:";
  processTimer.mode = 1;
  const std::int32_t result = guardedRun(a);
  if (result == 0) processTimer.message = "Total time used:";
  return result;
}
