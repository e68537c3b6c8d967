// Whole processes behind the window front end: the program's runs with and
// without a display, and the probe's test computations that open a window
// (front_end_probe.cc). Window cases need a display: they skip without
// one, unless VELDRA_NEEDS_DISPLAY says that the test runs under a
// virtual X display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/kernel/exit_status.h"
#include "tests/app/program_folder.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using programrun::readFile;

// The environments a process runs in: its prefix to the command.
const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY ";
const std::string missingDisplay = "env -u WAYLAND_DISPLAY DISPLAY=:48611 ";
const std::string withDisplay = "";

using programrun::Outcome;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

fs::path example() { return programrun::sourceDir(VELDRA_PROGRAM) / "examples" / "henon.cub"; }

struct ProgramCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* out;
  const char* err;
};

class FrontEnd : public programrun::FolderTest {
 protected:
  Outcome run(const std::string& environment, const std::string& program, const std::vector<std::string>& args) {
    return programrun::runInFolder(dir, environment, program, args);
  }
  Outcome probe(const std::string& environment, const std::vector<std::string>& args) {
    return run(environment, FRONT_END_PROBE, args);
  }
  std::string file(const std::string& name) const { return readFile(dir / name); }

  // The program's runs as they were before it ran behind the front end: the
  // status, what the console shows, and not a word about a display.
  void runProgramCases(const std::string& environment, std::vector<std::string>& results) {
    const std::string s = example().string();
    const ProgramCase cases[] = {
        {"henon", {s, "q1.cub", "q2.cub", "f.map"}, 0, "Total time used:", ""},
        {"help", {"--help"}, 1, "Call with: S.cub Q1.cub Q2.cub F.map.", ""},
        {"bad arguments", {s, "q1.cub", "q2.cub", "f.map", "--bad"}, 2, "Call with '--help' for help.",
         "Unrecognized argument no. 5: '--bad'."},
        {"run error", {"missing.cub", "q1.cub", "q2.cub", "f.map"}, 255,
         "ERROR: Cannot open the file 'missing.cub' for reading.", ""},
    };
    for (const ProgramCase& c : cases) {
      SCOPED_TRACE(c.name);
      const Outcome r = run(environment, VELDRA_PROGRAM, c.args);
      EXPECT_EQ(r.status, c.status);
      EXPECT_TRUE(has(r.out, c.out)) << r.out;
      if (*c.err)
        EXPECT_TRUE(has(r.err, c.err)) << r.err;
      else
        EXPECT_EQ(r.err, "");
      EXPECT_FALSE(has(lower(r.out + r.err), "display")) << r.out << r.err;
      EXPECT_FALSE(has(lower(r.out + r.err), "gtk")) << r.out << r.err;
    }
    for (const char* f : {"q1.cub", "q2.cub", "f.map"}) {
      EXPECT_TRUE(fs::exists(dir / f)) << f;
      results.push_back(file(f));
    }
    EXPECT_FALSE(results[results.size() - 3].empty());
    EXPECT_FALSE(results[results.size() - 1].empty());
  }
};


TEST_F(FrontEnd, ProgramRunsWithoutADisplayAsBefore) {
  std::vector<std::string> files;
  runProgramCases(headless, files);
}

