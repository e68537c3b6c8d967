#include "dynsys/rect2set.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dynsys/taylor.h"
#include "flow_oracle.h"
#include "formulas/map.h"
#include "interval_vectors.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"
#include "quadratic_system.h"

namespace {

using flowtest::contains;
using flowtest::Real;
using rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using C0set = rigo::dynset::C0set<IMatrix>;
using Rect2Set = rigo::dynset::Rect2Set<IMatrix>;
using DynSys = rigo::dynsys::DynSys<IMatrix>;
using Q3 = std::array<mpq_class, 3>;
using dynsys_test::point;
using dynsys_test::uniform;

void expectEqual(const IVector& u, const IVector& v) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u[i].left(), v[i].left()) << i;
    EXPECT_EQ(u[i].right(), v[i].right()) << i;
  }
}

void expectEqual(const IMatrix& a, const IMatrix& b) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(a[i][j].left(), b[i][j].left()) << i << "," << j;
      EXPECT_EQ(a[i][j].right(), b[i][j].right()) << i << "," << j;
    }
  }
}

bool degenerate(const IVector& v) {
  for (const Interval& e : v) {
    if (e.left() != e.right()) return false;
  }
  return true;
}

bool degenerate(const IMatrix& m) {
  for (const Interval& e : m) {
    if (e.left() != e.right()) return false;
  }
  return true;
}

const IMatrix identity = IMatrix::unitMatrix(3);

// The affine map x -> A x + b with A and b exact doubles: polynomial part
// A x, remainder b widened by eps, derivative A. Optionally fails in one of
// its operations.
class AffineSystem : public DynSys {
 public:
  double A[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double b[3] = {0, 0, 0};
  double eps = 0;
  bool failRemainder = false;

  IVector imageAt(const IVector& x) const override { return matrix() * x; }
  IMatrix derivativeOver(const IVector&) const override { return matrix(); }
  IVector remainderOver(const IVector& x) const override {
    if (failRemainder) throw rigo::dynsys::TaylorException<IVector>("no enclosure", x, Interval(1));
    IVector r;
    for (int i = 0; i < 3; ++i) r[i] = Interval(b[i]) + Interval(-eps, eps);
    return r;
  }

  IMatrix matrix() const {
    IMatrix m;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = Interval(A[i][j]);
    }
    return m;
  }
  Q3 exactImage(const Q3& x) const {
    Q3 y;
    for (int i = 0; i < 3; ++i) {
      y[i] = mpq_class(b[i]);
      for (int j = 0; j < 3; ++j) y[i] += mpq_class(A[i][j]) * x[j];
    }
    return y;
  }
};

TEST(Rect2Set, ConstructorsPlaceTheirArguments) {
  const IVector x = point(1, 2, 3), r0 = uniform(Interval(-1, 1)), r = uniform(Interval(-0.5, 0.5));
  IMatrix B = identity, C = identity;
  B[0][1] = Interval(4);
  C[1][0] = Interval(5);

  const Rect2Set s3(x, C, r0, B, r);
  expectEqual(s3.get_B(), B);
  expectEqual(s3.get_C(), C);
  expectEqual(s3.get_r(), r);
  expectEqual(s3.get_r0(), r0);

  const Rect2Set s2(x, C, r0);
  expectEqual(s2.get_B(), identity);
  expectEqual(s2.get_C(), C);
  expectEqual(s2.get_r(), IVector());

  // A box: its enclosure is the box itself.
  const IVector box(Interval(-1, 2), Interval(0.25, 0.5), Interval(7, 7));
  expectEqual(Rect2Set(box).enclosingBox(), box);
  expectEqual(Rect2Set(x, r0).enclosingBox(), IVector(Interval(0, 2), Interval(1, 3), Interval(2, 4)));

  const Rect2Set s5(2);
  expectEqual(s5.get_B(), IMatrix::unitMatrix(2));
  expectEqual(s5.get_x(), IVector());
}

