/*
 * Checks the prime helpers and modular inversion against independent sources: a sieve for small
 * numbers, GMP near the top of the int range and for inverses, and short tables of known values.
 * The inversion tests share a fixture that redirects the global debug stream into a string, so
 * they can also check when a trace is written.
 */
#include "cubes/primes.h"

#include <gtest/gtest.h>
#include <gmpxx.h>

#include <climits>
#include <sstream>
#include <vector>

#include "cubes/channels.h"

namespace th = tessel::homology;

namespace {

// Primality from a sieve, independent of trial division.
std::vector<bool> sieve(int n) {
  std::vector<bool> prime(n + 1, true);
  prime[0] = prime[1] = false;
  // Crossing out can start at i * i, because smaller multiples of i have a smaller prime factor
  // and are already gone.
  for (int i = 2; i * i <= n; ++i)
    if (prime[i])
      for (int j = i * i; j <= n; j += i) prime[j] = false;
  return prime;
}

TEST(Primes, AgreeWithSieve) {
  const int n = 5000;
  // The extra 100 entries let the searches below run past n: the first prime after 5000 is 5003.
  const std::vector<bool> prime = sieve(n + 100);
  for (int k = -3; k <= n; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(th::isPrime(k), k >= 0 && prime[k] ? 1 : 0);
    int next = k < 2 ? 2 : k;
    while (!prime[next]) ++next;
    ASSERT_EQ(th::nextPrime(k), next);
    // Zero is left out because primeAtLeast(0) is 0, not a prime; GivenValues covers it.
    if (k != 0) {
      int at = k < 0 ? -k : k;
      while (!prime[at]) ++at;
      ASSERT_EQ(th::primeAtLeast(k), at);
      ASSERT_EQ(th::primeAtLeast(-k), at);
    }
  }
}

TEST(Primes, GivenValues) {
  struct Row {
    int (*f)(int);
    int arg, expected;
  };
  const Row rows[] = {
      {th::nextPrime, -5, 2},      {th::nextPrime, 0, 2},       {th::nextPrime, 1, 2},
      {th::nextPrime, 2, 2},       {th::nextPrime, 137, 137},   {th::nextPrime, 227, 227},
      {th::nextPrime, 1387, 1399}, {th::isPrime, 1, 0},         {th::isPrime, 2, 1},
      {th::isPrime, 9, 0},         {th::primeAtLeast, -10, 11}, {th::primeAtLeast, 0, 0},
      {th::primeAtLeast, 1, 2},    {th::isPrime, INT_MIN, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.f(r.arg), r.expected) << r.arg;
}

// Near the top of the int range the divisor test must not overflow; GMP
// decides independently.
TEST(Primes, TopOfIntRange) {
  for (int n : {INT_MAX - 400, INT_MAX - 60, INT_MAX - 1, INT_MAX}) {
    mpz_class next;
    mpz_class start(n);
    // mpz_nextprime looks strictly above its argument, so starting at n - 1 lets n itself count.
    mpz_nextprime(next.get_mpz_t(), mpz_class(start - 1).get_mpz_t());
    EXPECT_EQ(mpz_class(th::nextPrime(n)), next) << n;
    EXPECT_EQ(th::isPrime(n), mpz_probab_prime_p(start.get_mpz_t(), 30) ? 1 : 0) << n;
    EXPECT_EQ(mpz_class(th::primeAtLeast(-n)), next) << n;
  }
  EXPECT_EQ(th::nextPrime(INT_MAX), INT_MAX);
  // INT_MIN has no positive counterpart in int, so it cannot simply be negated; INT_MAX, itself
  // prime, is expected.
  EXPECT_EQ(th::primeAtLeast(INT_MIN), INT_MAX);
}

TEST(RoundedPrime, AlwaysHoldsAPrime) {
  th::roundedPrime r(1387);
  EXPECT_EQ(static_cast<int>(r), 1399);
  r = 100;
  EXPECT_EQ(static_cast<int>(r), 101);
  r = -7;
  EXPECT_EQ(static_cast<int>(r), 2);
  EXPECT_EQ(static_cast<int>(th::roundedPrime()), 2);
}

class InvertModulo : public ::testing::Test {
 protected:
  // dbgOut is global, so the old console is kept and put back in TearDown, before trace_ is
  // destroyed.
  void SetUp() override {
    saved_ = th::dbgOut.console;
    th::dbgOut.console = &trace_;
    th::dbgOut.show = true;
  }
  void TearDown() override {
    th::dbgOut.console = saved_;
    th::dbgOut.show = false;
  }
  std::ostringstream trace_;
  std::ostream* saved_ = nullptr;
};

TEST_F(InvertModulo, GivenValuesAndTrace) {
  EXPECT_EQ(th::invertModulo(3, 7), 5);
  EXPECT_EQ(trace_.str(), "  (inversion of 3)\n");
  // Emptied so that the last check sees only the later calls; 6 and 1 are their own inverses and
  // must leave no trace.
  trace_.str("");
  EXPECT_EQ(th::invertModulo(6, 7), 6);
  EXPECT_EQ(th::invertModulo(1, 2), 1);
  EXPECT_EQ(th::invertModulo(1, 7), 1);
  EXPECT_EQ(trace_.str(), "");
}

// Every residue of a few primes, up to the largest modulus a coefficient
// allows, against GMP's inverse.
TEST_F(InvertModulo, AllResiduesAgreeWithGmp) {
  th::dbgOut.show = false;
  // All moduli are prime, so every a from 1 to p - 1 has an inverse.
  for (int p : {2, 3, 5, 7, 101, 257, 32749}) {
    mpz_class mp(p);
    for (int a = 1; a < p; ++a) {
      mpz_class inv;
      mpz_invert(inv.get_mpz_t(), mpz_class(a).get_mpz_t(), mp.get_mpz_t());
      ASSERT_EQ(mpz_class(th::invertModulo(a, p)), inv) << a << " mod " << p;
    }
  }
}

}  // namespace
