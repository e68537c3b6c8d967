// A scratch folder for whole runs of the driver: the S file written from
// the given text, and the names of the Q1, Q2 and F files beside it. The
// folder goes with the object.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace benchrun {

struct RunFiles {
  std::filesystem::path dir;
  std::string s, q1, q2, f;

  explicit RunFiles(const std::string& sText) {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldra-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    s = (dir / "s.cub").string();
    q1 = (dir / "q1.cub").string();
    q2 = (dir / "q2.cub").string();
    f = (dir / "f.map").string();
    std::ofstream(s) << sText;
  }
  ~RunFiles() { std::filesystem::remove_all(dir); }
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
};

}  // namespace benchrun
