/*
 * Checks the binomial and factorial tables, which grow on demand, against known values and GMP.
 * The tables are globals shared by all these tests, so entries added by one test are still there
 * for the next. Binomial rows are packed one after another as a triangle.
 */
#include "formulas/binomial.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

bool invariantsHold() {
  const std::size_t rows = static_cast<std::size_t>(binomialRowCount);
  // Row n holds n + 1 entries, so 5 rows take 5 * 6 / 2 = 15.
  return binomialTable.size() == rows * (rows + 1) / 2 &&
         factorialTable.size() == static_cast<std::size_t>(factorialCount);
}

// Runs first in this executable: the tables start empty.
TEST(BinomialTables, GrowRowByRowOnDemand) {
  ASSERT_EQ(binomialRowCount, 0);
  ASSERT_EQ(factorialCount, 0);

  EXPECT_EQ(binomial(0, 0), 1);
  EXPECT_EQ(binomialRowCount, 1);
  EXPECT_EQ(binomial(4, 2), 6);
  EXPECT_EQ(binomialRowCount, 5);
  EXPECT_EQ(binomialTable.size(), 15u);
  EXPECT_EQ(binomial(3, 1), 3);
  EXPECT_EQ(binomialRowCount, 5);  // a lookup
  EXPECT_EQ(binomial(6, 3), 20);
  EXPECT_EQ(binomialRowCount, 7);

  EXPECT_EQ(factorial(0), 1);
  EXPECT_EQ(factorial(5), 120);
  EXPECT_EQ(factorialCount, 6);
  EXPECT_EQ(factorial(3), 6);
  EXPECT_EQ(factorialCount, 6);
  EXPECT_TRUE(invariantsHold());
}

// Every coefficient of the first 41 rows against GMP: exact where it fits
// in an int, overflow_error where it does not (from C(34, 16) on).
TEST(BinomialTables, MatchExactCoefficientsAndRefuseOverflow) {
  const mpz_class intMax = std::numeric_limits<std::int32_t>::max();
  int refused = 0;
  for (int n = 0; n <= 40; ++n) {
    for (int k = 0; k <= n; ++k) {
      mpz_class exact;
      mpz_bin_uiui(exact.get_mpz_t(), n, k);
      if (exact <= intMax) {
        EXPECT_EQ(binomial(n, k), exact.get_si()) << n << " " << k;
      } else {
        // C(34, 15) = 1855967520 still fits and C(34, 16) = 2203961430 does not. The refusal is
        // therefore per coefficient, and the small entries of the same row must stay available.
        EXPECT_THROW(binomial(n, k), std::overflow_error) << n << " " << k;
        EXPECT_GE(n, 34);
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(invariantsHold());
}

TEST(BinomialTables, ArgumentsOutsideTheContractReadNothing) {
  // Earlier tests may have grown the table, so the count is read here instead of assumed.
  const int rows = binomialRowCount;
  EXPECT_EQ(binomial(3, -1), 0);
  EXPECT_EQ(binomial(3, 4), 0);
  EXPECT_EQ(binomial(-1, 0), 0);
  EXPECT_EQ(binomial(-5, -7), 0);
  EXPECT_EQ(binomial(rows + 10, rows + 11), 0);  // no growth for a k beyond n
  EXPECT_EQ(binomialRowCount, rows);
  EXPECT_THROW(factorial(-1), std::domain_error);
  EXPECT_TRUE(invariantsHold());
}

TEST(BinomialTables, FactorialsUpToTwelveAndOverflowBeyond) {
  // Counting down asks for the largest factorial first, so the later calls are lookups.
  for (int n = 12; n >= 0; --n) {
    mpz_class exact;
    mpz_fac_ui(exact.get_mpz_t(), n);
    EXPECT_EQ(factorial(n), exact.get_si()) << n;
  }
  EXPECT_THROW(factorial(13), std::overflow_error);
  EXPECT_THROW(factorial(1000), std::overflow_error);
  // 13! = 6227020800 exceeds the int range, and the refused calls leave just 0! to 12! stored.
  EXPECT_EQ(factorialCount, 13);
  EXPECT_TRUE(invariantsHold());
}

// Rows from 34 on contain coefficients too large for an int, yet their edges must still be
// returned.
TEST(BinomialTables, EdgesOfEveryRow) {
  for (int n = 0; n <= 60; ++n) {
    EXPECT_EQ(binomial(n, 0), 1);
    EXPECT_EQ(binomial(n, n), 1);
    if (n >= 1) {
      EXPECT_EQ(binomial(n, 1), n);
    }
    EXPECT_EQ(binomial(n + 1, n), n + 1);
  }
}

}  // namespace