TEST_F(FrontEnd, ProgramRunsWithADisplayAsWithout) {
  REQUIRE_DISPLAY();
  std::vector<std::string> files;
  runProgramCases(headless, files);
  runProgramCases(withDisplay, files);
  ASSERT_EQ(files.size(), 6u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(files[i], files[i + 3]) << i;
}

TEST_F(FrontEnd, WindowAppearsAndGoesAndTheStatusIsTheComputations) {
  REQUIRE_DISPLAY();
  for (const auto& [status, expected] : {std::pair{"0", 0}, {"7", 7}, {"-1", 255}}) {
    SCOPED_TRACE(status);
    const Outcome r = probe(withDisplay, {"window", status, "earlier.txt"});
    EXPECT_EQ(r.status, expected);
    // The window on the display holds the menu and status bars besides the
    // client area of the size asked for.
    for (const char* line : {"window opened\n", "window on the display, 320x", "window shown\n",
                             "client size 320x200\n", "second request: window\n",
                             "patterns freed on the main thread after the window\n",
                             "front end ended without a window\n", "window gone from the display\n"})
      EXPECT_TRUE(has(r.out, line)) << line << r.out << r.err;
    EXPECT_EQ(file("earlier.txt"), "earlier step\n");
  }
}

// Without a display the request ends the process with a message naming
// what is missing; the file the computation wrote before is all there.
TEST_F(FrontEnd, WindowRequestWithoutADisplayFailsAndKeepsEarlierOutput) {
  const struct {
    const std::string& environment;
    const char* message;
  } cases[] = {
      {headless, "Cannot open the graphics window: there is no display (DISPLAY is not set).\n"},
      {missingDisplay, "Cannot open the graphics window: cannot connect to the display \":48611\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome r = probe(c.environment, {"window", "0", "earlier.txt"});
    EXPECT_EQ(r.status, rigo::fenra::fatalExitStatus);
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(has(r.out, "window opened")) << r.out;
    EXPECT_EQ(file("earlier.txt"), "earlier step\n");
  }
}

TEST_F(FrontEnd, WindowFactoryGetsTheRequestOnTheMainThread) {
  REQUIRE_DISPLAY();
  const Outcome r = probe(withDisplay, {"factory"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.out, "factory: Fenra in wxWindows at 10,20 size 320x200 colour 200,100,50 on the main thread\n"))
      << r.out;
  EXPECT_TRUE(has(r.out, "window opened\n")) << r.out;
}

TEST_F(FrontEnd, TasksRunOnTheMainThreadInOrder) {
  REQUIRE_DISPLAY();
  const Outcome r = probe(withDisplay, {"post"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.out, "posted tasks run: 100 in order on the main thread\n")) << r.out;
  EXPECT_TRUE(has(r.out, "caught: thrown on the main thread\n")) << r.out;
}

// The window goes while the computation still runs: the process ends at
// once with the interrupt status.
TEST_F(FrontEnd, ClosedWindowEndsTheProcessWithTheInterruptStatus) {
  REQUIRE_DISPLAY();
  const Outcome r = probe(withDisplay, {"close"});
  EXPECT_EQ(r.status, rigo::fenra::interruptExitStatus);
  EXPECT_TRUE(has(r.out, "window opened\n")) << r.out;
  EXPECT_FALSE(has(r.out, "computation finished")) << r.out;
  EXPECT_FALSE(has(r.out, "patterns freed")) << r.out;
}

TEST_F(FrontEnd, EndProcessEndsWithItsStatusAndKeepsFiles) {
  const Outcome headlessEnd = probe(headless, {"end-headless", "6", "end.txt"});
  EXPECT_EQ(headlessEnd.status, 6);
  EXPECT_EQ(headlessEnd.err, "");
  EXPECT_EQ(file("end.txt"), "before the end\n");
  EXPECT_TRUE(has(headlessEnd.out, "front end ended without a window\n")) << headlessEnd.out;

  REQUIRE_DISPLAY();
  const Outcome windowEnd = probe(withDisplay, {"end", "5", "end.txt"});
  EXPECT_EQ(windowEnd.status, 5);
  EXPECT_EQ(file("end.txt"), "before the end\n");
  EXPECT_TRUE(has(windowEnd.out, "patterns freed on the main thread after the window\n")) << windowEnd.out;
  EXPECT_TRUE(has(windowEnd.out, "front end ended without a window\n")) << windowEnd.out;
}

// The process ends while the computation writes an output: its new file
// goes, and the earlier file stays, whichever end it is.
TEST_F(FrontEnd, TheEndsOfTheProcessRemoveAnUnfinishedOutput) {
  REQUIRE_DISPLAY();
  struct EndCase {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  const EndCase cases[] = {
      {"the window closed during the run", {"close"}, rigo::fenra::interruptExitStatus},
      {"a fatal end of the kernel", {"end", "3", "end.txt"}, rigo::fenra::fatalExitStatus},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "q1") << "old q1\n";
    fs::remove(dir / "end.txt");
    const Outcome r = probe("env FRONT_END_PROBE_OUTPUT=q1 ", c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(has(r.out, "output started\n")) << r.out;
    EXPECT_EQ(file("q1"), "old q1\n");
    std::vector<std::string> names = programrun::namesIn(dir);
    names.erase(std::remove(names.begin(), names.end(), "end.txt"), names.end());
    EXPECT_EQ(names, std::vector<std::string>{"q1"});
  }
}

}  // namespace
