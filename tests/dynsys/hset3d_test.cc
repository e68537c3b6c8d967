/*
 * Tests a parallelepiped with one exit direction u and two entry directions s1 and s2: how it
 * classifies points and boxes, where its corners lie and which edge vectors it refuses. A
 * classification case is written in local coordinates, mapped to global ones by globalPoint or
 * globalBox, and handed to the set, whose six answers are compared as one struct. The last test
 * replaces hand-picked cases with random boxes and checks the answers against local coordinates
 * computed exactly.
 */
#include "dynsys/hset3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "rational_oracle.h"

using rigo::Interval;
using rigo::covrel::hSet;
using rigo::covrel::hSet3D;
using DVector = hSet3D::DVector;
using IVector = hSet3D::IVector;
using namespace dynsys_oracle;

namespace {

// The answers of the six tests, in the order of the struct.
struct Answers {
  // The case tables and answersOf fill these by position, so a change of order here must be made
  // in both.
  bool outside, inside, avoidsEntry, beyondExit, right, left;
  bool operator==(const Answers&) const = default;
};

// GoogleTest uses this operator to print both sides of a failed comparison; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Answers& a) {
  return out << "outside " << a.outside << " inside " << a.inside << " avoidsEntry " << a.avoidsEntry
             << " beyondExit " << a.beyondExit << " right " << a.right << " left " << a.left;
}

// Through the abstract interface, as a user of covering relations calls them.
template <typename T>
Answers answersOf(const hSet3D& set, const T& arg) {
  // Four questions go through the base reference; right and left of the exit are asked of hSet3D
  // itself.
  const hSet<DVector, IVector>& h = set;
  return {h.isOutside(arg), h.isInside(arg), h.avoidsEntrySide(arg),
          h.isBeyondExit(arg), set.isRightOfExit(arg), set.isLeftOfExit(arg)};
}

hSet3D unitSet() { return hSet3D(DVector(0, 0, 0), DVector(1, 0, 0), DVector(0, 1, 0), DVector(0, 0, 1)); }

// Axis-parallel but moved and stretched by powers of two, so that the local
// coordinates of dyadic points are computed exactly.
hSet3D stretchedSet() {
  return hSet3D(DVector(1, -2, 0.5), DVector(2, 0, 0), DVector(0, 0.5, 0), DVector(0, 0, 4));
}

// Computes centre + local[0] u + local[1] s1 + local[2] s2. In stretchedSet the local point (1.5,
// 0, 0) becomes (1 + 1.5 * 2, -2, 0.5) = (4, -2, 0.5).
DVector globalPoint(const hSet3D& s, const DVector& local) {
  DVector p;
  for (int i = 0; i < 3; ++i) p[i] = s.centre()[i] + local[0] * s.u()[i] + local[1] * s.s1()[i] + local[2] * s.s2()[i];
  return p;
}

// For an axis-parallel set with positive diagonal edges.
IVector globalBox(const hSet3D& s, const IVector& local) {
  IVector b;
  const double scale[3] = {s.u()[0], s.s1()[1], s.s2()[2]};
  for (int i = 0; i < 3; ++i) {
    // Lower end goes to lower end, which a negative edge would reverse. With centre 1 and edge 2,
    // the local interval [1.5, 2] becomes [4, 5].
    b[i] = Interval(s.centre()[i] + local[i].left() * scale[i], s.centre()[i] + local[i].right() * scale[i]);
  }
  return b;
}

struct PointCase {
  DVector local;
  Answers expected;
};

