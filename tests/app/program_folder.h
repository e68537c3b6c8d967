// What the end-to-end tests need to run the built program from the shell:
// a fresh folder for each test, removed after it, whole-file reads, and a
// run with the console's two streams captured.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace programrun {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source folder, for the bundled example: where the tests' environment
// says, else two folders above the folder of the built program.
inline std::filesystem::path sourceDir(const std::filesystem::path& program) {
  const char* s = std::getenv("VELDRA_SOURCE_DIR");
  return s ? std::filesystem::path(s) : program.parent_path() / "../..";
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The exit status of a shell command run by std::system; -1000 when it
// did not exit normally.
inline int exitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000; }

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the program in the folder with the arguments quoted, after the
// environment text (an "env ..." prefix, or empty); what it wrote on its
// standard output and error comes back with its exit status.
inline Outcome runInFolder(const std::filesystem::path& dir, const std::string& environment,
                           const std::string& program, const std::vector<std::string>& args) {
  std::string command = "cd '" + dir.string() + "' && " + environment + " '" + program + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  Outcome r{exitStatus(raw), readFile(dir / "out.txt"), readFile(dir / "err.txt")};
  std::filesystem::remove(dir / "out.txt");
  std::filesystem::remove(dir / "err.txt");
  return r;
}

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldra-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

}  // namespace programrun
