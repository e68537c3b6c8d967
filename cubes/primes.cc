#include "cubes/primes.h"

#include <climits>

#include "cubes/channels.h"

namespace tessel::homology {

namespace {
// True if some d in 2 .. sqrt(c) divides c; d <= c / d keeps d * d from
// overflowing near the top of the int range.
bool hasDivisor(int c) {
  for (int d = 2; d <= c / d; ++d)
    if (c % d == 0) return true;
  return false;
}
}  // namespace

int nextPrime(int n) {
  // INT_MAX is prime, so the search ends before the candidate overflows.
  for (int c = n < 2 ? 2 : n;; ++c)
    if (!hasDivisor(c)) return c;
}

int isPrime(int n) { return n >= 2 && !hasDivisor(n); }

int primeAtLeast(int n) {
  if (n == 0) return 0;
  // |INT_MIN| has no prime at least as large in the int range; take the
  // largest prime there is rather than overflow.
  if (n == INT_MIN) return INT_MAX;
  if (n < 0) n = -n;
  while (!isPrime(n)) ++n;
  return n;
}

int invertModulo(int a, int p) {
  if (a == 1 || a == p - 1) return a;
  dbgOut << "  (inversion of " << a << ")" << '\n';
  std::uint32_t base = static_cast<std::uint32_t>(a);
  const std::uint32_t modulus = static_cast<std::uint32_t>(p);
  std::uint32_t result = 1;
  std::uint32_t e = modulus - 2;
  while (e != 0) {
    if (e & 1u) {
      result = (result * base) % modulus;
      --e;
    } else {
      base = (base * base) % modulus;
      e /= 2;
    }
  }
  return static_cast<int>(result);
}

}  // namespace tessel::homology
