/*
 * Checks the derivative norm of a one-step map and the message of the exception thrown when no
 * enclosure is found. Two stubs do the work of real parts: a map with a settable derivative, and a
 * norm that returns a preset interval and records the matrix it was given. A test can therefore
 * choose what the norm answers and see what it was asked. The exception tests compare printed
 * text, down to the direction in which interval ends are rounded.
 */
#include "dynsys/dynsys.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/norms.h"
#include "numerics/linalg/vector.h"

namespace {

using rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using NormType = Norm<IVector, IMatrix>;

// A one-step map whose derivative is a fixed matrix.
class FixedDerivative : public rigo::dynsys::C1DynSys<IMatrix> {
 public:
  IMatrix derivative;
  IVector imageAt(const IVector& x) const override { return x; }
  IMatrix derivativeOver(const IVector&) const override { return derivative; }
  IVector remainderOver(const IVector&) const override { return IVector(); }
  void firstOrderRemainders(const IVector&, const IMatrix&, IVector&, IMatrix&) const override {}
  IMatrix derivativeEnclosure(const IVector&, const NormType&) const override { return derivative; }
  IVector findEnclosure(const IVector& x, int* found) const override {
    *found = 1;
    return x;
  }
};

// A norm whose matrix norm is a fixed interval.
class FixedNorm : public NormType {
 public:
  Interval value;
  explicit FixedNorm(Interval v) : value(v) {}
  Interval vectorNorm(const IVector&) const override { return value; }
  // Holds the matrix of the latest matrixNorm call; mutable because that method is const.
  mutable IMatrix seen;
  Interval matrixNorm(const IMatrix& a) const override {
    seen = a;
    return value;
  }
  std::string label() const override { return "fixed"; }
  NormType* duplicate() const override { return new FixedNorm(value); }
};

TEST(DynSys, DerivativeNormKeepsOnlyTheUpperBound) {
  FixedDerivative s;
  rigo::dynsys::DynSys<IMatrix>& base = s;
  // In [-3.5, 2.25] the left end has the larger magnitude, yet the result must be [2.25, 2.25]:
  // the right end is taken as it is, not the absolute value.
  for (Interval n : {Interval(-3.5, 2.25), Interval(1.0, 1.0), Interval(0.5, 7.0)}) {
    const Interval r = base.derivativeNorm(IVector(), FixedNorm(n));
    EXPECT_EQ(r.left(), n.right());
    EXPECT_EQ(r.right(), n.right());
  }
  EXPECT_EQ(base.kindName(), "cascade");
}

TEST(DynSys, DerivativeNormTakesTheImplementationsDerivative) {
  FixedDerivative s;
  // An off-diagonal entry with unequal ends, so a transposed or negated matrix would show up.
  s.derivative[1][2] = Interval(-4, 3);
  FixedNorm n(Interval(0, 1));
  s.derivativeNorm(IVector(), n);
  EXPECT_EQ(n.seen[1][2].left(), -4.0);
  EXPECT_EQ(n.seen[1][2].right(), 3.0);
}

TEST(TaylorException, TextNamesTheSetAndTheStep) {
  const IVector set(Interval(1, 1), Interval(2, 2), Interval(3, 3));
  const rigo::dynsys::TaylorException<IVector> e("Taylor error: cannot find enclosure guaranteeing bounds", set,
                                                 Interval(0.5, 0.5));
  EXPECT_STREQ(e.what(),
               "Taylor error: cannot find enclosure guaranteeing bounds\n"
               "the set: {[1,1],[2,2],[3,3]}\n"
               "time step: [0.5,0.5]\n");
  EXPECT_EQ(e.set()[1].left(), 2.0);
  EXPECT_EQ(e.step().right(), 0.5);

  // Caught as a standard exception, the full text survives a copy.
  try {
    throw rigo::dynsys::TaylorException<IVector>("m", set, Interval(0.0078125, 0.0078125));
  } catch (const std::runtime_error& caught) {
    const std::string text = caught.what();
    // 0.0078125 is 2^-7 and has only five significant digits, so outward printing at six digits
    // leaves both ends unchanged.
    EXPECT_EQ(text.substr(text.rfind("time step: ")), "time step: [0.0078125,0.0078125]\n");
  }
}

TEST(TaylorException, EndsAreWrittenOutward) {
  // Six digits cut 1/3: the left end prints below it, the right end above.
  const double third = 1.0 / 3.0;
  const rigo::dynsys::TaylorException<IVector> e("m", IVector(), Interval(third, third));
  const std::string text = e.what();
  EXPECT_NE(text.find("time step: [0.333333,0.333334]"), std::string::npos) << text;
}

}  // namespace
