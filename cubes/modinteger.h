// Chain coefficients: the integers modulo the prime coefModulus, or the
// plain integers in 16 bits (with overflow checks) while it is 0.
#pragma once

#include <cstdint>
#include <ostream>

namespace tessel::homology {

// 0: integers; a prime p below 32768: the integers modulo p. Read by every
// coefficient operation.
extern std::int32_t coefModulus;

// "Z_p" or "Z"; the text changes when the modulus has changed.
const char* ringSymbol();
// "Z modulo p" or "the ring of integers".
const char* ringName();

class modInteger {
 public:
  modInteger() = default;
  modInteger(int n) { *this = n; }
  // Reduces n modulo p; throws "Number out of range at assignment." when
  // p = 0 and n does not fit in 16 bits.
  modInteger& operator=(int n);

  friend modInteger operator+(modInteger x, modInteger y);
  friend modInteger operator*(modInteger x, modInteger y);
  modInteger operator-() const;
  // y must be invertible modulo p; with p = 0 the quotient is truncated
  // toward zero, and y must not be 0.
  friend modInteger operator/(modInteger x, modInteger y);

  // The pivot measure: |x| for the integers, 1 or 0 modulo p. A coefficient
  // with delta 1 is invertible.
  int delta() const;

  bool operator==(const modInteger&) const = default;
  explicit operator int() const { return value_; }

 private:
  std::int16_t value_ = 0;
};

std::ostream& operator<<(std::ostream& out, modInteger x);

}  // namespace tessel::homology