TEST(HSet3D, PointsAreClassifiedByTheirLocalCoordinates) {
  // Faces count as neither inside nor outside: inside needs all three coordinates strictly between
  // -1 and 1, outside needs one strictly beyond. The entry side is avoided when the exit
  // coordinate is strictly beyond, or when both entry coordinates are strictly within.
  const PointCase cases[] = {
      {{0, 0, 0}, {false, true, true, false, false, false}},
      {{1, 0, 0}, {false, false, true, false, false, false}},  // on the exit face
      {{1.5, 0, 0}, {true, false, true, true, true, false}},
      {{-1.5, 0, 0}, {true, false, true, true, false, true}},
      {{0, 1, 0}, {false, false, false, false, false, false}},  // on an entry face
      {{0, 0.5, 0.5}, {false, true, true, false, false, false}},
      {{0, 1.5, 0}, {true, false, false, false, false, false}},
      {{0.5, 0, -1.25}, {true, false, false, false, false, false}},
      {{2, 2, 0}, {true, false, true, true, true, false}},  // beyond the exit wins over the entry side
      {{-1, -1, -1}, {false, false, false, false, false, false}},  // a corner
      {{0.999, -0.999, 0.999}, {false, true, true, false, false, false}},
  };
  // 0.999 is not dyadic and may be rounded on the way, but it lies far enough from the faces for
  // the answers to hold.
  for (const hSet3D& set : {unitSet(), stretchedSet()}) {
    for (const PointCase& c : cases) {
      EXPECT_EQ(answersOf(set, globalPoint(set, c.local)), c.expected)
          << "local " << c.local[0] << " " << c.local[1] << " " << c.local[2] << ", centre " << set.centre()[0];
    }
  }
}

struct BoxCase {
  IVector local;
  Answers expected;
};

TEST(HSet3D, BoxesAreClassifiedByEveryPoint) {
  const Interval in(-0.5, 0.5);
  // An answer is true only if it holds for the whole box, so two opposite answers can both be
  // false: with exit coordinate [0.5, 2] the box is neither inside nor outside. Likewise [-2, 2]
  // is not beyond the exit, as it also covers points between the faces.
  const BoxCase cases[] = {
      {{in, in, in}, {false, true, true, false, false, false}},
      {{Interval(0.5, 2), in, in}, {false, false, true, false, false, false}},
      {{Interval(1.5, 2), in, in}, {true, false, true, true, true, false}},
      {{Interval(-3, -1.5), in, in}, {true, false, true, true, false, true}},
      {{Interval(1, 2), in, in}, {false, false, true, false, false, false}},  // touches the exit face
      {{in, Interval(0.5, 1.5), in}, {false, false, false, false, false, false}},
      {{in, in, Interval(1.5, 2)}, {true, false, false, false, false, false}},
      {{Interval(-1, 1), Interval(-1, 1), Interval(-1, 1)}, {false, false, false, false, false, false}},
      {{Interval(0, 0), Interval(0, 0), Interval(0, 0)}, {false, true, true, false, false, false}},
      {{Interval(-2, 2), in, in}, {false, false, true, false, false, false}},  // across the whole set
  };
  for (const hSet3D& set : {unitSet(), stretchedSet()}) {
    for (const BoxCase& c : cases) {
      EXPECT_EQ(answersOf(set, globalBox(set, c.local)), c.expected)
          << "exit coordinate [" << c.local[0].left() << ", " << c.local[0].right() << "], centre "
          << set.centre()[0];
    }
  }
}

TEST(HSet3D, CornersFollowTheFixedOrder) {
  const hSet3D set(DVector(10, 20, 30), DVector(1, 0, 0), DVector(0, 2, 0), DVector(0, 0, 4));
  // The first four corners add u and the last four subtract it. Within each half the signs of s1
  // and s2 run ++, +-, --, -+, which goes round the face. Corner 2 is (10 + 1, 20 - 2, 30 - 4) =
  // (11, 18, 26).
  const DVector expected[8] = {{11, 22, 34}, {11, 22, 26}, {11, 18, 26}, {11, 18, 34},
                               {9, 22, 34},  {9, 22, 26},  {9, 18, 26},  {9, 18, 34}};
  for (int k = 0; k < 8; ++k) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(set.vertex(k)[i], expected[k][i]) << "corner " << k;
      EXPECT_EQ(set.iVertex(k)[i].left(), expected[k][i]);
      EXPECT_EQ(set.iVertex(k)[i].right(), expected[k][i]);
    }
  }
  EXPECT_EQ(set.basis()[1][1], 2.0);
  EXPECT_EQ(set.iBasis()[2][2].left(), 4.0);
}

