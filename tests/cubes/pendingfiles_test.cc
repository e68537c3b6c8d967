// The list of new files that the ends of a process remove: exit() removes
// the listed files and no others, a signal the process ignores stays
// ignored, and the list refuses what it cannot hold.
#include "cubes/pendingfiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tessel::homology;

class PendingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veldra-pending-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs body in a child process; its exit status, or 1000 + the signal
  // that ended it.
  static int inChild(void (*body)(const fs::path&), const fs::path& dir) {
    const pid_t child = fork();
    if (child == 0) {
      body(dir);
      _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }

  fs::path dir;
};

// Lists and makes a file of that name.
int makeListed(int folder, const char* name) {
  const int slot = rememberPendingFile(folder, name);
  close(openat(folder, name, O_WRONLY | O_CREAT, 0600));
  return slot;
}

TEST_F(PendingFiles, ExitRemovesTheListedFilesOnly) {
  const int status = inChild(
      [](const fs::path& d) {
        const int folder = open(d.c_str(), O_PATH | O_DIRECTORY);
        makeListed(folder, "listed");
        forgetPendingFile(makeListed(folder, "named"));
        std::exit(7);
      },
      dir);
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(fs::exists(dir / "listed"));
  EXPECT_TRUE(fs::exists(dir / "named"));
}

TEST_F(PendingFiles, AnEndingSignalRemovesThemAndAnIgnoredOneStaysIgnored) {
  const int killed = inChild(
      [](const fs::path& d) {
        signal(SIGTERM, SIG_DFL);
        makeListed(open(d.c_str(), O_PATH | O_DIRECTORY), "listed");
        raise(SIGTERM);
      },
      dir);
  EXPECT_EQ(killed, 1000 + SIGTERM);
  EXPECT_FALSE(fs::exists(dir / "listed"));

  const int survived = inChild(
      [](const fs::path& d) {
        signal(SIGHUP, SIG_IGN);
        makeListed(open(d.c_str(), O_PATH | O_DIRECTORY), "kept");
        raise(SIGHUP);
        _exit(0);
      },
      dir);
  EXPECT_EQ(survived, 0);
  EXPECT_TRUE(fs::exists(dir / "kept"));
}

TEST_F(PendingFiles, AFullListAndALongNameAreRefused) {
  const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY);
  int slots[pendingFileSlots];
  for (int i = 0; i < pendingFileSlots; ++i) {
    slots[i] = rememberPendingFile(folder, ("f" + std::to_string(i)).c_str());
    ASSERT_GE(slots[i], 0);
  }
  EXPECT_EQ(rememberPendingFile(folder, "one more"), -1);
  forgetPendingFile(slots[3]);
  EXPECT_EQ(rememberPendingFile(folder, "one more"), slots[3]);
  forgetPendingFile(slots[3]);
  EXPECT_EQ(rememberPendingFile(folder, std::string(NAME_MAX + 1, 'n').c_str()), -1);
  EXPECT_GE(rememberPendingFile(folder, std::string(NAME_MAX, 'n').c_str()), 0);
  for (int i = 0; i < pendingFileSlots; ++i) forgetPendingFile(i);
  close(folder);
}

}  // namespace
