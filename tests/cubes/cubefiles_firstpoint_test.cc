// Runs in a process of its own: before any point is registered no
// dimension has points, so a point number has nothing to refer to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cubes/cubefiles.h"
#include "cubes/pointregistry.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

std::string errorOf(const char* text, numberedSet<cube>& s) {
  std::istringstream in(text);
  return thrownText([&] { readCubeSet(in, s); });
}

TEST(PointNumberForm, NeedsARegisteredPoint) {
  numberedSet<cube> s;
  EXPECT_EQ(errorOf("5\n", s), "Cube no. out of range while reading.");
  EXPECT_EQ(errorOf("#1", s), "Cube no. out of range while reading.");
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(errorOf("(7,7,7) #1", s), "");
  EXPECT_EQ(errorOf("#2", s), "Cube no. out of range while reading.");
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s[0].dimension(), 3);
}

}  // namespace
}  // namespace tessel::homology
