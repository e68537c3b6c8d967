#include "graphics/kernel/hset_drawing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording_primitives.h"

namespace {

namespace rf = rigo::fenra;
using rigo::Interval;
using rigo::covrel::hSet3D;
using kernel_test::KernelTest;
using lines = std::vector<std::string>;

// Every call of the scene as a line of text.
class RecordingScene : public rf::scene3d {
 public:
  lines calls;
  void move_to(double x, double y, double z) override { add("move", {x, y, z}); }
  void line_to(double x, double y, double z, int colour) override { add("line_to", {x, y, z}, colour); }
  void line(double x1, double y1, double z1, double x2, double y2, double z2, int colour) override {
    add("line", {x1, y1, z1, x2, y2, z2}, colour);
  }
  void box(double xlo, double ylo, double zlo, double xhi, double yhi, double zhi, int colour) override {
    add("box", {xlo, ylo, zlo, xhi, yhi, zhi}, colour);
  }

 private:
  void add(const char* what, std::initializer_list<double> values, int colour = 0) {
    std::ostringstream s;
    s << what;
    for (double v : values) s << ' ' << v;
    if (std::string(what) != "move") s << " c" << colour;
    calls.push_back(s.str());
  }
};

hSet3D::IVector ibox(double a0, double b0, double a1, double b1, double a2, double b2) {
  return hSet3D::IVector(Interval(a0, b0), Interval(a1, b1), Interval(a2, b2));
}

using V = hSet3D::DVector;
const hSet3D unit(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1));

// Centre (1, 2, 3), u = (1, 0, 0), s1 = (0, 2, 0), s2 = (0, 0, 0.5): the
// corners, signs of u, s1, s2 in the set's order, are exact in doubles.
TEST(HSetScene, TwelveEdgesInOrderThenTheBox) {
  const hSet3D set(V(1, 2, 3), V(1, 0, 0), V(0, 2, 0), V(0, 0, 0.5));
  const char* corner[8] = {"2 4 3.5", "2 4 2.5", "2 0 2.5", "2 0 3.5", "0 4 3.5", "0 4 2.5", "0 0 2.5", "0 0 3.5"};
  auto to = [&](int k) { return std::string("line_to ") + corner[k] + " c-1"; };
  auto edge = [&](int k) { return std::string("line ") + corner[k] + " " + corner[k + 4] + " c-1"; };
  const lines edges = {std::string("move ") + corner[0], to(1), to(2), to(3), to(0),
                       std::string("move ") + corner[4], to(5), to(6), to(7), to(4),
                       edge(0), edge(1), edge(2), edge(3)};
  RecordingScene scene;
  rf::drawHSet3D(set, scene);
  EXPECT_EQ(scene.calls, edges);

  RecordingScene withBox;
  rf::drawHSet3D(set, withBox, ibox(0.5, 1.5, -1, 2, 3, 3.25), 7);
  lines expected = edges;
  expected.push_back("box 0.5 -1 3 1.5 2 3.25 c7");
  EXPECT_EQ(withBox.calls, expected);

  RecordingScene twice;
  twice << set << unit;
  ASSERT_EQ(twice.calls.size(), 2 * edges.size());
  EXPECT_EQ(lines(twice.calls.begin(), twice.calls.begin() + 14), edges);
  EXPECT_EQ(twice.calls[14], "move 1 1 1");
}

// A frame over (0, 0)-(400, 400) with the world box (-2, -2)-(2, 2): world
// x goes to 100 (x + 2) and world y to 100 (2 - y), exactly.
class HSetProjection : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    frame.init(0, 0, 400, 400, 0, 1, 0, 0);
    rf::set_world_box(&frame, -2, -2, 2, 2);
    rf::set_foreground(4);
  }
  rf::Frame frame;
};

lines rectangle(int xa, int ya, int xb, int yb) {
  auto line = [](int x0, int y0, int x1, int y1) {
    return "line " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
           std::to_string(y1) + " c1";
  };
  return {line(xa, ya, xa, yb), line(xa, yb, xb, yb), line(xb, yb, xb, ya), line(xb, ya, xa, ya)};
}