// Corners whose sums the doubles do not hold: the interval corners still
// contain the exact ones, for double and interval edges alike.
TEST(HSet3D, IntervalCornersContainTheExactCorners) {
  // Doubles near 1e8 are about 1.5e-8 apart, so adding 1e-9 there is lost in plain double
  // arithmetic; an interval corner has to widen to keep it.
  const DVector c(0.1, -0.7, 1e8), u(0.3, 0.2, 1e-9), s1(-0.1, 0.45, 0.3), s2(1.0 / 3, 0.05, -1e-3);
  const hSet3D sets[] = {hSet3D(c, u, s1, s2), hSet3D(IVector(c), IVector(u), IVector(s1), IVector(s2))};
  // Signs of u, s1 and s2 for each corner, in the order that CornersFollowTheFixedOrder pins down;
  // both tables must change together.
  const int signs[8][3] = {{1, 1, 1},   {1, 1, -1},   {1, -1, -1},  {1, -1, 1},
                           {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}};
  for (const hSet3D& set : sets) {
    for (int k = 0; k < 8; ++k) {
      for (int i = 0; i < 3; ++i) {
        const mpq_class exact = q(c[i]) + signs[k][0] * q(u[i]) + signs[k][1] * q(s1[i]) + signs[k][2] * q(s2[i]);
        EXPECT_TRUE(contains(set.iVertex(k)[i], exact)) << "corner " << k << ", " << i;
      }
    }
  }
}

