// The driver's file helpers on files longer than a file buffer: line
// numbers of errors wherever the buffer loads end, cubes split between two
// loads, and writes that fail, at once or part-way through.
#include "app/driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cubes/lazycubemap.h"
#include "tests/app/program_folder.h"
#include "tests/app/written_texts.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/file_size_limit.h"
#include "tests/cubes/thrown_text.h"

namespace {

namespace fs = std::filesystem;
using programrun::namesIn;
using tessel::homology::cube;
using tessel::homology::numberedSet;
using tessel::homology::pointsOf;
using writtentexts::cubeFileText;
using writtentexts::mapFileText;
using writtentexts::SetAndMap;
using tessel::homology::thrownText;

class DriverFiles : public programrun::FolderTest {
 protected:
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return path(name);
  }
};

// Offsets around the ends of the first loads of a file buffer (whatever
// its size, a power of two from 4096 to 65536 is among them).
std::vector<std::size_t> bufferEnds() {
  std::vector<std::size_t> ends;
  for (std::size_t load = 4096; load <= 65536; load *= 2)
    for (std::size_t k = load - 3; k <= load + 2; ++k) ends.push_back(k);
  return ends;
}

// lines cubes "(7,7)", then a comment line that pads the text to the given
// length; every line ends in eol.
std::string paddedLines(int lines, std::size_t length, const std::string& eol) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "(7,7)" + eol;
  text += ";" + std::string(length - text.size() - 1 - eol.size(), 'c') + eol;
  return text;
}

TEST_F(DriverFiles, ErrorLinesWhereverTheBufferLoadsEnd) {
  for (const std::string eol : {"\n", "\r\n"}) {
    for (std::size_t end : bufferEnds()) {
      SCOPED_TRACE(std::to_string(end) + (eol.size() == 2 ? " CRLF" : " LF"));
      // The wrong character at offset end, on line 102.
      const std::string bad = write("bad.cub", paddedLines(100, end - 3, eol) + "(1,x)" + eol + "(2,2)" + eol);
      numberedSet<cube> s;
      EXPECT_EQ(thrownText([&] { readCubeSetFile(bad.c_str(), s); }),
                "Unable to read a cube: Dimension too high. File '" + bad + "', line 102.");
      EXPECT_EQ(s.count, 1);
      // A file that ends inside a number, without a line feed.
      const std::string cut = write("cut.cub", paddedLines(100, end - 3, eol) + "(1,2");
      EXPECT_EQ(thrownText([&] { readCubeSetFile(cut.c_str(), s); }),
                "Unable to read a cube: Dimension too high. File '" + cut + "', line 102.");
      // A cube split between two loads reads whole.
      const std::string split = write("split.cub", paddedLines(100, end - 6, eol) + "(12345,-23456)" + eol);
      numberedSet<cube> t;
      EXPECT_EQ(readCubeSetFile(split.c_str(), t), 0);
      EXPECT_EQ(pointsOf(t), (std::vector<std::vector<int>>{{7, 7}, {12345, -23456}}));
    }
  }
}

TEST_F(DriverFiles, TheLineOfAnErrorFarIntoALongFile) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "(" + std::to_string(i % 200) + "," + std::to_string(i / 200) + ")\n";
  const std::string name = write("long.cub", text + "1 2 3 ; no comment on a line\n");
  numberedSet<cube> s;
  EXPECT_EQ(thrownText([&] { readCubeSetFile(name.c_str(), s); }),
            "Unable to read a cube: Dim too high. File '" + name + "', line 40001.");
  EXPECT_EQ(s.count, 40000);
}

TEST_F(DriverFiles, WritesThatFailAreReported) {
  const SetAndMap m(20000);
  const numberedSet<cube>& s = m.s;
  const tessel::homology::lazyCubeMap& F = m.F;
  for (const char* name : {"/dev/full", "missing/folder"}) {
    const std::string where = name[0] == '/' ? std::string(name) : path(name);
    EXPECT_EQ(writeCubeSetFile(where.c_str(), s), 1) << name;
    EXPECT_EQ(writeMapFile(where.c_str(), F), 1) << name;
  }
  EXPECT_EQ(writeCubeSetFile("", s), -1);
  EXPECT_EQ(writeMapFile(nullptr, F), -1);

  // The same files where they can be written.
  ASSERT_EQ(writeCubeSetFile(path("q.cub").c_str(), s), 0);
  ASSERT_EQ(writeMapFile(path("f.map").c_str(), F), 0);
  EXPECT_TRUE(programrun::readFile(dir / "q.cub") == cubeFileText(s));
  EXPECT_TRUE(programrun::readFile(dir / "f.map") == mapFileText(F));
  numberedSet<cube> back;
  ASSERT_EQ(readCubeSetFile(path("q.cub").c_str(), back), 0);
  EXPECT_EQ(pointsOf(back), pointsOf(s));
}

TEST_F(DriverFiles, AWriteThatFailsPartWayLeavesTheEarlierFileAsItWas) {
  const SetAndMap m(2000);  // files of about 16 and 50 KB
  // q.cub a file, f.map a link to a file in another folder.
  fs::create_directory(dir / "real");
  write("q.cub", "old q\n");
  write("real/f.map", "old f\n");
  fs::create_symlink("real/f.map", dir / "f.map");
  fs::permissions(dir / "q.cub", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    filetest::fileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok);
    EXPECT_EQ(writeCubeSetFile(path("q.cub").c_str(), m.s), 1);
    EXPECT_EQ(writeMapFile(path("f.map").c_str(), m.F), 1);
  }
  EXPECT_EQ(programrun::readFile(dir / "q.cub"), "old q\n");
  EXPECT_EQ(programrun::readFile(dir / "real/f.map"), "old f\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"f.map", "q.cub", "real"}));
  EXPECT_EQ(namesIn(dir / "real"), std::vector<std::string>{"f.map"});

  // Written whole: the link stays a link, its target takes the text, and
  // the replaced file keeps its permissions.
  ASSERT_EQ(writeCubeSetFile(path("q.cub").c_str(), m.s), 0);
  ASSERT_EQ(writeMapFile(path("f.map").c_str(), m.F), 0);
  EXPECT_TRUE(programrun::readFile(dir / "q.cub") == cubeFileText(m.s));
  EXPECT_TRUE(programrun::readFile(dir / "real/f.map") == mapFileText(m.F));
  EXPECT_TRUE(fs::is_symlink(dir / "f.map"));
  EXPECT_EQ(fs::status(dir / "q.cub").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(namesIn(dir / "real"), std::vector<std::string>{"f.map"});
}

TEST_F(DriverFiles, APipeIsWrittenInPlace) {
  const SetAndMap m(3);
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  // Opened for reading first, without waiting for a writer; the text fits
  // in the pipe, so the write does not wait for the reader.
  const int in = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(in, 0);
  EXPECT_EQ(writeCubeSetFile(path("pipe").c_str(), m.s), 0);
  char text[4096];
  const ssize_t n = read(in, text, sizeof text);
  close(in);
  EXPECT_EQ(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0), cubeFileText(m.s));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

}  // namespace
