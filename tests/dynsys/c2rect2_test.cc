/*
 * Checks what a second-order doubleton set holds after construction, copying, assignment and
 * creation through the interface, and what its accessors read back. Fresh sets are compared part
 * by part with expected values, and enclosures with exact rational arithmetic. Tests that need
 * nonzero second-order parts get them from one helper, which moves a set by a quadratic system
 * with a different number for each second derivative. Copied or reassigned sets are then compared
 * as a whole with sameSet, which leaves out the norm, so the norm objects are checked separately.
 */
#include "dynsys/c2rect2.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "c2rect2_checks.h"
#include "quadratic_system.h"
#include "rational_oracle.h"

using namespace c2test;
using dynsys_oracle::contains;
using dynsys_oracle::q;

namespace {

using C2setType = rigo::dynset::C2set<IMatrix>;
using MaxLNormType = MaxLNorm<IVector, IMatrix>;

IVector box(Interval a, Interval b, Interval c) { return IVector(a, b, c); }
// Builds zero-width intervals, for base points and for vectors whose norm is known exactly.
IVector pointVector(double a, double b, double c) { return IVector(Interval(a), Interval(b), Interval(c)); }

// One row of the constructor table: a finished set and the parts it should hold. The moving part r
// has no column because it must be zero for each constructor.
struct ConstructorCase {
  const char* name;
  std::unique_ptr<Set> set;
  int dimension;
  IVector x, r0;
  IMatrix C;  // all other bases are the unit matrix of the dimension
  double factor;
};

TEST(C2rect2, ConstructorsSetEveryPart) {
  const MaxLNormType norm;
  const IMatrix id3 = IMatrix::unitMatrix(3), id2 = IMatrix::unitMatrix(2);
  IMatrix someC = id3;
  someC[0][1] = Interval(0.5, 0.75);
  const IVector x = pointVector(1, 2, 3), r0 = box(Interval(-1, 1), Interval(0, 0), Interval(-0.5, 0.5));
  // The box row shows the split into midpoint and remainder: [1, 3] gives x = 2 and r0 = [-1, 1],
  // while [-2, 2] gives x = 0 and stays whole in r0. The two rows without a factor argument expect
  // 20.
  ConstructorCase cases[] = {
      {"unit of 3", std::make_unique<Set>(&norm, 3), 3, IVector(), IVector(), id3, 20},
      {"unit of 2", std::make_unique<Set>(&norm, 2), 2, IVector(), IVector(), id2, 20},
      {"box", std::make_unique<Set>(box(Interval(1, 3), Interval(0, 0), Interval(-2, 2)), &norm, 0.5), 3,
       pointVector(2, 0, 0), box(Interval(-1, 1), Interval(0, 0), Interval(-2, 2)), id3, 0.5},
      {"x, C, r0", std::make_unique<Set>(x, someC, r0, &norm, 7), 3, x, r0, someC, 7},
      {"x, r0", std::make_unique<Set>(x, r0, &norm, 0), 3, x, r0, id3, 0},
  };
  for (const ConstructorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Set& s = *c.set;
    const IMatrix id = IMatrix::unitMatrix(c.dimension);
    EXPECT_EQ(s.dimension(), c.dimension);
    EXPECT_EQ(s.factor(), c.factor);
    EXPECT_TRUE(sameAll(s.get_x(), c.x));
    EXPECT_TRUE(sameAll(s.get_r(), IVector()));
    EXPECT_TRUE(sameAll(s.get_r0(), c.r0));
    EXPECT_TRUE(sameAll(s.get_C(), c.C));
    for (const IMatrix* m : {&s.get_B(), &s.get_D(), &s.get_Bjac(), &s.get_Cjac()}) EXPECT_TRUE(sameAll(*m, id));
    EXPECT_TRUE(isPoint(s.get_R(), 0));
    EXPECT_TRUE(isPoint(s.get_R0(), 0));
    // isZero ignores the dimension, so it is compared on its own here.
    for (const C2Coeff* h : {&s.get_H(), &s.get_Hr(), &s.get_Hr0(), &s.secondOrderEnclosure()}) {
      EXPECT_EQ(h->m_dimension, c.dimension);
      EXPECT_TRUE(isZero(*h));
    }
  }
}

TEST(C2rect2, BoxesAreSplitIntoEnclosingMidpointsAndRemainders) {
  const MaxLNormType norm;
  // The ends 0.1 and 0.7 are not exact in binary, and the second interval joins ends of very
  // different size, so midpoint and remainder cannot be expected to add up without rounding.
  const IVector b = box(Interval(0.1, 0.7), Interval(-1e-3, 1e300), Interval(-0.3, -0.2));
  const Set made(b, &norm, 20);
  const std::unique_ptr<C2setType> created(made.createFromBox(b));
  // The constructor and createFromBox must both split the box soundly, so the same checks run on
  // both sets.
  const C2setType* sets[] = {&made, created.get()};
  for (const C2setType* s : sets) {
    const Set& set = dynamic_cast<const Set&>(*s);
    for (int i = 0; i < 3; ++i) {
      const Interval xi = set.get_x()[i], ri = set.get_r0()[i];
      EXPECT_EQ(xi.left(), xi.right());
      // The sums are formed in rationals: adding in double could round and hide a remainder that
      // is slightly too narrow. The remainder may reach beyond the box but must not fall short of
      // it.
      EXPECT_LE(q(xi.left()) + q(ri.left()), q(b[i].left())) << i;
      EXPECT_GE(q(xi.left()) + q(ri.right()), q(b[i].right())) << i;
      EXPECT_TRUE(contains(set.enclosingBox()[i], q(b[i].left()), q(b[i].right())));
    }
  }
}

TEST(C2rect2, DimensionsBeyondTheVectorsAreRefused) {
  const MaxLNormType norm;
  // The vectors have three entries, so 4 and -1 are out of range, while 0 is accepted.
  EXPECT_THROW(Set(&norm, 4), std::out_of_range);
  EXPECT_THROW(Set(&norm, -1), std::out_of_range);
  EXPECT_NO_THROW(Set(&norm, 0));
}

TEST(C2rect2, KeepsItsOwnDuplicateOfTheNorm) {
  std::unique_ptr<Set> s;
  {
    // This norm dies at the end of the block while the set lives on, so the calls after it work
    // only on the set's own duplicate.
    const MaxLNormType norm;
    s = std::make_unique<Set>(&norm, 3);
    EXPECT_NE(s->usedNorm(), &norm);
  }
  ASSERT_NE(dynamic_cast<MaxLNormType*>(s->usedNorm()), nullptr);
  // The largest absolute value in (1, -3, 2) is 3, so the duplicate still computes the maximum
  // norm.
  EXPECT_EQ(s->usedNorm()->vectorNorm(pointVector(1, -3, 2)).right(), 3.0);

  // A set may be built without a norm, but trying to move it throws.
  Set none(nullptr, 3);
  EXPECT_EQ(none.usedNorm(), nullptr);
  QuadraticSystem system;
  EXPECT_THROW(none.advance(system), std::invalid_argument);
}

TEST(C2rect2, EnclosuresOfValueAndDerivative) {
  const MaxLNormType norm;
  IMatrix C;
  C[0][0] = Interval(0.1);
  C[0][1] = Interval(-0.3);
  C[1][1] = Interval(1, 1.5);
  C[2][0] = Interval(0.7);
  C[2][2] = Interval(2);
  const IVector x = pointVector(0.5, -1, 1.0 / 3);
  const IVector r0 = box(Interval(-0.1, 0.2), Interval(-1, 1), Interval(0, 0.3));
  const Set s(x, C, r0, &norm, 20);
  const IVector e = s.enclosingBox();
  // x + C v over the corners of r0 and the two ends of C[1][1] (affine in each).
  for (int corner = 0; corner < 16; ++corner) {
    // Bits 0 to 2 of corner choose the ends of r0 and bit 3 the end of C[1][1]. Corner 9 gives v =
    // (0.2, -1, 0) and c11 = 1.5, so row 1 is -1 + 1.5 * (-1) = -2.5.
    mpq_class v[3], c11 = q(corner & 8 ? C[1][1].right() : C[1][1].left());
    for (int k = 0; k < 3; ++k) v[k] = q((corner >> k) & 1 ? r0[k].right() : r0[k].left());
    const mpq_class exact[3] = {q(x[0].left()) + q(0.1) * v[0] - q(0.3) * v[1], q(x[1].left()) + c11 * v[1],
                                q(x[2].left()) + q(0.7) * v[0] + 2 * v[2]};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(contains(e[i], exact[i])) << "corner " << corner << " row " << i;
  }
  // The diameter comes back as a zero-width interval, equal to the largest width in the enclosing
  // box.
  const Interval d = s.hullDiameter();
  EXPECT_EQ(d.left(), d.right());
  EXPECT_EQ(d.left(), maxDiam(e).left());
  // C shapes only the value part; the derivative of a set that has not moved is the unit matrix
  // whatever C is.
  EXPECT_TRUE(isPoint(s.enclosingDerivative(), 1));
  EXPECT_TRUE(sameAll(s.basePoint(), x));
}

// The system moves a set at the origin with derivative I; its second
// derivatives become Henc exactly: entry (i; j, k) = 100 i + 10 max + min + 1.
Set steppedWithDistinctSecondDerivatives(const MaxLNormType& norm) {
  QuadraticSystem system;
  for (int i = 0; i < 3; ++i) {
    system.poly.A[i][i] = 1;
    for (int j = 0; j < 3; ++j) {
      // Only pairs with j <= k are set, so k is the larger index: entry (1; 0, 2) becomes 100 + 20
      // + 0 + 1 = 121. As the numbers are all different, an accessor that mixes up indices returns
      // a wrong value.
      for (int k = j; k < 3; ++k) system.poly.setSecond(i, j, k, 100 * i + 10 * k + j + 1);
    }
  }
  // Starting at the origin with unit derivative and zero second-order parts, one step leaves just
  // the second derivatives of the map, with no contribution from earlier steps.
  Set s(IVector(), IVector(), &norm, 20);
  s.advance(system);
  return s;
}

TEST(C2rect2, SecondDerivativeAccessorsReadTheEnclosure) {
  const MaxLNormType norm;
  // Not const, because secondDerivativeMatrix is a non-const member of the interface.
  Set s = steppedWithDistinctSecondDerivatives(norm);
  for (int i = 0; i < 3; ++i) {
    const IMatrix m = s.secondDerivativeMatrix(i);
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) {
        const double v = 100 * i + 10 * std::max(j, k) + std::min(j, k) + 1;
        EXPECT_TRUE(same(s.secondDerivativeEntry(i, j, k), Interval(v))) << i << j << k;
        EXPECT_TRUE(same(s.secondDerivativeColumn(j, k)[i], Interval(v))) << i << j << k;
        EXPECT_TRUE(same(m[j][k], Interval(v))) << i << j << k;
      }
    }
  }
  // Each component stores its six distinct pairs row by row, larger index first, so component 1
  // begins at element 6.
  const Interval* e = s.secondOrderEnclosure().m_elements;
  EXPECT_TRUE(same(e[0], Interval(1)));    // (0; 0, 0)
  EXPECT_TRUE(same(e[1], Interval(11)));   // (0; 1, 0)
  EXPECT_TRUE(same(e[2], Interval(12)));   // (0; 1, 1)
  EXPECT_TRUE(same(e[6], Interval(101)));  // (1; 0, 0)
  // Equal addresses show that both orders of a mixed derivative read one stored element.
  EXPECT_EQ(&s.secondDerivativeEntry(0, 2, 1), &s.secondDerivativeEntry(0, 1, 2));
}

