#include "graphics/kernel/palette.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfenv>
#include <climits>

namespace {

namespace rf = rigo::fenra;

// The float nearest to an exact rational.
float nearest_float(const mpq_class& q) {
  mpfr_t x;
  mpfr_init2(x, 24);
  mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
  const float f = mpfr_get_flt(x, MPFR_RNDN);
  mpfr_clear(x);
  return f;
}

using tenths = int[3];

// The colours of the table in tenths: 16 fixed colours, then the eight stops
// between which the seven ramps run.
constexpr tenths fixed[16] = {{10, 10, 10}, {0, 0, 0},  {10, 0, 0}, {0, 10, 0}, {0, 0, 10},  {10, 10, 0},
                              {10, 0, 10},  {0, 10, 10}, {10, 7, 0}, {6, 0, 6},  {0, 5, 0},   {7, 3, 0},
                              {6, 6, 0},    {0, 0, 6},   {10, 5, 5}, {5, 10, 8}};
constexpr tenths stops[8] = {{7, 0, 0},   {10, 5, 0},  {9, 9, 0}, {4, 10, 4},
                             {0, 10, 10}, {5, 5, 10}, {0, 0, 7}, {7, 0, 7}};
constexpr int lengths[7] = {40, 45, 15, 15, 30, 30, 25};

struct exact_palette {
  float component[216][3];
};

// Every entry computed in exact rationals and rounded once to float.
exact_palette exact_entries() {
  exact_palette p{};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) p.component[i][c] = nearest_float(mpq_class(fixed[i][c], 10));
  }
  int entry = 16;
  for (int k = 0; k < 7; ++k) {
    for (int i = 0; i < lengths[k]; ++i, ++entry) {
      const mpq_class t(i, lengths[k]);
      const mpq_class s = k == 1 ? mpq_class(2 * t - t * t) : t;
      for (int c = 0; c < 3; ++c) {
        const mpq_class a(stops[k][c], 10);
        const mpq_class b(stops[k + 1][c], 10);
        p.component[entry][c] = nearest_float((1 - s) * a + s * b);
      }
    }
  }
  return p;
}

// The byte of a stored component: the float product with 255, truncated.
int exact_byte(float component) {
  const mpq_class product = mpq_class(component) * 255;
  const mpz_class truncated(mpq_class(nearest_float(product)));
  return static_cast<int>(truncated.get_si());
}

void expect_palette(const exact_palette& want) {
  ASSERT_EQ(rf::palette_size, 216);
  for (int i = 0; i < 216; ++i) {
    const float got[3] = {rf::palette.red[i], rf::palette.green[i], rf::palette.blue[i]};
    const rf::rgb_bytes bytes = rf::palette_colour(i);
    const int got_bytes[3] = {bytes.red, bytes.green, bytes.blue};
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(got[c], want.component[i][c]) << "entry " << i << " component " << c;
      EXPECT_EQ(got_bytes[c], exact_byte(want.component[i][c])) << "entry " << i << " component " << c;
    }
  }
}

TEST(Palette, EveryEntryIsTheNearestFloatOfItsExactValue) {
  rf::make_palette();
  expect_palette(exact_entries());
}

// A few entries as the table states them, to float precision.
TEST(Palette, StatedSamples) {
  rf::make_palette();
  struct sample {
    int entry;
    float red, green, blue;
  };
  const sample samples[] = {{0, 1, 1, 1},           {8, 1, 0.7f, 0},           {15, 0.5f, 1, 0.8f},
                            {16, 0.7f, 0, 0},       {55, 0.9925f, 0.4875f, 0}, {56, 1, 0.5f, 0},
                            {101, 0.9f, 0.9f, 0},   {131, 0, 1, 1},            {191, 0, 0, 0.7f},
                            {215, 0.672f, 0, 0.7f}};
  for (const sample& s : samples) {
    EXPECT_EQ(rf::palette.red[s.entry], s.red) << s.entry;
    EXPECT_EQ(rf::palette.green[s.entry], s.green) << s.entry;
    EXPECT_EQ(rf::palette.blue[s.entry], s.blue) << s.entry;
  }
  // Entry 57, on the curved ramp: s = 2/45 - 1/2025.
  const mpq_class s = mpq_class(2, 45) - mpq_class(1, 2025);
  EXPECT_EQ(rf::palette.red[57], nearest_float(1 - s / 10));
  EXPECT_EQ(rf::palette.green[57], nearest_float(mpq_class(1, 2) + 4 * s / 10));
  EXPECT_EQ(rf::palette.blue[57], 0.0f);
}

// The interval code may leave any direction in force; the table and its
// bytes do not depend on it, and the direction is left as it was.
TEST(Palette, SameWhateverRoundingDirectionWasLeft) {
  const exact_palette want = exact_entries();
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    rf::make_palette();
    const int after = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after, mode);
    expect_palette(want);
  }
}

TEST(Palette, AnyIndexNamesAnEntry) {
  struct mapped {
    int index;
    int entry;
  };
  const mapped cases[] = {{0, 0},    {215, 215}, {216, 0},    {255, 39},  {256, 0},       {300, 44},
                          {471, 215}, {-1, 39},  {-40, 0},    {-41, 215}, {INT_MIN, 0},   {INT_MAX, 39}};
  for (const mapped& c : cases) EXPECT_EQ(rf::palette_entry(c.index), c.entry) << c.index;
  rf::make_palette();
  const rf::rgb_bytes white = rf::palette_colour(256);
  EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
}

TEST(Palette, SCurve) {
  EXPECT_EQ(rf::s_curve(0), 0);
  EXPECT_EQ(rf::s_curve(0.5), 0.5);
  EXPECT_EQ(rf::s_curve(1), 1);
  EXPECT_EQ(rf::s_curve(0.25), 0.4375);
}

}  // namespace