TEST(Rect2Set, CreatingOperations) {
  Rect2Set s(point(9, 9, 9));
  std::unique_ptr<C0set> empty(s.createEmpty());
  expectEqual(empty->enclosingBox(), IVector());
  EXPECT_EQ(empty->hullDiameter().right(), 0);
  const auto* e = dynamic_cast<Rect2Set*>(empty.get());
  ASSERT_NE(e, nullptr);
  expectEqual(e->get_B(), identity);
  expectEqual(e->get_C(), identity);

  std::unique_ptr<C0set> fromBox(s.createFromBox(IVector(Interval(1, 3), Interval(0, 0), Interval(-2, 2))));
  auto* f = dynamic_cast<Rect2Set*>(fromBox.get());
  ASSERT_NE(f, nullptr);
  expectEqual(f->get_x(), point(2, 0, 0));
  expectEqual(f->get_r0(), IVector(Interval(-1, 1), Interval(0, 0), Interval(-2, 2)));
  EXPECT_EQ(fromBox->hullDiameter().left(), 4);
  EXPECT_EQ(fromBox->hullDiameter().right(), 4);

  std::unique_ptr<C0set> copy(f->createFromBox(IVector(Interval(0.1, 0.3), Interval(0), Interval(0))));
  const auto* g = dynamic_cast<Rect2Set*>(copy.get());
  // The midpoint of an inexact box: x + r0 still encloses it.
  EXPECT_LE(g->get_x()[0].right() + g->get_r0()[0].left(), 0.1);
  EXPECT_GE(g->get_x()[0].left() + g->get_r0()[0].right(), 0.3);

  std::unique_ptr<C0set> dup(fromBox->duplicate());
  expectEqual(dup->enclosingBox(), fromBox->enclosingBox());
  expectEqual(dup->basePoint(), point(2, 0, 0));
}

TEST(Rect2Set, DescribeText) {
  const Rect2Set s(point(1, 2, 3), uniform(Interval(-0.5, 0.5)));
  const std::string I = "{\n{[1,1],[0,0],[0,0]},\n{[0,0],[1,1],[0,0]},\n{[0,0],[0,0],[1,1]}\n}";
  EXPECT_EQ(s.describe(), "Rect2Set: x={[1,1],[2,2],[3,3]}\n B=" + I + "\n r={[0,0],[0,0],[0,0]}\n C=" + I +
                              "\n r0={[-0.5,0.5],[-0.5,0.5],[-0.5,0.5]} ");
}

TEST(Rect2Set, IdentityStepKeepsTheSet) {
  AffineSystem id;
  Rect2Set s(point(1, -2, 0.5), IVector(Interval(-1, 1), Interval(0, 0.25), Interval(-3, 0)));
  s.advance(id);
  expectEqual(s.get_x(), point(1, -2, 0.5));
  expectEqual(s.get_r(), IVector());
  expectEqual(s.get_r0(), IVector(Interval(-1, 1), Interval(0, 0.25), Interval(-3, 0)));
  expectEqual(s.get_B(), identity);
  expectEqual(s.get_C(), identity);
}

TEST(Rect2Set, DoublingStep) {
  AffineSystem twice;
  for (int i = 0; i < 3; ++i) twice.A[i][i] = 2;
  Rect2Set s(point(1, 1, 1), uniform(Interval(-1, 1)));
  s.advance(twice);
  expectEqual(s.get_x(), point(2, 2, 2));
  IMatrix two;
  for (int i = 0; i < 3; ++i) two[i][i] = Interval(2);
  expectEqual(s.get_C(), two);
  expectEqual(s.get_B(), identity);
  expectEqual(s.get_r(), IVector());
  expectEqual(s.get_r0(), uniform(Interval(-1, 1)));
  expectEqual(s.enclosingBox(), uniform(Interval(0, 4)));
}

// A shearing, rotating affine map with a small widened translation: the
// exact images of the corners of the initial box stay in the set for many
// steps, r0 is never touched, and x and C stay degenerate.
TEST(Rect2Set, AffineOrbitsStayInside) {
  AffineSystem f;
  const double A[3][3] = {{0.5, -0.875, 0.125}, {0.875, 0.5, 0}, {0.0625, 0.25, 0.9375}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) f.A[i][j] = A[i][j];
  }
  f.b[0] = 0.1;
  f.b[2] = -0.3;
  f.eps = 1e-12;
  const IVector r0(Interval(-0.01, 0.01), Interval(-0.02, 0.02), Interval(-0.005, 0.005));
  Rect2Set s(point(1, 0.5, -1), r0);
  std::vector<Q3> points;
  for (int k = 0; k < 27; ++k) {
    const int c[3] = {k % 3, (k / 3) % 3, k / 9};
    Q3 p;
    const double x0[3] = {1, 0.5, -1};
    for (int i = 0; i < 3; ++i) p[i] = mpq_class(x0[i]) + mpq_class(r0[i].right()) * (c[i] - 1);
    points.push_back(p);
  }
  for (int step = 1; step <= 20; ++step) {
    s.advance(f);
    const IVector box = s.enclosingBox();
    const IMatrix M = f.matrix();
    const IVector v = point(0.25, 0, -0.5);
    const IVector moved = s.affineImage(M, v);
    for (Q3& p : points) {
      p = f.exactImage(p);
      Q3 mp;
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(contains(box[i], p[i])) << "step " << step << " coordinate " << i;
        mp[i] = 0;
        for (int j = 0; j < 3; ++j) mp[i] += mpq_class(A[i][j]) * (p[j] - mpq_class(v[j].left()));
        EXPECT_TRUE(contains(moved[i], mp[i])) << "step " << step << " coordinate " << i;
      }
    }
    expectEqual(s.get_r0(), r0);
    EXPECT_TRUE(degenerate(s.get_x()));
    EXPECT_TRUE(degenerate(s.get_C()));
  }
  // The linear part stays in C: the box is not inflated by wrapping.
  const IVector box = s.enclosingBox();
  for (int i = 0; i < 3; ++i) EXPECT_LT(box[i].right() - box[i].left(), 0.2);
}

