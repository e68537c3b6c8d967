/*
 * Checks modInteger arithmetic under the global coefModulus. A nonzero modulus p reduces values to
 * 0..p-1 and makes division multiply by an inverse, while zero means plain integers limited to 16
 * bits, with an exception on overflow. The modulus is shared state, so a test sets it before
 * creating its values and the fixture puts it back to zero afterwards.
 */
#include "cubes/modinteger.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>
#include <string>

#include "cubes/channels.h"

namespace th = tessel::homology;

namespace {

class ModIntegerTest : public ::testing::Test {
 protected:
  // The test of plain integers never sets a modulus itself and relies on this reset.
  void TearDown() override { th::coefModulus = 0; }
  static int v(th::modInteger x) { return static_cast<int>(x); }
  // Takes a plain function pointer, so only lambdas without captures fit. Returns an empty text if
  // nothing is thrown; exceptions of other types pass through.
  static std::string thrown(void (*f)()) {
    try {
      f();
    } catch (const char* text) {
      return text;
    }
    return "";
  }
};

TEST_F(ModIntegerTest, ModuloSevenGivenValues) {
  th::coefModulus = 7;
  using M = th::modInteger;
  EXPECT_EQ(v(M(-3)), 4);
  EXPECT_EQ(v(M(-14)), 0);
  EXPECT_EQ(v(M(20)), 6);
  EXPECT_EQ(v(M(5) + M(4)), 2);
  EXPECT_EQ(v(M(3) * M(5)), 1);
  // The negative of zero must stay 0 and not become 7.
  EXPECT_EQ(v(-M(0)), 0);
  EXPECT_EQ(v(-M(3)), 4);
  // The inverse of 5 is 3, as 5 * 3 = 15 = 2 * 7 + 1, so 3 / 5 is 3 * 3 = 9, or 2.
  EXPECT_EQ(v(M(3) / M(5)), 2);
  // 2^31 = 7 * 306783378 + 2, so -2^31 is -2, or 5, modulo 7.
  EXPECT_EQ(v(M(INT_MIN)), 5);
  EXPECT_EQ(v(M(INT_MAX)), INT_MAX % 7);
  M x;
  EXPECT_EQ(v(x), 0);
  x = 13;
  EXPECT_TRUE(x == 6);
  EXPECT_TRUE(x != 1);
}

// Every pair of residues modulo small primes against plain arithmetic.
TEST_F(ModIntegerTest, AllResiduesModuloSmallPrimes) {
  for (int p : {2, 3, 7, 13}) {
    th::coefModulus = p;
    for (int a = 0; a < p; ++a) {
      th::modInteger x(a);
      EXPECT_EQ(v(-x), (p - a) % p);
      // Modulo a prime, delta only tells zero from nonzero; for plain integers it is the absolute
      // value, as with -5 further down.
      EXPECT_EQ(x.delta(), a != 0);
      for (int b = 0; b < p; ++b) {
        th::modInteger y(b);
        EXPECT_EQ(v(x + y), (a + b) % p);
        EXPECT_EQ(v(x * y), a * b % p);
        // Zero has no inverse. Other quotients are checked by multiplying back: modulo 7, 3 / 5 =
        // 2 and 2 * 5 = 10, which is 3.
        if (b) {
          EXPECT_EQ(v(x / y) * b % p, a) << a << "/" << b << " mod " << p;
        }
      }
    }
  }
}

TEST_F(ModIntegerTest, LargestModulusKeepsProductsInRange) {
  th::coefModulus = 32749;
  // These are -1 and -2 modulo 32749, so the product is 2 and the sum 32746. The unreduced sum,
  // 65495, already exceeds a signed 16-bit value.
  th::modInteger x(32748), y(32747);
  EXPECT_EQ(v(x * y), static_cast<int>(32748LL * 32747 % 32749));
  EXPECT_EQ(v(x + y), (32748 + 32747) % 32749);
}

TEST_F(ModIntegerTest, IntegersWithOverflowMessages) {
  using M = th::modInteger;
  EXPECT_EQ(thrown([] { M x(40000); (void)x; }), "Number out of range at assignment.");
  EXPECT_EQ(thrown([] { M x; x = -32769; }), "Number out of range at assignment.");
  EXPECT_EQ(thrown([] { (void)(M(30000) + M(30000)); }), "Number out of range (+).");
  EXPECT_EQ(thrown([] { (void)(M(-30000) + M(-30000)); }), "Number out of range (+).");
  EXPECT_EQ(thrown([] { (void)(M(300) * M(300)); }), "Number out of range (*).");
  // -32768 is a valid value, but its negative, 32768, is not.
  EXPECT_EQ(thrown([] { (void)(-M(-32768)); }), "Number out of range (unary -).");
  EXPECT_EQ(v(M(32767)), 32767);
  EXPECT_EQ(v(M(-32768)), -32768);
  EXPECT_EQ(v(M(32767) + M(-32768)), -1);
  // 181 * 181 = 32761 still fits below 32767, so this product must not be refused.
  EXPECT_EQ(v(M(-181) * M(181)), -32761);
  EXPECT_EQ(v(-M(32767)), -32767);
  // Integer division drops the fraction toward zero: -3.5 becomes -3, not -4.
  EXPECT_EQ(v(M(-7) / M(2)), -3);
  EXPECT_EQ(v(M(7) / M(-2)), -3);
  EXPECT_EQ(M(-5).delta(), 5);
  EXPECT_EQ(M(0).delta(), 0);
}

TEST_F(ModIntegerTest, DivisionTracesNonTrivialInverses) {
  std::ostringstream trace;
  std::ostream* saved = th::dbgOut.console;
  th::dbgOut.console = &trace;
  th::dbgOut.show = true;
  th::coefModulus = 7;
  th::modInteger q = th::modInteger(3) / th::modInteger(5);
  // 6 is -1 modulo 7 and so its own inverse: 3 * 6 = 18, or 4. This division must leave no line in
  // the trace.
  th::modInteger r = th::modInteger(3) / th::modInteger(6);
  // The trace is a local stream, so the channel must stop pointing to it before the test returns.
  th::dbgOut.console = saved;
  th::dbgOut.show = false;
  EXPECT_EQ(v(q), 2);
  EXPECT_EQ(v(r), 4);
  EXPECT_EQ(trace.str(), "  (inversion of 5)\n");
}

TEST_F(ModIntegerTest, RingTextsFollowTheModulus) {
  EXPECT_STREQ(th::ringSymbol(), "Z");
  EXPECT_STREQ(th::ringName(), "the ring of integers");
  // The texts are asked for again after each change of modulus, so one kept from an earlier
  // modulus would be noticed.
  th::coefModulus = 7;
  EXPECT_STREQ(th::ringSymbol(), "Z_7");
  EXPECT_STREQ(th::ringName(), "Z modulo 7");
  th::coefModulus = 32749;
  EXPECT_STREQ(th::ringSymbol(), "Z_32749");
  EXPECT_STREQ(th::ringName(), "Z modulo 32749");
  th::coefModulus = 0;
  EXPECT_STREQ(th::ringSymbol(), "Z");
  EXPECT_STREQ(th::ringName(), "the ring of integers");
}

TEST_F(ModIntegerTest, PrintsItsValue) {
  th::coefModulus = 7;
  std::ostringstream s;
  s << th::modInteger(-1) << ' ' << th::modInteger(3);
  EXPECT_EQ(s.str(), "6 3");
}

}  // namespace
