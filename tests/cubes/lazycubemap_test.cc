/*
 * Checks how a real box is rounded out to 16-bit grid coordinates, how the lazy map turns such a
 * box into a set of cubes, and how setMap stores and copies its images. In the lazy map tests,
 * imageOf hands the cube's corner to fakeBox::function, gets the box ends back, widens them and
 * lists the cubes between them. The box is held in static members of fakeBox, which outlive a
 * test, so each of these tests calls fakeBox::set before its first imageOf. Results come back as
 * references into the map, and several checks compare addresses to show that nothing was
 * recomputed or moved.
 */
#include "cubes/lazycubemap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "cubes/cell.h"
#include "cubes/pointregistry.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

const char* const conversionError = "Conversion error: double to coord - out of range.";
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(WidenToGrid, EndsMoveStrictlyOutward) {
  struct row {
    double a, b;
    int L, R;
  };
  // L is the largest integer strictly below a and R the smallest strictly above b. So a = 2.5
  // gives 2, but a = 3.0 also gives 2, because 3 itself is not strictly below.
  const row rows[] = {
      {2.5, 3.5, 2, 4},
      {-0.5, 0.5, -1, 1},
      {3.0, 3.0, 2, 4},    // ends on grid lines move one more unit out
      {12.0, 12.0, 11, 13},
      {-1.0, -1.0, -2, 0},
      {0.0, 0.0, -1, 1},
      {-0.0, -0.0, -1, 1},
      {-2.5, -1.5, -3, -1},
      {std::nextafter(3.0, 4.0), std::nextafter(4.0, 3.0), 3, 4},  // just inside: no extra unit
      {std::nextafter(3.0, 2.0), std::nextafter(4.0, 5.0), 2, 5},
      {std::nextafter(-3.0, -2.0), std::nextafter(-2.0, -3.0), -3, -2},
      {1e-310, 1e-310, 0, 1},
      {-1e-310, -1e-310, -1, 0},
      {-32767.0, 32766.0, -32768, 32767},  // the 16-bit limits themselves
      {-32767.5, 32766.5, -32768, 32767},
  };
  for (const row& r : rows) {
    std::int16_t L = 0, R = 0;
    widenToGrid(r.a, r.b, L, R);
    EXPECT_EQ(L, r.L) << r.a;
    EXPECT_EQ(R, r.R) << r.b;
  }
}

TEST(WidenToGrid, RefusesEndsWithoutA16BitGridCoordinate) {
  // The limits themselves fail here because the ends move outward: -32768.0 would need -32769 and
  // 32767.0 would need 32768. The far values catch a range check made after narrowing: 65536.0
  // widens to 65537, which wraps to 1 in 16 bits and would look valid.
  const double bad[][2] = {
      {40000.0, 40001.0}, {-32768.0, 0.0},  {0.0, 32767.0},   {-32768.5, 0.0},
      {0.0, 32767.25},    {nan, 1.0},       {0.0, nan},       {-inf, 0.0},
      {0.0, inf},         {1e300, 1e300},   {-1e300, 0.0},    {3e9, 3e9},
      {-70000.0, 0.0},    {0.0, 65536.0},
  };
  for (const auto& e : bad) {
    std::int16_t L = 7, R = 7;
    EXPECT_EQ(thrownText([&] { widenToGrid(e[0], e[1], L, R); }), conversionError) << e[0] << " " << e[1];
  }
}

// A box function whose boxes the test sets, counting its calls.
struct fakeBox {
  // The length of left stands for the dimension, since the box function is not told it. It must
  // not exceed the number of coordinates of the cube asked for, or the corner would be read past
  // its end, and right must be just as long.
  static inline std::vector<double> left, right;
  static inline std::vector<std::int16_t> lastCorner;
  static inline int calls = 0;
  static inline bool fail = false;
  static int function(const std::int16_t* c, double* l, double* r) {
    ++calls;
    // Thrown after the call is counted but before any end is written.
    if (fail) throw "box function failed";
    lastCorner.assign(c, c + left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
      l[i] = left[i];
      r[i] = right[i];
    }
    // A nonzero result that is not a failure: the tests expect a full image in spite of it, and
    // only an exception reports an error.
    return 17;
  }
  // Also clears the counter and the failure flag, so a later check of calls counts from the latest
  // set, and fail has to be raised after it.
  static void set(std::vector<double> l, std::vector<double> r) {
    left = std::move(l);
    right = std::move(r);
    calls = 0;
    fail = false;
  }
};

