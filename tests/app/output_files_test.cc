// The driver's writers where an output cannot be replaced by a new file:
// real folders, owners, groups, the sticky bit, hard links and mounts,
// with the unprivileged cases run in a child that drops to the user
// nobody; a refused rename, injected where no mount can be made; and a
// name near the longest path the system takes.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/driver.h"
#include "cubes/filereplacement.h"
#include "tests/app/program_folder.h"
#include "tests/app/written_texts.h"

// A refused rename, injected: the test executable is linked with
// --wrap=rename --wrap=renameat.
namespace {
int injectedRenameError = 0;
}

extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);

extern "C" int __wrap_rename(const char* from, const char* to) {
  if (injectedRenameError != 0) {
    errno = injectedRenameError;
    return -1;
  }
  return __real_rename(from, to);
}

extern "C" int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  if (injectedRenameError != 0) {
    errno = injectedRenameError;
    return -1;
  }
  return __real_renameat(fromFolder, from, toFolder, to);
}

namespace {

namespace fs = std::filesystem;
using programrun::namesIn;
using programrun::readFile;
using writtentexts::cubeFileText;
using writtentexts::SetAndMap;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
constexpr gid_t sharedGroup = 1234;

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct stat statusOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st;
}

// Runs body in a child process with the user, group and supplementary
// groups given (the same user: no change); its result is the child's exit
// status, or -1 when the child did not exit normally.
int inChild(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (uid != ::geteuid()) {
      if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
          ::setresuid(uid, uid, uid) != 0)
        ::_exit(100);
    }
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OutputFiles : public programrun::FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    // Every user may reach the folders of the cases.
    fs::permissions(dir, fs::perms::all);
  }
  const SetAndMap m{3};
  const std::string text = cubeFileText(m.s);
};

// How an output is expected to be written.
enum class way { replaced, inPlace, refused };

struct ownerCase {
  const char* what;
  mode_t folderMode;
  uid_t folderOwner;
  gid_t folderGroup;
  mode_t fileMode;
  uid_t fileOwner;
  gid_t fileGroup;
  uid_t user;  // the user who writes; nobody with the shared group, or root
  way expected;
};

TEST_F(OutputFiles, AFileIsReplacedOnlyWhereTheReplacementKeepsWhatItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "making files of other users needs root";
  const ownerCase cases[] = {
      {"a file of another user in a sticky folder", 01777, 0, 0, 0666, 0, 0, nobody, way::inPlace},
      {"the user's own file in a sticky folder", 01777, 0, 0, 0644, nobody, nogroup, nobody, way::replaced},
      {"a writable file in a folder that may not be written", 0555, 0, 0, 0666, 0, 0, nobody, way::inPlace},
      {"a file of root that the user's group may write", 0775, 0, sharedGroup, 0664, 0, sharedGroup, nobody,
       way::inPlace},
      {"the user's own file of a group of theirs", 0775, 0, sharedGroup, 0664, nobody, sharedGroup, nobody,
       way::replaced},
      {"a file of another user, written by root", 0755, 0, 0, 0640, nobody, sharedGroup, 0, way::replaced},
      {"a file that may not be written", 0777, 0, 0, 0444, 0, 0, nobody, way::refused},
  };
  int n = 0;
  for (const ownerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / ("case" + std::to_string(n++));
    const fs::path q = folder / "q.cub";
    fs::create_directory(folder);
    writeText(q, "old\n");
    ASSERT_EQ(::chown(q.c_str(), c.fileOwner, c.fileGroup), 0);
    ASSERT_EQ(::chmod(q.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const struct stat before = statusOf(q);

    // The check before a run agrees with the writing.
    const int result = inChild(c.user, c.user == 0 ? 0 : nogroup, {nogroup, sharedGroup}, [&] {
      if (tessel::homology::canWriteFile(q.c_str()) != (c.expected != way::refused)) return 50;
      return writeCubeSetFile(q.c_str(), m.s);
    });
    const struct stat after = statusOf(q);
    EXPECT_EQ(result, c.expected == way::refused ? 1 : 0);
    EXPECT_EQ(readFile(q), c.expected == way::refused ? "old\n" : text);
    EXPECT_EQ(after.st_ino == before.st_ino, c.expected != way::replaced);
    EXPECT_EQ(after.st_uid, c.fileOwner);
    EXPECT_EQ(after.st_gid, c.fileGroup);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"q.cub"});
  }
}

