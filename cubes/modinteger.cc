/*
 * Arithmetic on chain coefficients in a ring chosen at run time by one global modulus. The
 * operators read it on entry: when it is nonzero they bring the result back into 0 .. p-1, and
 * when it is zero, sums, products and negations that leave 16 bits throw. A value does not record
 * its modulus, so coefficients made under one modulus must not be used under another.
 */
#include "cubes/modinteger.h"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "cubes/primes.h"

namespace tessel::homology {

std::int32_t coefModulus = 0;

namespace {

bool fits16(std::int64_t n) { return n >= INT16_MIN && n <= INT16_MAX; }

// n reduced into 0 .. p-1; wide, so that |INT_MIN| is representable.
std::int16_t reduce(std::int64_t n, std::int32_t p) {
  if (n >= 0) return static_cast<std::int16_t>(n % p);
  // For n = -7 and p = 5, 7 % 5 = 2 gives 5 - 2 = 3. A remainder of 0 stays 0, because p itself is
  // out of range.
  const std::int64_t r = (-n) % p;
  return static_cast<std::int16_t>(r == 0 ? 0 : p - r);
}

// A ring text kept with the modulus it was made for.
template <std::size_t N>
struct ringText {
  char text[N] = "";
  // Matches no modulus, so the first get builds the text even for modulus 0.
  std::int32_t madeFor = -1;

  template <typename Format>
  const char* get(Format format) {
    if (madeFor != coefModulus) {
      std::ostringstream s;
      format(s, coefModulus);
      std::strncpy(text, s.str().c_str(), N - 1);
      text[N - 1] = '\0';
      madeFor = coefModulus;
    }
    // Points into the shared buffer: a call after a change of modulus overwrites the text earlier
    // callers hold.
    return text;
  }
};

ringText<32> symbolText;
ringText<48> nameText;

}  // namespace

const char* ringSymbol() {
  return symbolText.get([](std::ostream& s, std::int32_t p) {
    if (p) s << "Z_" << p;
    else s << "Z";
  });
}

const char* ringName() {
  return nameText.get([](std::ostream& s, std::int32_t p) {
    if (p) s << "Z modulo " << p;
    else s << "the ring of integers";
  });
}

modInteger& modInteger::operator=(int n) {
  const std::int32_t p = coefModulus;
  if (p) {
    value_ = reduce(n, p);
  } else {
    if (!fits16(n)) throw "Number out of range at assignment.";
    value_ = static_cast<std::int16_t>(n);
  }
  return *this;
}

modInteger operator+(modInteger x, modInteger y) {
  const std::int32_t p = coefModulus;
  std::int32_t sum = std::int32_t{x.value_} + y.value_;
  modInteger r;
  if (p) {
    // Both operands are below p, so one subtraction is enough: modulo 7, 5 + 6 = 11 becomes 4.
    if (sum >= p) sum -= p;
  } else if (!fits16(sum)) {
    throw "Number out of range (+).";
  }
  r.value_ = static_cast<std::int16_t>(sum);
  return r;
}

modInteger operator*(modInteger x, modInteger y) {
  const std::int32_t p = coefModulus;
  const std::int32_t product = std::int32_t{x.value_} * y.value_;
  modInteger r;
  if (p) {
    r.value_ = reduce(product, p);
  } else {
    if (!fits16(product)) throw "Number out of range (*).";
    r.value_ = static_cast<std::int16_t>(product);
  }
  return r;
}

modInteger modInteger::operator-() const {
  const std::int32_t p = coefModulus;
  modInteger r;
  if (p) {
    r.value_ = static_cast<std::int16_t>(value_ ? p - value_ : 0);
  } else {
    if (value_ == INT16_MIN) throw "Number out of range (unary -).";
    r.value_ = static_cast<std::int16_t>(-value_);
  }
  return r;
}

modInteger operator/(modInteger x, modInteger y) {
  const std::int32_t p = coefModulus;
  modInteger r;
  if (p) {
    // Modulo 7 the inverse of 5 is 3, so 3 / 5 gives 3 * 3 = 9, reduced to 2.
    const std::int32_t product = std::int32_t{x.value_} * invertModulo(y.value_, p);
    r.value_ = reduce(product, p);
  } else {
    r.value_ = static_cast<std::int16_t>(x.value_ / y.value_);
  }
  return r;
}

int modInteger::delta() const {
  if (coefModulus) return value_ != 0;
  // Negated as int, so -32768 gives 32768.
  return value_ < 0 ? -value_ : value_;
}

std::ostream& operator<<(std::ostream& out, modInteger x) { return out << static_cast<int>(x); }

}  // namespace tessel::homology
