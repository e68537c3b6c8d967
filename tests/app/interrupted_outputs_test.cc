// Runs the built program and ends it by a signal while its new output
// files stand beside their names: the signals that end a process remove
// them, and the earlier files stay as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program_folder.h"

namespace {

namespace fs = std::filesystem;
using programrun::namesIn;
using programrun::readFile;

fs::path sourceDir() { return programrun::sourceDir(VELDRA_PROGRAM); }

// Starts the program in the folder on S, Q1, Q2 and F, with the signals
// below at their default action whatever this process inherited, and
// with a limit on the size of the files it writes (none for 0).
pid_t startRun(const fs::path& dir, rlim_t sizeLimit) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) ::signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (sizeLimit != 0) {
    const rlimit size{sizeLimit, sizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &size);
  }
  if (::chdir(dir.c_str()) != 0) ::_exit(120);
  const std::string console = (dir / ".." / (dir.filename().string() + ".console")).string();
  std::freopen(console.c_str(), "w", stdout);
  std::freopen(console.c_str(), "a", stderr);
  const char* program = VELDRA_PROGRAM;
  ::execl(program, program, "s.cub", "q1", "q2", "f", static_cast<char*>(nullptr));
  ::_exit(121);
}

// The signal that ended the child, 0 when it exited.
int endingSignal(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool hasHiddenFiles(const fs::path& dir, int count) {
  int hidden = 0;
  for (const std::string& name : namesIn(dir)) hidden += name[0] == '.';
  return hidden >= count;
}

class InterruptedOutputs : public programrun::FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    fs::copy_file(sourceDir() / "examples" / "henon.cub", dir / "s.cub");
    for (const char* f : {"q1", "q2"}) std::ofstream(dir / f) << "old " << f << "\n";
  }
  void TearDown() override {
    fs::remove(dir.string() + ".console");
    FolderTest::TearDown();
  }
  void expectEarlierFilesOnly(const std::vector<std::string>& names) {
    EXPECT_EQ(namesIn(dir), names);
    for (const char* f : {"q1", "q2"}) EXPECT_EQ(readFile(dir / f), std::string("old ") + f + "\n") << f;
  }
};

TEST_F(InterruptedOutputs, AnEndingSignalRemovesTheNewFiles) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // F is a pipe without a reader, written in place after Q1 and Q2 are
    // complete: the run waits there with both new files made.
    fs::remove(dir / "f");
    ASSERT_EQ(::mkfifo((dir / "f").c_str(), 0600), 0);
    const pid_t run = startRun(dir, 0);
    ASSERT_GT(run, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hasHiddenFiles(dir, 2) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool waiting = hasHiddenFiles(dir, 2);
    ::kill(run, waiting ? signal : SIGKILL);
    ASSERT_TRUE(waiting) << "the run never made its new files";
    EXPECT_EQ(endingSignal(run), signal);
    expectEarlierFilesOnly({"f", "q1", "q2", "s.cub"});
  }
}

TEST_F(InterruptedOutputs, TheSignalOfTheFileSizeLimitRemovesTheNewFiles) {
  // Q1 and F of the example are longer than 8 KB.
  const pid_t run = startRun(dir, 8192);
  ASSERT_GT(run, 0);
  EXPECT_EQ(endingSignal(run), SIGXFSZ);
  expectEarlierFilesOnly({"q1", "q2", "s.cub"});
}

}  // namespace