// Entries that are not dyadic make every product inexact: the rounding
// errors of the image and of J C must reach r, or the exact images of the
// extreme points fall outside.
TEST(Rect2Set, RoundingErrorsOfTheStepAreKept) {
  AffineSystem f;
  const double A[3][3] = {{0.1, 0.7, -0.3}, {-0.9, 0.2, 0.6}, {0.3, -0.1, 1.1}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) f.A[i][j] = A[i][j];
  }
  const double x0[3] = {0.3, 0.7, 1.3};
  for (double radius : {0.0, 0.1, 1e-3}) {
    const IVector r0 = uniform(Interval(-radius, radius));
    Rect2Set s(point(x0[0], x0[1], x0[2]), r0);
    std::vector<Q3> points;
    for (int k = 0; k < 8; ++k) {
      Q3 p;
      for (int i = 0; i < 3; ++i) p[i] = mpq_class(x0[i]) + ((k >> i) & 1 ? 1 : -1) * mpq_class(radius);
      points.push_back(p);
    }
    for (int step = 1; step <= 3; ++step) {
      s.advance(f);
      const IVector box = s.enclosingBox();
      for (Q3& p : points) {
        p = f.exactImage(p);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(box[i], p[i])) << radius << " step " << step << ": " << i;
      }
    }
  }
}

// A family of linear maps x -> A' x, A' within delta of A entrywise: the
// derivative over any box is the interval matrix A +- delta, whose width
// reaches the set only through the remainder of the split J C.
class UncertainLinearSystem : public DynSys {
 public:
  double A[3][3] = {{0.5, -0.75, 0.25}, {0.75, 0.5, 0}, {0, 0.25, 1}};
  double delta = 1.0 / 64;
  IMatrix matrix() const {
    IMatrix m;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = Interval(A[i][j] - delta, A[i][j] + delta);
    }
    return m;
  }
  IVector imageAt(const IVector& x) const override { return matrix() * x; }
  IMatrix derivativeOver(const IVector&) const override { return matrix(); }
  IVector remainderOver(const IVector&) const override { return IVector(); }
};

TEST(Rect2Set, WidthOfTheDerivativeIsKept) {
  UncertainLinearSystem f;
  const IVector r0 = uniform(Interval(-1, 1));
  Rect2Set s(point(0.5, 0.5, 0.5), r0);
  s.advance(f);
  const IVector box = s.enclosingBox();
  // A' = A + delta * sign pattern, applied to the corners of the cube.
  for (int pattern = 0; pattern < 8; ++pattern) {
    for (int k = 0; k < 8; ++k) {
      for (int i = 0; i < 3; ++i) {
        mpq_class y = 0;
        for (int j = 0; j < 3; ++j) {
          const mpq_class a = mpq_class(f.A[i][j]) + ((pattern >> j) & 1 ? 1 : -1) * mpq_class(f.delta);
          y += a * (mpq_class(0.5) + ((k >> j) & 1 ? 1 : -1));
        }
        EXPECT_TRUE(contains(box[i], y)) << pattern << "," << k << ": " << i;
      }
    }
  }
}