TEST(LazyCubeMap, RoundsTheBoxOutwardAndComputesEachImageOnce) {
  lazyCubeMap F(fakeBox::function);
  fakeBox::set({2.5, -0.5}, {3.5, 0.5});
  const cube q = cubeAt({7, -9});
  const numberedSet<cube>& image = F.imageOf(q);
  EXPECT_EQ(fakeBox::lastCorner, (std::vector<std::int16_t>{7, -9}));
  ASSERT_EQ(image.count, 4);
  // The box widens to 2..4 and -1..1. Cubes are named by their lower corner, so the upper ends 4
  // and 1 are left out: 2 and 3 combine with -1 and 0, first coordinate fastest.
  const std::vector<std::vector<int>> expected = {{2, -1}, {3, -1}, {2, 0}, {3, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(coords(image[i]), expected[i]);

  // The same cube again: no new call, the same set, one domain cube.
  EXPECT_EQ(&F.imageOf(q), &image);
  EXPECT_EQ(fakeBox::calls, 1);
  EXPECT_EQ(F.domain.count, 1);
  EXPECT_EQ(F.domain[0], q);

  // A point on grid lines takes the four cubes that meet there.
  fakeBox::set({3.0, 0.0}, {3.0, 0.0});
  // Both ends of a coordinate are equal here, yet the widening still leaves two cubes: 3.0 gives
  // 2..4 and 0.0 gives -1..1.
  const numberedSet<cube>& corner = F.imageOf(cubeAt({1, 1}));
  ASSERT_EQ(corner.count, 4);
  EXPECT_EQ(coords(corner[0]), (std::vector<int>{2, -1}));
  EXPECT_EQ(coords(corner[3]), (std::vector<int>{3, 0}));
  EXPECT_EQ(F.domain.count, 2);
}

TEST(LazyCubeMap, PassesEveryCoordinateOfHigherDimensions) {
  lazyCubeMap F(fakeBox::function);
  fakeBox::set({12.0, 12.0, 12.0}, {12.0, 12.0, 12.0});
  // The extreme coordinates are legal in the argument, which is passed on without widening; only
  // the box ends must stay clear of the 16-bit limits.
  const numberedSet<cube>& image = F.imageOf(cubeAt({-32768, 0, 32767}));
  EXPECT_EQ(fakeBox::lastCorner, (std::vector<std::int16_t>{-32768, 0, 32767}));
  ASSERT_EQ(image.count, 8);  // L = 11, R = 13 in each coordinate
  for (int i = 0; i < image.count; ++i) {
    EXPECT_EQ(image[i].dimension(), 3);
    for (int v : coords(image[i])) EXPECT_TRUE(v == 11 || v == 12);
  }
}

TEST(LazyCubeMap, AFailureLeavesTheCubeOutOfTheDomain) {
  lazyCubeMap F(fakeBox::function);
  const cube q = cubeAt({5, 5});

  fakeBox::set({0.5, 0.5}, {0.5, 0.5});
  fakeBox::fail = true;
  EXPECT_EQ(thrownText([&] { F.imageOf(q); }), "box function failed");
  EXPECT_EQ(F.domain.count, 0);

  // Rounding failures in the second coordinate, after the first succeeded.
  const double badEnds[] = {40000.0, nan, inf, -40000.0};
  for (double e : badEnds) {
    fakeBox::set({0.5, e}, {0.5, e});
    // The same q is asked for each time. Had a failed attempt entered it in the domain, a later
    // call could be answered from storage and throw nothing.
    EXPECT_EQ(thrownText([&] { F.imageOf(q); }), conversionError) << e;
    EXPECT_EQ(F.domain.count, 0);
  }

  // A box function that writes nothing gives no image at all.
  fakeBox::set({}, {});
  // With nothing written by the box function, this error depends on the ends holding values that
  // cannot be converted before the call.
  EXPECT_EQ(thrownText([&] { F.imageOf(q); }), conversionError);
  EXPECT_EQ(F.domain.count, 0);

  // Once the box function works, the cube is computed and numbered 0,
  // with an image holding nothing from the failed attempts.
  fakeBox::set({0.5, 0.5}, {0.5, 0.5});
  const numberedSet<cube>& image = F.imageOf(q);
  EXPECT_EQ(fakeBox::calls, 1);
  ASSERT_EQ(image.count, 1);
  EXPECT_EQ(coords(image[0]), (std::vector<int>{0, 0}));
  EXPECT_EQ(F.domain.numberOf(q), 0);
}

TEST(LazyCubeMap, ImagesStayInPlaceWhileTheMapGrows) {
  lazyCubeMap F(fakeBox::function);
  // The first image gets two cubes, (0,0) and (1,0), while the later ones get one each, so a
  // mix-up would show in the count.
  fakeBox::set({0.5, 0.5}, {1.5, 0.5});
  const numberedSet<cube>& first = F.imageOf(cubeAt({0, 0}));
  for (std::int16_t i = 1; i < 3000; ++i) {
    fakeBox::set({i + 0.5, 0.5}, {i + 0.5, 0.5});
    const numberedSet<cube>& image = F.imageOf(cubeAt({i, 0}));
    ASSERT_EQ(image.count, 1);
    ASSERT_EQ(coords(image[0]), (std::vector<int>{i, 0}));
  }
  EXPECT_EQ(F.domain.count, 3000);
  // The reference taken before 2999 further cubes were added must still be the address of the
  // stored image.
  EXPECT_EQ(&F.imageOf(cubeAt({0, 0})), &first);
  ASSERT_EQ(first.count, 2);
  EXPECT_EQ(coords(first[1]), (std::vector<int>{1, 0}));
  // The last set, at i = 2999, zeroed the counter and was followed by one computation; looking up
  // (0,0) again added no call.
  EXPECT_EQ(fakeBox::calls, 1);
}

TEST(LazyCubeMap, RefusesACubeWithoutCoordinates) {
  lazyCubeMap F(fakeBox::function);
  fakeBox::set({0.5}, {0.5});
  cube unknown;
  unknown.code = (7u << 26) | 0x3fffffu;  // a point number never registered
  // The text is left open; it only matters that something is thrown.
  EXPECT_NE(thrownText([&] { F.imageOf(unknown); }), "");
  // The coordinates must be found before the box function runs, since it would otherwise get a
  // corner without meaning.
  EXPECT_EQ(fakeBox::calls, 0);
  EXPECT_EQ(F.domain.count, 0);
}

TEST(SetMap, ImageByNumberChecksTheDomain) {
  setMap<cube> m;
  m.domain.include(cubeAt({1, 2}));
  // images[i] belongs to the domain element numbered i. Filled by hand like this, the two members
  // are kept in step by the caller.
  m.images[0].include(cubeAt({3, 4}));
  EXPECT_EQ(m.imageOfNumber(0).count, 1);
  // One element has number 0, so 1 is the first number past the end.
  EXPECT_EQ(thrownText([&] { m.imageOfNumber(1); }), "Domain element number out of range.");
  EXPECT_EQ(thrownText([&] { m.imageOfNumber(-1); }), "Domain element number out of range.");
  // Copies are whole and independent.
  setMap<cube> copy = m;
  copy.images[0].include(cubeAt({5, 6}));
  EXPECT_EQ(m.imageOfNumber(0).count, 1);
  EXPECT_EQ(copy.imageOfNumber(0).count, 2);
  // Assignment replaces the content rather than merging it: the image goes from two cubes back to
  // one.
  copy = m;
  EXPECT_EQ(copy.imageOfNumber(0).count, 1);
}

TEST(SetMap, OfCellsIsCopiedAndAssignedWhole) {
  const std::int16_t a[2] = {0, 0}, b[2] = {1, 1}, c[2] = {1, 0};
  setMap<cubicalCell> m;
  // The 40 cells differ in their first coordinate, so they are numbered 0 to 39 in this order and
  // images[i] matches domain element i.
  for (int i = 0; i < 40; ++i) {
    const std::int16_t x[2] = {static_cast<std::int16_t>(i), 0}, y[2] = {static_cast<std::int16_t>(i + 1), 1};
    m.domain.include(cubicalCell(x, y, 2, -1));
    m.images[i].include(cubicalCell(a, b, 2, -1));
  }
  m.images[39].include(cubicalCell(a, c, 2, -1));
  setMap<cubicalCell> copy(m), assigned;
  assigned = m;
  // Emptying the source after both copies were made shows that they do not share its storage:
  // their image 39 must still hold two cells.
  m.images[39] = numberedSet<cubicalCell>();
  for (const setMap<cubicalCell>* s : {&copy, &assigned}) {
    ASSERT_EQ(s->domain.count, 40);
    // Looks an element up by value, so the copy must be searchable and not merely hold the
    // elements in order.
    EXPECT_EQ(s->domain.numberOf(m.domain[17]), 17);
    EXPECT_EQ(s->imageOfNumber(39).count, 2);
    EXPECT_EQ(s->imageOfNumber(38).count, 1);
  }
}

}  // namespace
}  // namespace tessel::homology
