// The second-order set moved by the C^n integrator of this library, whose
// maps have rank 1: the step stops where the second-order operations
// refuse, and the set stays as it was.
#include <gtest/gtest.h>

#include <stdexcept>

#include "c2rect2_checks.h"
#include "dynsys/c2rect2.h"
#include "dynsys/cn_taylor.h"
#include "formulas/cn_map.h"

using namespace c2test;

namespace {

using IMatrix = Matrix<rigo::Interval, 3, 3>;
using IVector = Vector<rigo::Interval, 3>;
using Integrator = rigo::dynsys::CnTaylor<rigo::map::CnMap<IMatrix, 1>>;

TEST(C2rect2WithCnTaylor, StepStopsAtTheRefusalOfSecondOrder) {
  const MaxLNorm<IVector, IMatrix> norm;
  Integrator taylor("var:x,y,z;fun:y,-x,-0.5*z+x*x;", 4, rigo::Interval(0.125));
  for (double factor : {20.0, 0.0}) {
    Set s(IVector(rigo::Interval(0.9, 1.1), rigo::Interval(-0.1, 0.1), rigo::Interval(0.25, 0.5)), &norm, factor);
    const Set before(s);
    try {
      s.advance(taylor);
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(),
                   "CnMap::computeDerivatives - Incompatible dimension or order of SeriesContainer and CnMap");
    }
    EXPECT_TRUE(sameSet(s, before));
  }
}

}  // namespace
