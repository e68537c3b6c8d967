/*
 * Checks a box function that maps one grid cube to an interval box, by comparing its double bounds
 * with the same box worked out in exact rational arithmetic. One helper computes the true box with
 * GMP, and another demands that the double box contain it with hardly any slack. The tests apply
 * this pair to chosen and random cubes under each rounding mode. The last test passes the function
 * to a lazily computed cube map and looks for the grid cubes that touch the exact box in the
 * image.
 */
#include "app/henon.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <random>

#include "cubes/lazycubemap.h"
#include "numerics/intervals/rounding.h"

namespace {

using tessel::homology::cube;
using tessel::homology::lazyCubeMap;
using tessel::homology::numberedSet;

// Every finite double is a rational number, so this conversion loses nothing and the comparisons
// below add no rounding of their own.
mpq_class exact(double x) { return mpq_class(x); }

TEST(HenonConstants, AreTheTwoDoublesAroundSevenFifthsAndOneFifth) {
  const auto& a = henonA();
  const auto& b = henonB();
  // 7/5 times 2^52 is 6305039478318694.4, so its neighbours end in 694 and 695; 1/5 times 2^55 is
  // 7205759403792793.6, between 793 and 794.
  EXPECT_EQ(a.left(), std::ldexp(6305039478318694.0, -52));
  EXPECT_EQ(a.right(), std::ldexp(6305039478318695.0, -52));
  EXPECT_EQ(b.left(), std::ldexp(7205759403792793.0, -55));
  EXPECT_EQ(b.right(), std::ldexp(7205759403792794.0, -55));
  EXPECT_LT(exact(a.left()), mpq_class(7, 5));
  EXPECT_GT(exact(a.right()), mpq_class(7, 5));
  EXPECT_LT(exact(b.left()), mpq_class(1, 5));
  EXPECT_GT(exact(b.right()), mpq_class(1, 5));
}

// The exact image box of the grid cube c in grid units:
// 64 (1 + y/5 - 7/5 x^2) and 64 x for x in [c0, c0+1]/64, y in [c1, c1+1]/64.
struct exactBox {
  mpq_class lo[2], hi[2];
};

exactBox exactImage(int c0, int c1) {
  const mpq_class xl(c0, 64), xr(c0 + 1, 64);
  mpq_class sqMin = c0 <= 0 && c0 + 1 >= 0 ? mpq_class(0) : std::min(xl * xl, xr * xr);
  mpq_class sqMax = std::max(xl * xl, xr * xr);
  const mpq_class a(7, 5), b(1, 5);
  exactBox e;
  // The square enters with a minus sign, so its maximum gives the lower bound. For cube (0,0) this
  // is 64 - 89.6/4096 = 63.978125, and the upper bound is 64.2.
  e.lo[0] = 64 * (1 + b * mpq_class(c1, 64) - a * sqMax);
  e.hi[0] = 64 * (1 + b * mpq_class(c1 + 1, 64) - a * sqMin);
  e.lo[1] = c0;
  e.hi[1] = c0 + 1;
  return e;
}

void expectEncloses(int c0, int c1, const double* left, const double* right) {
  const exactBox e = exactImage(c0, c1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(exact(left[i]), e.lo[i]) << c0 << "," << c1 << " coordinate " << i;
    EXPECT_GE(exact(right[i]), e.hi[i]) << c0 << "," << c1 << " coordinate " << i;
    // Outward rounding only: a few units in the last place, not more.
    const mpq_class slack = mpq_class(1, 1000000000000) * (1 + abs(e.lo[i]) + abs(e.hi[i]));
    EXPECT_LT(mpq_class(e.lo[i] - exact(left[i])), slack);
    EXPECT_LT(mpq_class(exact(right[i]) - e.hi[i]), slack);
  }
}

TEST(HenonBox, TheFirstGridCube) {
  const std::int16_t c[2] = {0, 0};
  double left[2], right[2];
  EXPECT_EQ(henonBox(c, left, right), 0);
  EXPECT_EQ(exactImage(0, 0).lo[0], mpq_class(mpq_class(63978125) / 1000000));
  EXPECT_EQ(exactImage(0, 0).hi[0], mpq_class(mpq_class(642) / 10));
  expectEncloses(0, 0, left, right);
  EXPECT_EQ(left[1], 0.0);
  EXPECT_GT(right[1], 1.0);
  // Doubles just above 1 are 2^-52 apart, so this allows at most four steps of outward rounding.
  EXPECT_LT(right[1], 1.0 + 1e-15);
}

TEST(HenonBox, EnclosesTheExactImageWhateverRoundingItStartsIn) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> any(-32768, 32767), near(-200, 200);
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  // These cubes include the ends of the 16-bit range, where c0 + 1 = 32768 no longer fits in 16
  // bits, and cubes with zero on their edge.
  const std::int16_t fixed[][2] = {{64, 0}, {-1, 0}, {-65, 3}, {0, -1}, {-32768, -32768}, {32767, 32767}};
  std::vector<std::array<std::int16_t, 2>> cubes;
  for (const auto& f : fixed) cubes.push_back({f[0], f[1]});
  for (int i = 0; i < 400; ++i) {
    const bool small = i % 2;
    cubes.push_back({static_cast<std::int16_t>(small ? near(random) : any(random)),
                     static_cast<std::int16_t>(small ? near(random) : any(random))});
  }
  for (int mode : modes) {
    for (const auto& c : cubes) {
      // Set again for each cube, because the mode goes back to nearest before the checks.
      std::fesetround(mode);
      double left[2], right[2];
      henonBox(c.data(), left, right);
      std::fesetround(FE_TONEAREST);
      expectEncloses(c[0], c[1], left, right);
    }
  }
}

TEST(HenonBox, ItsCubicalImageCoversEveryCubeMeetingTheExactBox) {
  lazyCubeMap F(henonBox);
  const std::int16_t corners[][2] = {{0, 0}, {64, 0}, {-64, 0}, {-1, -1}, {10, -300}, {20, 27}};
  for (const auto& c : corners) {
    const numberedSet<cube>& image = F.imageOf(cube(c, 2));
    const exactBox e = exactImage(c[0], c[1]);
    // The grid cubes k with [k, k+1] meeting [lo, hi], in each coordinate.
    int from[2], to[2];
    for (int i = 0; i < 2; ++i) {
      const mpz_class lo = e.lo[i].get_num() / e.lo[i].get_den();  // truncated
      from[i] = static_cast<int>(lo.get_si()) - 2;
      to[i] = static_cast<int>(lo.get_si()) + 5;
    }
    int meeting = 0;
    for (int k0 = from[0]; k0 <= to[0]; ++k0) {
      for (int k1 = from[1]; k1 <= to[1]; ++k1) {
        // Closed comparisons count a cube that only touches the box: for c0 = 0 the second range
        // [0, 1] meets k1 = -1, 0 and 1.
        const bool meets = k0 + 1 >= e.lo[0] && k0 <= e.hi[0] && k1 + 1 >= e.lo[1] && k1 <= e.hi[1];
        if (!meets) continue;
        ++meeting;
        const std::int16_t k[2] = {static_cast<std::int16_t>(k0), static_cast<std::int16_t>(k1)};
        EXPECT_GE(image.numberOf(cube(k, 2)), 0) << c[0] << "," << c[1] << ": " << k0 << "," << k1;
      }
    }
    // Guards against a search window that misses the box, which would let the loops pass without
    // checking anything.
    EXPECT_GT(meeting, 0);
  }
  EXPECT_EQ(F.domain.count, 6);
}

}  // namespace
