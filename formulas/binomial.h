// Binomial coefficients and factorials as 32-bit ints, answered from
// process-wide tables that grow on demand and are kept until the process
// ends. Not thread-safe: only the computing thread calls them.
#pragma once

#include <cstdint>
#include <vector>

// C(n, k). 0 when k < 0, k > n or n < 0. Throws std::overflow_error when
// C(n, k) does not fit in an int (from C(34, 17) on).
int binomial(int n, int k);

// n!. Throws std::overflow_error for n > 12, whose factorial does not fit in
// an int, and std::domain_error for n < 0.
int factorial(int n);

// The tables, for inspection. Row n of the triangle starts at n(n+1)/2 and
// holds C(n,0)..C(n,n); an entry that does not fit in an int is stored as
// -1. The triangle holds binomialRowCount complete rows, the factorial
// table factorialCount entries.
extern std::vector<std::int32_t> binomialTable;
extern int binomialRowCount;
extern std::vector<std::int32_t> factorialTable;
extern int factorialCount;
