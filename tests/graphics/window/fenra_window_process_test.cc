// Whole processes that end while the main window is open
// (fenra_window_probe.cc): the user closing it during a computation that
// draws, a fatal error of the kernel, and the display options of WXREFRESH.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "graphics/kernel/exit_status.h"
#include "tests/app/program_folder.h"
#include "window_test_support.h"

namespace {

using namespace window_test;
using programrun::readFile;

using programrun::Outcome;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class WindowProcess : public programrun::FolderTest {
 protected:
  Outcome probe(const std::string& environment, const std::vector<std::string>& args) {
    return programrun::runInFolder(dir, environment, FENRA_WINDOW_PROBE, args);
  }
};

// The window goes while the computation draws on: the process ends with
// the interrupt status, and what the channels had buffered is in the file.
TEST_F(WindowProcess, ClosingTheWindowDuringDrawingEndsWithTheInterruptStatus) {
  REQUIRE_DISPLAY();
  for (const char* mode : {"close", "exit"}) {
    SCOPED_TRACE(mode);
    const Outcome r = probe("env -u WXREFRESH", {mode, "trace.txt"});
    EXPECT_EQ(r.status, rigo::fenra::interruptExitStatus);
    EXPECT_TRUE(has(r.out, "window opened\n")) << r.out;
    EXPECT_FALSE(has(r.out, "computation finished")) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir / "trace.txt"), "traced before the close\n");
  }
}

// What is wrong with a log of "line <n> of the log, ..." lines: each line
// once, from 0 on and in order, only the last one cut short, and at least
// the given number of whole lines; empty when nothing is.
std::string log_fault(const std::string& log, int atLeast) {
  int whole = 0;
  for (std::size_t start = 0; start < log.size(); ++whole) {
    const std::string expected = "line " + std::to_string(whole) + " of the log, written without pause\n";
    const std::string line = log.substr(start, expected.size());
    if (line == expected) {
      start += line.size();
      continue;
    }
    if (start + line.size() == log.size() && expected.compare(0, line.size(), line) == 0) break;
    return "line " + std::to_string(whole) + " reads \"" + log.substr(start, log.find('\n', start) - start) + "\"";
  }
  if (whole < atLeast) return "only " + std::to_string(whole) + " whole lines";
  return "";
}

// The window is closed by force while the computation writes its log
// without pause: every run ends with the interrupt status and leaves the
// lines written before the end in the file, each once and in order, the
// last perhaps cut where the computation was stopped. The end races with
// the writes, hence the many runs.
TEST_F(WindowProcess, ClosingTheWindowDuringLoggingLeavesTheLogWhole) {
  REQUIRE_DISPLAY();
  for (int run = 0; run < 16; ++run) {
    SCOPED_TRACE(run);
    const Outcome r = probe("env -u WXREFRESH", {"log", "log.txt"});
    EXPECT_EQ(r.status, rigo::fenra::interruptExitStatus);
    EXPECT_TRUE(has(r.out, "lines before the close: 1000\n")) << r.out;
    EXPECT_FALSE(has(r.out, "computation finished")) << r.out;
    EXPECT_EQ(log_fault(readFile(dir / "log.txt"), 1000), "");
  }
}

// The message goes to the standard error stream (no status frame is open),
// the window closes, and the process ends through its normal exit with
// the kernel's fatal status: the buffered file is complete.
TEST_F(WindowProcess, AFatalErrorWithTheWindowOpenEndsThroughTheFrontEnd) {
  REQUIRE_DISPLAY();
  const Outcome r = probe("env -u WXREFRESH", {"fatal", "before.txt"});
  EXPECT_EQ(r.status, rigo::fenra::fatalExitStatus);
  EXPECT_EQ(r.err, "Cannot go on: 7\n");
  EXPECT_TRUE(has(r.out, "window opened\n")) << r.out;
  EXPECT_TRUE(has(r.out, "front end ended without a window\n")) << r.out;
  EXPECT_EQ(readFile(dir / "before.txt"), "before the error\n");
}

// WXREFRESH 8: mouse and key information on, refreshing off. The window has
// no backing store; a save copies the window all the same.
TEST_F(WindowProcess, DisplayOptionsComeFromTheEnvironment) {
  REQUIRE_DISPLAY();
  const Outcome r = probe("env WXREFRESH=8", {"options", "saved.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"backing store: none\n", "info item: checked\n", "refresh item: unchecked\n",
                           "backing store after the save: none\n"})
    EXPECT_TRUE(has(r.out, line)) << line << r.out;
  const FilePixels read = read_with_pil((dir / "saved.png").string(), {{10, 20}, {49, 59}, {50, 60}, {259, 149}});
  EXPECT_EQ(read.width, 260);
  EXPECT_EQ(read.height, 150);
  ASSERT_EQ(read.at.size(), 4u);
  EXPECT_EQ(read.at[0], palette_rgb(2));
  EXPECT_EQ(read.at[1], palette_rgb(2));
  EXPECT_EQ(read.at[2], palette_rgb(0));
  EXPECT_EQ(read.at[3], palette_rgb(0));
}

}  // namespace