TEST(C2rect2, DescribeWritesValueAndDerivativeParts) {
  const MaxLNormType norm;
  const Set s = steppedWithDistinctSecondDerivatives(norm);
  std::ostringstream expected;
  expected << "c2rect2:\n x=" << s.get_x() << "\n B=" << s.get_B() << "\n r=" << s.get_r() << "\n D= " << s.get_D()
           << "\n Bjac= " << s.get_Bjac() << "\n R= " << s.get_R();
  // The text ends with a NUL character that belongs to the string, so it is appended as a
  // one-character string; a literal "\0" would add nothing.
  EXPECT_EQ(s.describe(), expected.str() + std::string(1, '\0'));

  // A set that leaves describe to the interface.
  struct Bare : C2setType {
    C2setType* duplicate() const override { return nullptr; }
    C2setType* createEmpty() const override { return nullptr; }
    C2setType* createFromBox(const IVector&) const override { return nullptr; }
    Interval hullDiameter() const override { return Interval(0); }
    IVector basePoint() const override { return IVector(); }
    void advance(SystemType&) override {}
    NormType* usedNorm() override { return nullptr; }
    IVector enclosingBox() const override { return IVector(); }
    IMatrix enclosingDerivative() const override { return IMatrix(); }
    const Interval& secondDerivativeEntry(int, int, int) const override { return zero; }
    IVector secondDerivativeColumn(int, int) const override { return IVector(); }
    IMatrix secondDerivativeMatrix(int) override { return IMatrix(); }
    // Gives secondDerivativeEntry, which returns a reference, an object that outlives the call.
    Interval zero{0, 0};
  };
  EXPECT_EQ(Bare().describe(), "This is an unkonown set");
}

