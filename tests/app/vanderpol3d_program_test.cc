// Runs the built program with the flow maps in R^3 and checks every image
// it computed against a reference integration of the flow: the cubes of
// each image must cover the true image and come within 0.1 grid units of
// its hull before the outward rounding to whole cubes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_folder.h"
#include "tests/dynsys/vanderpol_reference.h"

namespace {

namespace fs = std::filesystem;
using Cube = std::array<int, 3>;
using programrun::readFile;

// The program beside this test in the build tree, unless named.
fs::path program() {
  // run() changes directory before it starts the program, so the path must be absolute to mean the
  // same there as in SetUp(). Reading /proc/self/exe gives that for the default.
  if (const char* p = std::getenv("VELDRA_PROGRAM")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path() / "../../app/veldra";
}

struct Outcome {
  int status;
  std::string out;
};

class FlowMapProgram : public programrun::FolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(program())) << program() << " is not built";
    FolderTest::SetUp();
  }

  Outcome run(const std::string& mapSwitch, const std::vector<Cube>& S) const {
    std::ofstream s(dir / "s.cub");
    for (const Cube& c : S) s << '(' << c[0] << ',' << c[1] << ',' << c[2] << ")\n";
    // The cubes must be on disk before the program starts; an open stream could still hold them in
    // its buffer.
    s.close();
    // mapSwitch stands unquoted so that a text such as "-M -R3" reaches the program as two
    // arguments. Standard error joins standard output in out.txt, so Outcome::out also holds error
    // messages.
    const std::string command =
        "cd '" + dir.string() + "' && '" + program().string() + "' " + mapSwitch + " s.cub q1 q2 f >out.txt 2>&1";
    const int raw = std::system(command.c_str());
    return {programrun::exitStatus(raw), readFile(dir / "out.txt")};
  }
};

struct MapLine {
  Cube domain;
  std::vector<Cube> image;
};

// "(a,b,c) -> {(x,y,z) (x,y,z) ...}" per line.
std::vector<MapLine> readMap(const std::string& text) {
  std::vector<MapLine> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    MapLine m;
    int used = 0;
    // %n is not counted in the result, so three numbers give 3 even when the text after them
    // differs. For "(1,2,3) x" used stays 0, the scan restarts at the line's beginning, and the
    // brace check below reports the line.
    if (std::sscanf(line.c_str(), "(%d,%d,%d) -> {%n", &m.domain[0], &m.domain[1], &m.domain[2], &used) != 3) {
      ADD_FAILURE() << line;
      continue;
    }
    const char* p = line.c_str() + used;
    Cube c;
    int n = 0;
    while (std::sscanf(p, " (%d,%d,%d)%n", &c[0], &c[1], &c[2], &n) == 3) {
      m.image.push_back(c);
      p += n;
    }
    // Scanning stops at the first text that is not a cube, so anything but the closing brace here
    // means a malformed or cut line.
    EXPECT_STREQ(p, "}") << line;
    lines.push_back(m);
  }
  return lines;
}

// Every image is a full block of cubes L..R-1 with L < hull.lo and
// R > hull.hi, from a box within 0.1 of the hull.
void checkImages(const std::vector<MapLine>& map, bool reversed) {
  for (const MapLine& m : map) {
    SCOPED_TRACE(::testing::Message() << "cube (" << m.domain[0] << "," << m.domain[1] << "," << m.domain[2] << ")");
    ASSERT_FALSE(m.image.empty());
    Cube lo = m.image.front(), hi = m.image.front();
    for (const Cube& c : m.image) {
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], c[i]);
        hi[i] = std::max(hi[i], c[i]);
      }
    }
    // The bounding box has as many cells as the list has cubes when nothing is missing inside it.
    // With lo (0,0,0) and hi (1,2,0) that is 2 * 3 * 1 = 6.
    EXPECT_EQ(m.image.size(),
              std::size_t(hi[0] - lo[0] + 1) * std::size_t(hi[1] - lo[1] + 1) * std::size_t(hi[2] - lo[2] + 1));
    const std::int16_t corner[3] = {std::int16_t(m.domain[0]), std::int16_t(m.domain[1]),
                                    std::int16_t(m.domain[2])};
    const vdpref::Hull hull = vdpref::cubeImageHull(corner, reversed, reversed ? 35 : 71, 64);
    for (int i = 0; i < 3; ++i) {
      const long double L = lo[i], R = hi[i] + 1;
      EXPECT_LT(L, hull.lo[i]) << i;
      EXPECT_GT(R, hull.hi[i]) << i;
      // ceil(x) - 1 is the largest integer strictly below x. For hull.lo = 2.5 the bound is
      // ceil(2.4) - 1 = 2, so L must be 2; for 2.05 it is ceil(1.95) - 1 = 1, so L may be 1 or 2.
      // The upper side mirrors this with floor(x) + 1.
      EXPECT_GE(L, std::ceil(hull.lo[i] - 0.1L) - 1) << i;
      EXPECT_LE(R, std::floor(hull.hi[i] + 0.1L) + 1) << i;
    }
  }
}

TEST_F(FlowMapProgram, ForwardImagesCoverTheFlowTightly) {
  const Outcome r = run("-V3", {{0, 0, 0}, {10, -20, 5}, {60, 40, -30}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Using Vellmar's algorithm for Vanderpol 3D.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Total time used:"), std::string::npos) << r.out;
  const std::vector<MapLine> map = readMap(readFile(dir / "f"));
  EXPECT_GE(map.size(), 3u);
  checkImages(map, false);
}

TEST_F(FlowMapProgram, ReversedImagesCoverTheFlowTightly) {
  const Outcome r = run("-M -R3", {{0, 0, 0}, {-1, -1, -1}, {12, -7, 3}, {30, -30, -64}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Using Dastrel's index pair definition for Reversed Vanderpol 3D.\n"), std::string::npos)
      << r.out;
  const std::vector<MapLine> map = readMap(readFile(dir / "f"));
  EXPECT_GE(map.size(), 4u);
  checkImages(map, true);
}

TEST_F(FlowMapProgram, BlowUpInReversedTimeEndsTheRun) {
  const Outcome r = run("-R3", {{64, 0, 0}});
  EXPECT_EQ(r.status, 255);
  // The set printed between head and tail is not compared. Searching for tail from at makes sure
  // that it follows head.
  const std::string head =
      "Computing the map on Q1 (1 cubes)... EXCEPTION: Taylor error: cannot find enclosure guaranteeing bounds\n"
      "the set: {";
  const std::size_t at = r.out.find(head);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string tail = "}\ntime step: [0.0078125,0.0078125]\n\nAborted after: ";
  EXPECT_NE(r.out.find(tail, at), std::string::npos) << r.out;
  // An aborted run must leave none of its output files behind.
  for (const char* f : {"q1", "q2", "f"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
}

}  // namespace