TEST_F(OutputFiles, AFileWithSeveralLinksIsWrittenInPlaceForEveryName) {
  writeText(dir / "q.cub", "old\n");
  fs::create_directory(dir / "other");
  fs::create_hard_link(dir / "q.cub", dir / "other" / "same.cub");
  ASSERT_EQ(writeCubeSetFile((dir / "q.cub").c_str(), m.s), 0);
  EXPECT_EQ(readFile(dir / "q.cub"), text);
  EXPECT_EQ(readFile(dir / "other" / "same.cub"), text);
  EXPECT_EQ(statusOf(dir / "q.cub").st_nlink, 2u);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"other", "q.cub"}));
}

// Binds a file over another in a mount namespace of the child's own, so
// that no mount outlives it; the written name, the mounted file and the
// names of the folder after the write go to a report beside them.
TEST_F(OutputFiles, AFileMountedOverTheNameIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const fs::path folder = dir / "out", other = dir / "other";
  fs::create_directory(folder);
  fs::create_directory(other);
  struct mountCase {
    const char* what;
    bool otherFileSystem;  // the mounted file is on a file system of its own
  };
  for (const mountCase c : {mountCase{"from another file system", true}, mountCase{"from its own", false}}) {
    SCOPED_TRACE(c.what);
    const fs::path report = dir / "report";
    fs::remove(report);
    const int result = inChild(0, 0, {}, [&] {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 77;
      if (c.otherFileSystem && ::mount("none", other.c_str(), "tmpfs", 0, "size=1m") != 0) return 77;
      writeText(other / "mounted", "old\n");
      writeText(folder / "q.cub", "hidden\n");
      if (::mount((other / "mounted").c_str(), (folder / "q.cub").c_str(), nullptr, MS_BIND, nullptr) != 0)
        return 77;
      const int written = writeCubeSetFile((folder / "q.cub").c_str(), m.s);
      std::string names;
      for (const std::string& name : namesIn(folder)) names += name + " ";
      writeText(report, std::to_string(written) + "\n" + readFile(folder / "q.cub") + readFile(other / "mounted") +
                            names);
      ::umount((folder / "q.cub").c_str());
      return 0;
    });
    if (result == 77) GTEST_SKIP() << "mounts cannot be made here";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(readFile(report), "0\n" + text + text + "q.cub ");
  }
}

TEST_F(OutputFiles, ARefusedRenameCopiesTheTextIntoPlace) {
  for (const int error : {EPERM, EBUSY, EXDEV}) {
    SCOPED_TRACE(error);
    writeText(dir / "q.cub", "old\n");
    fs::remove(dir / "new.cub");
    const ino_t inode = statusOf(dir / "q.cub").st_ino;
    injectedRenameError = error;
    const int existing = writeCubeSetFile((dir / "q.cub").c_str(), m.s);
    const int made = writeCubeSetFile((dir / "new.cub").c_str(), m.s);
    injectedRenameError = 0;
    EXPECT_EQ(existing, 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(readFile(dir / "q.cub"), text);
    EXPECT_EQ(readFile(dir / "new.cub"), text);
    EXPECT_EQ(statusOf(dir / "q.cub").st_ino, inode);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"new.cub", "q.cub"}));
  }
}

TEST_F(OutputFiles, ANameNearTheLongestPathIsWritten) {
  // Folders of 200 characters down to a name of 4,090 bytes in all.
  fs::path folder = dir;
  while (folder.string().size() + 1 + 200 + 1 + 30 < 4090) {
    folder /= std::string(200, 'd');
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  }
  const std::string name = folder.string() + "/" + std::string(4090 - folder.string().size() - 1, 'q');
  ASSERT_EQ(name.size(), 4090u);
  ASSERT_LT(name.size(), static_cast<std::size_t>(PATH_MAX));
  for (const char* what : {"a new name", "an existing file"}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(writeCubeSetFile(name.c_str(), m.s), 0);
    EXPECT_EQ(readFile(name), text);
    EXPECT_EQ(namesIn(folder).size(), 1u);
  }
}

}  // namespace