TEST(C2rect2, CopiesCarryTheSecondOrderParts) {
  const MaxLNormType norm;
  Set s = steppedWithDistinctSecondDerivatives(norm);
  // With zero second-order parts the comparisons below could not tell whether those parts were
  // copied.
  ASSERT_FALSE(isZero(s.secondOrderEnclosure()));
  Set copy(s);
  const std::unique_ptr<C2setType> dup(s.duplicate());
  Set& duplicate = dynamic_cast<Set&>(*dup);
  for (Set* c : {&copy, &duplicate}) {
    EXPECT_TRUE(sameSet(*c, s));
    EXPECT_NE(c->usedNorm(), s.usedNorm());
    EXPECT_NE(dynamic_cast<MaxLNormType*>(c->usedNorm()), nullptr);
  }

  // A copy moves on exactly as the original does.
  QuadraticSystem system;
  system.poly.A[0][0] = 0.5, system.poly.A[1][1] = 0.25, system.poly.A[2][2] = 2, system.poly.A[0][2] = 0.1;
  system.poly.setSecond(1, 0, 2, 0.3);
  // Further copies are moved, so s and copy stay as they are. Equal results after a step also
  // cover state that sameSet does not compare but the step uses.
  Set a(s), b(copy);
  a.advance(system);
  b.advance(system);
  EXPECT_TRUE(sameSet(a, b));
}

