#include "cubes/indexpair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cubes/channels.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/indexpair_model.h"

namespace tessel::homology {
namespace {

using indexpairmodel::Point;

// The fake maps: a cube's image is a box of whole cubes, given by its
// lowest and highest cube; the box handed to the lazy map lies a quarter
// unit inside, so rounding gives exactly those cubes.
struct CubeBox {
  Point low, high;
};
using FakeRule = std::function<CubeBox(const Point&)>;
FakeRule rule;

int fakeBox(const std::int16_t* c, double* left, double* right) {
  const CubeBox b = rule(Point{c[0], c[1]});
  for (std::size_t i = 0; i < b.low.size(); ++i) {
    left[i] = b.low[i] + 0.25;
    right[i] = b.high[i] + 0.75;
  }
  return 0;
}

// The same images as lists, first coordinate fastest.
std::vector<Point> listedImage(const Point& x) {
  const CubeBox b = rule(x);
  std::vector<Point> cubes;
  Point p = b.low;
  for (;;) {
    cubes.push_back(p);
    std::size_t k = 0;
    for (; k < p.size() && ++p[k] > b.high[k]; ++k) p[k] = b.low[k];
    if (k == p.size()) return cubes;
  }
}

// A fake map in one dimension needs its own trampoline: the box function
// does not know the dimension.
int fakeBox1(const std::int16_t* c, double* left, double* right) {
  const CubeBox b = rule(Point{c[0]});
  left[0] = b.low[0] + 0.25;
  right[0] = b.high[0] + 0.75;
  return 0;
}

CubeBox to(const Point& p) { return {p, p}; }

class IndexPair : public ::testing::Test {
 protected:
  capturedChannel msgCapture{msgOut}, conCapture{conOut};
  std::ostringstream& msg = msgCapture.text;
  std::ostringstream& con = conCapture.text;
};

TEST_F(IndexPair, GrowthOnHandMadeMaps) {
  const Point x{3, 4}, y{7, -2};
  struct Case {
    const char* name;
    std::vector<Point> S;
    FakeRule f;
    std::vector<Point> q1, q2, domain;
    int visits;
  };
  const Case cases[] = {
      {"empty S", {}, [](const Point& p) { return to(p); }, {}, {}, {}, 0},
      {"fixed cube", {x}, [](const Point& p) { return to(p); }, {x}, {}, {x}, 0},
      // y joins Q2, is visited once, moves into Q1 and leaves Q2.
      {"two-cycle",
       {x},
       [=](const Point& p) { return to(p == x ? y : x); },
       {x, y},
       {},
       {x, y},
       1},
      // y leaves for z, which never comes back: y stays in Q2.
      {"exit",
       {x},
       [=](const Point& p) { return to(p == x ? y : Point{20, 20}); },
       {x},
       {y},
       {x, y},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msg.str("");
    rule = c.f;
    lazyCubeMap F(fakeBox);
    const numberedSet<cube> S = setOf(c.S);
    numberedSet<cube> Q1 = setOf({{9, 9}});  // replaced
    numberedSet<cube> Q2;
    EXPECT_EQ(indexPairByGrowth(F, S, Q1, Q2), 0);
    EXPECT_EQ(pointsOf(Q1), c.q1);
    EXPECT_EQ(pointsOf(Q2), c.q2);
    EXPECT_EQ(pointsOf(F.domain), c.domain);
    EXPECT_EQ(pointsOf(S), c.S);
    EXPECT_EQ(msg.str().substr(msg.str().rfind("... ") + 4),
              std::to_string(c.visits) + " analyzed.\n");
  }
  EXPECT_EQ(con.str(), "");
}

TEST_F(IndexPair, GrowthOnEmptySetPrintsItsFourMessages) {
  rule = [](const Point& p) { return to(p); };
  lazyCubeMap F(fakeBox);
  numberedSet<cube> S, Q1, Q2;
  indexPairByGrowth(F, S, Q1, Q2);
  EXPECT_EQ(msg.str(),
            "Computing the map on Q1 (0 cubes)... 0 cubes added to Q2.\n"
            "Increasing Q1 and Q2 until F(Q2) is disjoint from Q1... 0 analyzed.\n");
}

TEST_F(IndexPair, GrowthCountsProgressEvery373Visits) {
  // 0 -> {1..n}, each k -> {k}: one pass visits the n cubes of Q2.
  for (int n : {372, 746}) {
    con.str("");
    msg.str("");
    rule = [n](const Point& p) { return p[0] == 0 ? CubeBox{{1}, {n}} : to(p); };
    lazyCubeMap F(fakeBox1);
    numberedSet<cube> S = setOf({{0}}), Q1, Q2;
    indexPairByGrowth(F, S, Q1, Q2);
    EXPECT_EQ(Q2.count, n);
    EXPECT_EQ(con.str(), indexpairmodel::progressText(n));
    EXPECT_NE(msg.str().find("... " + std::to_string(n) + " analyzed.\n"), std::string::npos);
  }
  EXPECT_EQ(indexpairmodel::progressText(746),
            "         373\b\b\b\b\b\b\b\b\b\b\b\b         746\b\b\b\b\b\b\b\b\b\b\b\b");
}

TEST_F(IndexPair, IsolationOnHandMadeMaps) {
  const Point x{0, 0};
  // Empty S: everything is empty at once.
  {
    rule = [](const Point& p) { return to(p); };
    lazyCubeMap F(fakeBox);
    numberedSet<cube> S, Q1 = setOf({x}), Q2;
    EXPECT_EQ(indexPairByIsolation(F, S, Q1, Q2), 0);
    EXPECT_EQ(Q1.count + Q2.count + F.domain.count, 0);
    EXPECT_EQ(msg.str(),
              "Starting with 0 cubes in S_0, 0 cubes in N.\n"
              "S := Inv(N)... 0 cubes; o(S) has 0 cubes.\n");
    EXPECT_EQ(con.str(), "(computing)\b\b\b\b\b\b\b\b\b\b\b");
  }
  // No cycle in N: every cube is thrown far away.
  {
    msg.str("");
    rule = [](const Point& p) { return to({p[0] + 10, p[1]}); };
    lazyCubeMap F(fakeBox);
    numberedSet<cube> S = setOf({x}), Q1, Q2;
    indexPairByIsolation(F, S, Q1, Q2);
    EXPECT_EQ(Q1.count + Q2.count, 0);
    EXPECT_EQ(F.domain.count, 9);
    EXPECT_EQ(msg.str(),
              "Starting with 1 cubes in S_0, 9 cubes in N.\n"
              "S := Inv(N)... 0 cubes; o(S) has 0 cubes.\n");
  }
  // Everything goes to x, which is fixed: Inv(o(x)) = {x}, no exit cube.
  {
    msg.str("");
    rule = [=](const Point&) { return to(x); };
    lazyCubeMap F(fakeBox);
    numberedSet<cube> S = setOf({x}), Q1, Q2;
    indexPairByIsolation(F, S, Q1, Q2);
    EXPECT_EQ(pointsOf(Q1), std::vector<Point>{x});
    EXPECT_EQ(Q2.count, 0);
    EXPECT_EQ(msg.str(),
              "Starting with 1 cubes in S_0, 9 cubes in N.\n"
              "S := Inv(N)... 1 cubes; o(S) has 9 cubes.\n");
  }
}

TEST_F(IndexPair, CollectExitCubesFollowsExitsThroughQ2) {
  const Point a{0, 0}, b{1, 0}, c{2, 0}, d{3, 0};
  // a -> {b, (1,1)}, b -> {b, c}, c -> {d}; N = {a, b, c}, S = {a}: (1,1)
  // and d lie outside N.
  rule = [=](const Point& p) {
    if (p == a) return CubeBox{b, {1, 1}};
    if (p == b) return CubeBox{b, c};
    return to(d);
  };
  lazyCubeMap F(fakeBox);
  const numberedSet<cube> N = setOf({a, b, c}), S = setOf({a});
  numberedSet<cube> Q2;
  collectExitCubes(N, S, F, Q2);
  EXPECT_EQ(pointsOf(Q2), (std::vector<Point>{b, c}));
  EXPECT_EQ(pointsOf(F.domain), (std::vector<Point>{a, b, c}));
}

// A pseudo-random map on the 10 x 10 cubes at the origin: every cube goes
// to a box of 1 or 2 cubes per side there.
FakeRule randomRule(unsigned seed) {
  return [seed](const Point& p) {
    std::uint32_t h = seed * 2654435761u ^ static_cast<std::uint32_t>(p[0] * 40503 + p[1] * 9973);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const Point low{static_cast<int>(h % 10), static_cast<int>((h / 10) % 10)};
    return CubeBox{low, {low[0] + static_cast<int>((h >> 20) & 1), low[1] + static_cast<int>((h >> 21) & 1)}};
  };
}

TEST_F(IndexPair, BothAlgorithmsAgreeWithAModelOnRandomMaps) {
  // How many runs took more than one pass or round and found exit cubes:
  // the maps must exercise those paths.
  int passes = 0, rounds = 0, exits = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    rule = randomRule(seed);
    std::vector<Point> start;
    for (unsigned k = 0; k < 1 + seed % 5; ++k)
      start.push_back({static_cast<int>((seed * 7 + k * 3) % 10), static_cast<int>((seed + k * 5) % 10)});
    indexpairmodel::OrderedSet S0;
    for (const Point& p : start) S0.include(p);

    {
      msg.str("");
      con.str("");
      indexpairmodel::LazyMap model{listedImage, {}, {}};
      const indexpairmodel::GrowthRun r = indexpairmodel::growth(model, S0);
      lazyCubeMap F(fakeBox);
      numberedSet<cube> S = setOf(start), Q1, Q2;
      indexPairByGrowth(F, S, Q1, Q2);
      EXPECT_EQ(pointsOf(Q1), r.q1.items);
      EXPECT_EQ(pointsOf(Q2), r.q2.items);
      EXPECT_EQ(pointsOf(F.domain), model.domain.items);
      for (int i = 0; i < F.domain.count; ++i)
        EXPECT_EQ(pointsOf(F.imageOfNumber(i)), model.images[i]);
      EXPECT_EQ(msg.str(), indexpairmodel::growthMessages(S0.size(), r, false));
      EXPECT_EQ(con.str(), indexpairmodel::progressText(r.visits));
      passes += r.visits > static_cast<long>(r.firstAdded);
    }
    {
      msg.str("");
      con.str("");
      indexpairmodel::LazyMap model{listedImage, {}, {}};
      const indexpairmodel::IsolationRun r = indexpairmodel::isolation(model, S0);
      lazyCubeMap F(fakeBox);
      numberedSet<cube> S = setOf(start), Q1, Q2;
      indexPairByIsolation(F, S, Q1, Q2);
      EXPECT_EQ(pointsOf(Q1), r.q1.items);
      EXPECT_EQ(pointsOf(Q2), r.q2.items);
      EXPECT_EQ(pointsOf(F.domain), model.domain.items);
      std::string console;
      for (std::size_t k = 0; k < r.rounds.size(); ++k) console += indexpairmodel::computingText();
      EXPECT_EQ(msg.str(), indexpairmodel::isolationMessages(S0.size(), r, false));
      EXPECT_EQ(con.str(), console);
      rounds += r.rounds.size() > 1;
      exits += r.q2.size() > 0;
    }
  }
  EXPECT_GT(passes, 5);
  EXPECT_GT(rounds, 5);
  EXPECT_GT(exits, 5);
}

TEST(ClosedNeighbourhood, AddsTheCubesAroundEachCubeFirstCoordinateFastest) {
  const numberedSet<cube> S = setOf({{0, 0}, {1, 0}});
  numberedSet<cube> result = setOf({{5, 5}});  // kept: not emptied first
  EXPECT_EQ(closedNeighbourhood(S, result), 0);
  EXPECT_EQ(pointsOf(result), (std::vector<Point>{{5, 5},
                                                  {-1, -1}, {0, -1}, {1, -1},
                                                  {-1, 0}, {0, 0}, {1, 0},
                                                  {-1, 1}, {0, 1}, {1, 1},
                                                  {2, -1}, {2, 0}, {2, 1}}));
  for (int d : {1, 3, 5}) {
    numberedSet<cube> one, around;
    one.include(cubeAt(Point(d, 7)));
    closedNeighbourhood(one, around);
    EXPECT_EQ(around.count, static_cast<int>(std::pow(3, d))) << d;
    EXPECT_EQ(pointsOf(around).front(), Point(d, 6));
    EXPECT_EQ(pointsOf(around).back(), Point(d, 8));
  }
  numberedSet<cube> none;
  closedNeighbourhood(numberedSet<cube>(), none);
  EXPECT_EQ(none.count, 0);
}

TEST(ClosedNeighbourhood, RefusesNeighboursBeyondThe16BitGrid) {
  const char* const error = "A neighbour of a cube lies outside the range of 16-bit coordinates.";
  for (const Point& p : {Point{32767, 0}, Point{0, -32768}, Point{-32768, 32767}}) {
    numberedSet<cube> result;
    try {
      closedNeighbourhood(setOf({p}), result);
      ADD_FAILURE() << p[0] << "," << p[1];
    } catch (const char* text) {
      EXPECT_STREQ(text, error);
    }
    EXPECT_EQ(result.count, 0);
  }
  // The last cubes whose neighbours still fit.
  numberedSet<cube> result;
  closedNeighbourhood(setOf({{32766, -32767}}), result);
  EXPECT_EQ(pointsOf(result).front(), (Point{32765, -32768}));
  EXPECT_EQ(pointsOf(result).back(), (Point{32767, -32766}));
}

}  // namespace
}  // namespace tessel::homology