// The unit h-set's square in the coordinates (0, 1) is the middle quarter
// of the frame; for i = j the square reaches from -2 to 2, the whole frame.
TEST_F(HSetProjection, TheSquareOfTheUnitSet) {
  rf::projectHSet3D(unit, frame, 0, 1);
  EXPECT_EQ(rec.calls, rectangle(300, 100, 100, 300));
  rec.calls.clear();
  rf::projectHSet3D(unit, frame, 1, 1);
  EXPECT_EQ(rec.calls, rectangle(400, 0, 0, 400));
  // In the frame's foreground; the current colour is put back.
  EXPECT_EQ(rf::current_foreground, 4);
  EXPECT_EQ(frame.pen_x, 400);
  EXPECT_EQ(frame.pen_y, 0);
}

TEST_F(HSetProjection, TheBoxInLocalCoordinatesIsFilledAndOutlined) {
  // [0, 0.5] x [0, 0.5] x [0, 0] in the unit set: from the frame's centre
  // an eighth of its width to the right and an eighth of its height up.
  rf::projectHSet3D(unit, frame, 0, 1, ibox(0, 0.5, 0, 0.5, 0, 0), 5);
  lines expected = rectangle(300, 100, 100, 300);
  expected.push_back("box 200 200 250 150 1 c5 b0");
  for (const std::string& l : rectangle(200, 200, 250, 150)) expected.push_back(l);
  EXPECT_EQ(rec.calls, expected);

  // A sheared set, centre (1, 1, 0), u = (1, 0, 0), s1 = (1, 1, 0),
  // s2 = (0, 0, 1): the box [1.5, 2] x [1.25, 1.5] x 0 has the local
  // coordinates [0, 0.75] x [0.25, 0.5] x 0.
  rec.calls.clear();
  const hSet3D sheared(V(1, 1, 0), V(1, 0, 0), V(1, 1, 0), V(0, 0, 1));
  rf::projectHSet3D(sheared, frame, 0, 1, ibox(1.5, 2, 1.25, 1.5, 0, 0), 5);
  expected = rectangle(300, 100, 100, 300);
  expected.push_back("box 200 175 275 150 1 c5 b0");
  for (const std::string& l : rectangle(200, 175, 275, 150)) expected.push_back(l);
  EXPECT_EQ(rec.calls, expected);
}

// Pixels in double. A frame over (24, 24)-(249, 249) with the world box
// (-4/3, -4/3)-(2, 2): the edges -1.2 across and 0.8 up fall exactly on
// the pixels 24 + 225 (2/15) / (10/3) = 33 and 24 + 225 (1 - (32/15) /
// (10/3)) = 105. In doubles the steps give 0.1333333333333333,
// 3.333333333333333, 0.039999999999999994, 8.999999999999998, then 33
// rounded to nearest; across 0.8, 0.36 (1 - 0.64) times 225 is 81, then
// 105. Extended precision lands just below each, on 32 and 104. The other
// corners lie half a pixel from a whole one: 181.5, 46.5, 91.5 and 226.5.
TEST_F(HSetProjection, PixelsAsDoublesPlaceThem) {
  frame.init(24, 24, 249, 249, 0, 1, 0, 0);
  rf::set_world_box(&frame, -4.0 / 3.0, -4.0 / 3.0, 2, 2);
  rf::projectHSet3D(unit, frame, 0, 1, ibox(-1.2, 1, -1, 0.8, 0, 0), 5);
  lines expected = rectangle(181, 91, 46, 226);
  expected.push_back("box 33 226 181 105 1 c5 b0");
  for (const std::string& l : rectangle(33, 226, 181, 105)) expected.push_back(l);
  EXPECT_EQ(rec.calls, expected);
}

TEST_F(HSetProjection, ACoordinateOutsideTheSetIsRefused) {
  for (const auto& [i, j] : {std::pair{0, 3}, {-1, 1}, {5, 5}}) {
    EXPECT_THROW(rf::projectHSet3D(unit, frame, i, j), std::invalid_argument) << i << "," << j;
    EXPECT_THROW(rf::projectHSet3D(unit, frame, i, j, ibox(0, 1, 0, 1, 0, 1), 2), std::invalid_argument);
  }
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