::testing::AssertionResult throwsDependent(auto make) {
  // Returns a result instead of asserting, so the reason for a failure reaches the caller's
  // EXPECT_TRUE. An exception of another type passes through and fails the test.
  try {
    make();
  } catch (const std::runtime_error& e) {
    // The whole message is compared, so that an unrelated runtime_error is not taken for the
    // refusal.
    if (std::string(e.what()) == "hSet3D: Cannot create object, vectors linearly dependent") {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "wrong message \"" << e.what() << "\"";
  }
  return ::testing::AssertionFailure() << "no error";
}

TEST(HSet3D, DependentEdgeVectorsAreRefused) {
  const DVector z(0, 0, 0);
  EXPECT_TRUE(throwsDependent([&] { hSet3D(z, DVector(1, 0, 0), DVector(2, 0, 0), DVector(0, 0, 1)); }));
  // The third edge is the sum of the first two: no two edges are parallel, yet the determinant is
  // 1 + 2 - 3 = 0.
  EXPECT_TRUE(throwsDependent([&] { hSet3D(z, DVector(1, 2, 3), DVector(0, 1, 1), DVector(1, 3, 4)); }));
  // Tiny but not zero: accepted.
  EXPECT_NO_THROW(hSet3D(z, DVector(1, 0, 0), DVector(0, 1e-300, 0), DVector(0, 0, 1)));

  const Interval o(0, 0), i1(1, 1);
  const IVector iz(o, o, o), e0(i1, o, o), e1(o, i1, o);
  EXPECT_TRUE(throwsDependent([&] { hSet3D(iz, e0, IVector(Interval(2, 2), o, o), IVector(o, o, i1)); }));
  // The midpoints are independent, but the determinant interval [-0.5, 1]
  // contains 0.
  EXPECT_TRUE(throwsDependent([&] { hSet3D(iz, e0, e1, IVector(o, o, Interval(-0.5, 1))); }));
  // Here the determinant interval is [0.5, 1], which excludes 0, so every choice of edges from the
  // intervals is independent.
  EXPECT_NO_THROW(hSet3D(iz, e0, e1, IVector(o, o, Interval(0.5, 1))));
}

TEST(HSet3D, IntervalEdgesCountForBoxesAndTheirMidpointsForPoints) {
  const Interval o(0, 0), i1(1, 1);
  const hSet3D set(IVector(Interval(-0.25, 0.25), o, o), IVector(Interval(0.75, 1.25), o, o), IVector(o, i1, o),
                   IVector(o, o, i1));
  EXPECT_EQ(set.centre()[0], 0.0);
  EXPECT_EQ(set.u()[0], 1.0);
  EXPECT_EQ(set.basis()[0][0], 1.0);
  EXPECT_EQ(set.iBasis()[0][0].left(), 0.75);
  EXPECT_EQ(set.iBasis()[0][0].right(), 1.25);
  // vertex adds the midpoints, 0 + 1, while iVertex below adds the intervals themselves.
  EXPECT_EQ(set.vertex(0)[0], 1.0);
  EXPECT_EQ(set.iVertex(0)[0].left(), 0.5);   // -0.25 + 0.75
  EXPECT_EQ(set.iVertex(6)[0].right(), -0.5);  // 0.25 - 0.75

  // The point 1.25 lies beyond the exit of the midpoint set ...
  EXPECT_TRUE(set.isBeyondExit(DVector(1.25, 0, 0)));
  // ... but not beyond the exit of every set of the family: (1.25 - 0.25) / 1.25 < 1.
  EXPECT_FALSE(set.isBeyondExit(IVector(Interval(1.25, 1.25), o, o)));
  // Beyond it for all of them: (2 - 0.25) / 1.25 > 1.
  EXPECT_TRUE(set.isRightOfExit(IVector(Interval(2, 2), o, o)));
}

// Interval local coordinates of random boxes must contain the exact range of
// the local coordinates of the box's points (attained at its corners, the
// map being affine), and each box test must hold for that exact range.
TEST(HSet3D, BoxTestsHoldForTheExactLocalCoordinates) {
  // The edges are oblique enough that the inverse matrix has no zero entry: each local coordinate
  // depends on all three global ones.
  const DVector centre(0.1, -0.2, 0.3), u(1, 0.25, 0), s1(0.5, 1, 0.125), s2(0, -0.375, 2);
  const hSet3D set(centre, u, s1, s2);
  Q33 m;
  // Row i takes component i of each edge, so the edges form the columns, and solving m x = p -
  // centre gives the local coordinates x.
  for (int i = 0; i < 3; ++i) m[i] = {q(u[i]), q(s1[i]), q(s2[i])};

  // The fixed seed repeats the same boxes on every run, which keeps the counts checked at the end
  // stable.
  std::mt19937 gen(14);
  std::uniform_real_distribution<double> position(-3.0, 3.0), width(0.0, 0.5);
  int inside = 0, outside = 0, beyondExit = 0, avoids = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    IVector box;
    for (int i = 0; i < 3; ++i) {
      const double lo = position(gen);
      box[i] = Interval(lo, lo + width(gen));
    }
    Q3 lo, hi;
    for (int corner = 0; corner < 8; ++corner) {
      Q3 p;
      // Bit i of corner picks the right or left end in direction i: corner 5, binary 101, takes
      // the right ends of components 0 and 2 and the left end of component 1.
      for (int i = 0; i < 3; ++i) p[i] = q((corner >> i) & 1 ? box[i].right() : box[i].left()) - q(centre[i]);
      const Q3 x = solve(m, p);
      for (int k = 0; k < 3; ++k) {
        // Corner 0 sets the starting range, since lo and hi hold no corner's value before it.
        if (corner == 0 || x[k] < lo[k]) lo[k] = x[k];
        if (corner == 0 || x[k] > hi[k]) hi[k] = x[k];
      }
    }
    const IVector local = set.localCoordinates(box);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(contains(local[k], lo[k], hi[k])) << "trial " << trial;

    // The whole range must lie on one side: [-2, 2] reaches past both faces but is not beyond
    // them.
    auto beyondQ = [&](int k) { return lo[k] > 1 || hi[k] < -1; };
    auto withinQ = [&](int k) { return lo[k] > -1 && hi[k] < 1; };
    const Answers a = answersOf(set, box);
    // The checks below run one way only. A true answer must hold for the exact range, but a false
    // one proves nothing, because interval rounding may widen the local coordinates across a face.
    if (a.inside) {
      EXPECT_TRUE(withinQ(0) && withinQ(1) && withinQ(2)) << "trial " << trial;
    }
    if (a.outside) {
      EXPECT_TRUE(beyondQ(0) || beyondQ(1) || beyondQ(2)) << "trial " << trial;
    }
    if (a.beyondExit) {
      EXPECT_TRUE(beyondQ(0)) << "trial " << trial;
    }
    if (a.avoidsEntry) {
      EXPECT_TRUE(beyondQ(0) || (withinQ(1) && withinQ(2))) << "trial " << trial;
    }
    if (a.right) {
      EXPECT_TRUE(lo[0] > 1) << "trial " << trial;
    }
    if (a.left) {
      EXPECT_TRUE(hi[0] < -1) << "trial " << trial;
    }
    // Each bool adds 0 or 1, so these count the boxes that got a true answer.
    inside += a.inside, outside += a.outside, beyondExit += a.beyondExit, avoids += a.avoidsEntry;
  }
  // Not vacuous: every answer was given for many boxes.
  EXPECT_GT(inside, 20);
  EXPECT_GT(outside, 200);
  EXPECT_GT(beyondExit, 100);
  EXPECT_GT(avoids, 100);
}

}  // namespace
