// Prime search by trial division (hash-table sizes are primes) and the
// inverse modulo a prime.
#pragma once

#include <cstdint>

namespace tessel::homology {

// The smallest prime >= n; any n <= 1 gives 2.
int nextPrime(int n);
// 1 if n is prime, else 0 (0 for every n < 2).
int isPrime(int n);
// 0 for n = 0, otherwise the smallest prime >= |n|.
int primeAtLeast(int n);
// The inverse of a modulo the prime p, for 1 <= a <= p - 1, as a^(p-2) mod p;
// traced on dbgOut unless a is its own inverse. Other arguments give a
// meaningless result.
int invertModulo(int a, int p);

// An integer that always holds the smallest prime at least as large as the
// value last given to it.
class roundedPrime {
 public:
  roundedPrime(int n = 0) : value_(nextPrime(n)) {}
  roundedPrime& operator=(int n) {
    value_ = nextPrime(n);
    return *this;
  }
  operator int() const { return value_; }

 private:
  std::int32_t value_;
};

}  // namespace tessel::homology