TEST(C2rect2, AssignmentCopiesEverythingAndSurvivesSelfAssignment) {
  const MaxLNormType norm;
  const SumNorm<IVector, IMatrix> otherNorm;
  Set s = steppedWithDistinctSecondDerivatives(norm);
  // The target differs in dimension and in the type of its norm, so both must be replaced by the
  // assignment.
  Set t(&otherNorm, 2);
  t = s;
  EXPECT_TRUE(sameSet(t, s));
  EXPECT_NE(dynamic_cast<MaxLNormType*>(t.usedNorm()), nullptr);
  EXPECT_NE(t.usedNorm(), s.usedNorm());

  Set& alias = t;
  t = alias;
  EXPECT_TRUE(sameSet(t, s));
  ASSERT_NE(t.usedNorm(), nullptr);
  // The norm must still be usable after self-assignment, which would fail if it were deleted
  // before being duplicated. The result 3 also tells it from a sum of absolute values, which would
  // be 6.
  EXPECT_EQ(t.usedNorm()->vectorNorm(pointVector(1, -3, 2)).right(), 3.0);
}

TEST(C2rect2, AssigningABoxRestartsTheSetInDimensionThree) {
  const MaxLNormType norm;
  const IVector b = box(Interval(1, 3), Interval(0, 0), Interval(-2, 2));
  Set small(&norm, 2);
  // Assigning a box keeps the norm object itself, unlike assigning a set, so the pointer is
  // remembered for comparison.
  NormType* const kept = small.usedNorm();
  small = b;
  const Set expected(b, &norm, 20);
  EXPECT_TRUE(sameSet(small, expected));
  EXPECT_EQ(small.usedNorm(), kept);

  Set withFactor(pointVector(1, 2, 3), IVector(), &norm, 0.25);
  withFactor = b;
  // The factor survives as well: 0.25 stays and does not go back to 20.
  EXPECT_TRUE(sameSet(withFactor, Set(b, &norm, 0.25)));

  // Also the second-order parts of a set that has moved start again at 0.
  Set stepped = steppedWithDistinctSecondDerivatives(norm);
  stepped = b;
  EXPECT_TRUE(sameSet(stepped, expected));
}

TEST(C2rect2, CreatedSetsHaveFactorTwenty) {
  const MaxLNormType norm;
  const Set small(&norm, 2);
  // A factor other than 20 shows that created sets do not inherit it from their source.
  Set odd(pointVector(1, 2, 3), IVector(), &norm, 0.5);
  const std::unique_ptr<C2setType> empty(odd.createEmpty());
  const std::unique_ptr<C2setType> fromBox(odd.createFromBox(box(Interval(1, 3), Interval(0), Interval(-2, 2))));
  // An empty set takes its dimension from its source, here 2, while the one made from odd has
  // dimension 3.
  const std::unique_ptr<C2setType> emptySmall(small.createEmpty());
  const Set& e = dynamic_cast<const Set&>(*empty);
  Set& f = dynamic_cast<Set&>(*fromBox);
  const Set& es = dynamic_cast<const Set&>(*emptySmall);
  EXPECT_EQ(e.factor(), 20);
  EXPECT_EQ(f.factor(), 20);
  EXPECT_TRUE(sameSet(e, Set(&norm, 3)));
  EXPECT_TRUE(sameSet(es, Set(&norm, 2)));
  EXPECT_TRUE(sameSet(f, Set(box(Interval(1, 3), Interval(0), Interval(-2, 2)), &norm, 20)));
  EXPECT_NE(dynamic_cast<MaxLNormType*>(f.usedNorm()), nullptr);
}

}  // namespace
