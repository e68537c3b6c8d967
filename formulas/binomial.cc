/*
 * Both functions follow one path: deal with arguments outside the table's domain, extend the
 * global table if the request lies past its filled part, then read the entry. The counts, not the
 * vector sizes, tell what is filled, so each count advances only after the entries it covers are
 * written.
 */
#include "formulas/binomial.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

std::vector<std::int32_t> binomialTable;
int binomialRowCount = 0;
std::vector<std::int32_t> factorialTable;
int factorialCount = 0;

namespace {

constexpr std::int32_t kOverflowed = -1;
constexpr int kLargestFactorial = 12;  // 13! > 2^31 - 1

// Rows 0..n-1 hold 1 + 2 + ... + n entries, so row 4 starts at 10; rowStart(n + 1) is therefore
// the size of a table ending with row n.
std::size_t rowStart(int n) {
  const std::size_t m = static_cast<std::size_t>(n);
  return m * (m + 1) / 2;
}

// Rows binomialRowCount..n. An entry whose parents are valid but whose sum
// exceeds the int range, or one of whose parents has overflowed, is marked:
// the entries of the triangle only grow downward.
void growTriangle(int n) {
  binomialTable.resize(rowStart(n + 1), 0);  // may throw; counts unchanged
  if (binomialRowCount == 0) {
    binomialTable[0] = 1;
    binomialRowCount = 1;
  }
  for (int i = binomialRowCount; i <= n; ++i) {
    const std::size_t s = rowStart(i);
    const std::size_t above = rowStart(i - 1);
    binomialTable[s] = 1;
    binomialTable[s + i] = 1;
    for (int j = 1; j < i; ++j) {
      const std::int32_t a = binomialTable[above + j - 1];
      const std::int32_t b = binomialTable[above + j];
      const std::int64_t sum = static_cast<std::int64_t>(a) + b;
      // The parents are tested separately because a marker would slip through the range test:
      // 1855967520 + (-1) for C(35, 16) looks like a valid sum.
      const bool fits = a != kOverflowed && b != kOverflowed &&
                        sum <= std::numeric_limits<std::int32_t>::max();
      binomialTable[s + j] = fits ? static_cast<std::int32_t>(sum) : kOverflowed;
    }
  }
  binomialRowCount = n + 1;
}

}  // namespace

int binomial(int n, int k) {
  if (n < 0 || k < 0 || k > n) return 0;
  if (n >= binomialRowCount) growTriangle(n);
  const std::int32_t value = binomialTable[rowStart(n) + k];
  if (value == kOverflowed) {
    throw std::overflow_error("binomial(" + std::to_string(n) + ", " + std::to_string(k) +
                              ") does not fit in an int");
  }
  return value;
}

int factorial(int n) {
  if (n < 0) throw std::domain_error("factorial of the negative number " + std::to_string(n));
  if (n > kLargestFactorial) {
    throw std::overflow_error("factorial(" + std::to_string(n) + ") does not fit in an int");
  }
  if (n < factorialCount) return factorialTable[n];
  factorialTable.resize(n + 1);
  if (factorialCount == 0) {
    factorialTable[0] = 1;
    factorialCount = 1;
  }
  // The bound checked above keeps each product within 32 bits; the largest is 12! = 479001600.
  for (int j = factorialCount; j <= n; ++j) factorialTable[j] = factorialTable[j - 1] * j;
  factorialCount = n + 1;
  return factorialTable[n];
}
