/*
 * Checks cubicalCell from its packed codes to its printed text. Cells are built from two corner
 * arrays, and the expected codes are put together from findPoint on the same arrays. Printing
 * depends on the global cellOutputStyle, so the table of text forms goes through one helper that
 * sets it and puts it back to 0. The last test sends a cell through an output channel to a console
 * stream and a file.
 */
#include "cubes/cell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cubes/channels.h"
#include "cubes/multitable.h"
#include "cubes/pointregistry.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

std::string text(const cubicalCell& c, int style = 0) {
  cellOutputStyle = style;
  std::ostringstream out;
  out << c;
  cellOutputStyle = 0;
  return out.str();
}

TEST(CubicalCell, CodesAndDimension) {
  const std::int16_t a[] = {0, 0}, b[] = {1, 0}, c[] = {1, 1};
  const cubicalCell edge(a, b, 2);
  // The dimension sits from bit 26 upwards and the point number below it: 0x08000000 is 2 << 26
  // for the space, 0x04000000 is 1 << 26 for the cell.
  EXPECT_EQ(edge.first, 0x08000000u | static_cast<std::uint32_t>(findPoint(a, 2)));
  EXPECT_EQ(edge.second, 0x04000000u | static_cast<std::uint32_t>(findPoint(b, 2)));
  EXPECT_EQ(edge.spaceDimension(), 2);
  EXPECT_EQ(edge.cellDimension(), 1);
  EXPECT_EQ(cubicalCell(a, c, 2).cellDimension(), 2);
  EXPECT_EQ(cubicalCell(a, a, 2).cellDimension(), 0);
  EXPECT_EQ(cubicalCell(a, c, 2, 5).cellDimension(), 5);  // a given dimension is kept
  EXPECT_EQ(cubicalCell(a, b, 2), edge);
  EXPECT_FALSE(cubicalCell(a, c, 2) == edge);
  multitable<cubicalCell> t(32);
  // Writing entry 1 leaves its neighbour 0 unset, which must then equal a default cell with both
  // codes zero.
  t[1] = edge;
  EXPECT_EQ(t.elementAt(0), cubicalCell());
  EXPECT_EQ(cubicalCell().first, 0u);
  EXPECT_EQ(cubicalCell().second, 0u);
}

TEST(CubicalCell, Messages) {
  const std::int16_t a[] = {0, 0}, b[] = {1, 0};
  EXPECT_EQ(thrownText([&] { cubicalCell(a, b, 0); }), "Non-positive dimension of the space.");
  EXPECT_EQ(thrownText([&] { cubicalCell(a, b, 26); }), "Too high dimension of a cell.");
  EXPECT_EQ(thrownText([&] { cubicalCell(nullptr, b, 2); }), "Negative number of the left vertex.");
  EXPECT_EQ(thrownText([&] { cubicalCell(a, nullptr, 2); }), "Negative number of the right vertex.");
}

TEST(CubicalCell, TextForms) {
  // Style 1 writes one interval per coordinate: p and q differ in the first and agree on 5 in the
  // second, giving (0,1)x(5).
  const std::int16_t a[] = {0, 0}, b[] = {1, 0}, c[] = {1, 1}, p[] = {0, 5}, q[] = {1, 5};
  const std::int16_t l3[] = {-3, 7, 12}, r3[] = {-2, 7, 13};
  const struct {
    cubicalCell cell;
    int style;
    const char* text;
  } cases[] = {
      {cubicalCell(a, b, 2), 0, "[(0,0)(1,0)]"},
      {cubicalCell(a, c, 2), 0, "[(0,0)(1,1)]"},
      {cubicalCell(a, c, 2), 2, "[(0,0) (1,1)]"},
      {cubicalCell(p, q, 2), 1, "(0,1)x(5)"},
      {cubicalCell(l3, r3, 3), 0, "[(-3,7,12)(-2,7,13)]"},
      {cubicalCell(l3, r3, 3), 1, "(-3,-2)x(7)x(12,13)"},
      {cubicalCell(), 0, "[()()]"},
      {cubicalCell(), 2, "[() ()]"},
      {cubicalCell(), 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.cell, c.style), c.text) << c.text;
}

TEST(CubicalCell, WrittenOnEveryTargetOfAChannel) {
  const std::int16_t a[] = {0, 0}, c[] = {1, 1};
  const cubicalCell cell(a, c, 2);
  const std::string name = ::testing::TempDir() + "cell_channel.txt";
  std::ostringstream console;
  {
    outChannel ch(true, false, true);
    ch.console = &console;
    ch.openFile(name.c_str());
    ch << cell << '\n';
    // Flushed after each output: the file holds it while still open.
    std::ifstream in(name);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[(0,0)(1,1)]");
    // openFile had turned logging on, so hiding the console leaves the file as the only target,
    // and it ends up with one cell more.
    ch.show = false;
    ch << cell;
  }
  EXPECT_EQ(console.str(), "[(0,0)(1,1)]\n");
  std::ifstream in(name);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "[(0,0)(1,1)]\n[(0,0)(1,1)]");
  std::remove(name.c_str());
}

}  // namespace
}  // namespace tessel::homology