TEST(Rect2Set, AdvanceIntoAnotherSetEqualsAdvance) {
  AffineSystem f;
  f.A[0][1] = 0.5;
  f.A[2][0] = -0.25;
  f.eps = 1e-3;
  Rect2Set a(point(0.5, 0.25, 1), uniform(Interval(-0.125, 0.125)));
  a.advance(f);  // non-trivial B and r from here
  Rect2Set b = a;
  Rect2Set into(1);
  a.advanceInto(f, into);
  b.advance(f);
  expectEqual(into.get_x(), b.get_x());
  expectEqual(into.get_r(), b.get_r());
  expectEqual(into.get_r0(), b.get_r0());
  expectEqual(into.get_B(), b.get_B());
  expectEqual(into.get_C(), b.get_C());
}

TEST(Rect2Set, FailuresOfTheStep) {
  // The system's error leaves the set as it was.
  AffineSystem failing;
  failing.failRemainder = true;
  Rect2Set s(point(1, 2, 3), uniform(Interval(-1, 1)));
  EXPECT_THROW(s.advance(failing), rigo::dynsys::TaylorException<IVector>);
  expectEqual(s.get_x(), point(1, 2, 3));
  expectEqual(s.get_C(), identity);

  // A singular derivative: the QR step fails after C was replaced.
  AffineSystem flat;
  flat.A[2][2] = 0;
  try {
    s.advance(flat);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Failed to decompose matrix");
  }
  expectEqual(s.get_C(), IMatrix::unitMatrix(2));
  expectEqual(s.get_x(), point(1, 2, 3));
  expectEqual(s.get_B(), identity);
  expectEqual(s.get_r(), IVector());
}

// The rotation field moved by the Taylor map: the exact flow of the corners
// and centre of a box stays inside the set over a quarter turn.
TEST(Rect2Set, RotationFlowStaysInside) {
  using Taylor = rigo::dynsys::Taylor<rigo::map::Map<IMatrix>>;
  const double h = 1.0 / 16;
  const int steps = 25;
  Taylor t("var:x,y,z;fun:y,-x,0;", 4, Interval(h, h));
  const IVector r0(Interval(-0.0625, 0.0625), Interval(-0.03125, 0.03125), Interval(-0.5, 0.5));
  Rect2Set s(point(1, 0.5, 2), r0);
  for (int k = 0; k < steps; ++k) s.advance(t);
  const IVector box = s.enclosingBox();
  const Real time(h * steps);
  const Real c = cos(time), sn = sin(time);
  for (int k = 0; k < 27; ++k) {
    const int m[3] = {k % 3 - 1, (k / 3) % 3 - 1, k / 9 - 1};
    const Real x = Real(1) + Real(0.0625 * m[0]);
    const Real y = Real(0.5) + Real(0.03125 * m[1]);
    EXPECT_TRUE(contains(box[0], c * x + sn * y)) << k;
    EXPECT_TRUE(contains(box[1], c * y - sn * x)) << k;
    EXPECT_TRUE(contains(box[2], Real(2) + Real(0.5 * m[2]))) << k;
  }
  // A rotated box: the hull of the true image grows by at most sqrt(2).
  EXPECT_LT(box[0].right() - box[0].left(), 0.2);
  EXPECT_LT(box[1].right() - box[1].left(), 0.2);
}

// Remainders that miss 0 carry the set away from its base point, and a set
// may be made so: the mean-value form of a step then needs the derivative
// between the base point and the set, not only over the set. The map is
// x0 -> 1/4 + x0/2 + x0^2/2, the constant reported as remainder.
TEST(Rect2Set, SetsBesideTheirBasePointAreFollowed) {
  c2test::QuadraticSystem f;
  f.poly.A[0][0] = 0.5, f.poly.A[1][1] = 1, f.poly.A[2][2] = 1;
  f.poly.setSecond(0, 0, 0, 1);
  f.remainder.b[0] = 0.25;
  struct Case {
    Rect2Set set;
    std::vector<double> starts;  // first coordinates of points of the set
  };
  std::vector<Case> cases{
      {Rect2Set(point(0, 0, 0)), {0}},
      {Rect2Set(point(0, 0, 0), identity, IVector(), identity, IVector(Interval(0.5, 1), Interval(0), Interval(0))),
       {0.5, 0.75, 1}},
  };
  for (Case& c : cases) {
    std::vector<c2test::ExactOrbit> orbits;
    for (double x0 : c.starts) orbits.emplace_back(f, Q3{mpq_class(x0), 0, 0});
    for (int step = 1; step <= 4; ++step) {
      c.set.advance(f);
      const IVector box = c.set.enclosingBox();
      for (c2test::ExactOrbit& o : orbits) {
        o.step();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(box[i], o.x()[i])) << "step " << step << ": " << i;
      }
    }
  }
}

}  // namespace
