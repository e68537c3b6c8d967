/*
 * Joins, formats and parses frstring values. Appending builds the joined text in a std::string and
 * assigns it back, with numbers going through number_text; extraction takes a value off the front
 * and leaves the rest. Integer readings are accumulated in 64 bits and clamped to the int range,
 * while number_at scans for the next number from a position it advances, so repeated calls walk
 * through a text.
 */
#include "graphics/kernel/string_ops.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "graphics/kernel/number_text.h"
#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

namespace {

frstring text_of(const std::string& text) {
  frstring result;
  result.assign_chars(text.data(), text.size());
  return result;
}

frstring joined(const char* a, const char* b) { return text_of(std::string(a) + b); }

int clamped_int(std::int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits from text[pos] on, pos left on the first non-digit; the
// value stops growing at limit (the digits are still passed).
std::int64_t clamped_digits(const char* text, int& pos, std::int64_t limit) {
  std::int64_t value = 0;
  for (; is_digit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - '0');
    // Clamping after each digit keeps the value small enough that the next multiplication by 10
    // fits in 64 bits, however many digits follow.
    if (value > limit) value = limit;
  }
  return value;
}

// Formatted extraction of T from the front of s; s keeps the rest.
template <typename T>
frstring& take_number(frstring& s, T& value) {
  int consumed = 0;
  value = leading_number<T>(s.text(), &consumed);
  // When nothing was consumed s stays as it was, but value has still been overwritten.
  if (consumed > 0) s = s.tail(consumed);
  return s;
}

}  // namespace

frstring operator+(const frstring& a, const frstring& b) { return joined(a.text(), b.text()); }

frstring operator+(const char* s, const frstring& b) { return frstring(s) + b; }

frstring operator+(const frstring& a, const char* s) { return a + frstring(s); }

frstring& operator+=(frstring& s, char c) {
  if (c == '\0') return s;
  const char append[2] = {c, '\0'};
  s = joined(s.text(), append);
  return s;
}

frstring& operator+=(frstring& s, const frstring& t) {
  // The joined text is complete before s is assigned, so appending a string to itself works.
  s = joined(s.text(), t.text());
  return s;
}

frstring& operator+=(frstring& s, double x) {
  s = joined(s.text(), number_text(x).c_str());
  return s;
}

// Every int is exact as a double, so both overloads share one number format.
frstring& operator+=(frstring& s, int n) { return s += static_cast<double>(n); }

frstring& operator>>(frstring& s, char& c) {
  // At the end of the text c becomes NUL and s is left alone, which lets a loop stop on NUL.
  c = s.text()[0];
  if (c != '\0') s = s.tail(1);
  return s;
}

frstring& operator>>(frstring& s, double& x) { return take_number(s, x); }

frstring& operator>>(frstring& s, int& n) { return take_number(s, n); }

frstring& format_double(frstring& s, double x) {
  s = double_text(x);
  return s;
}

frstring double_text(double x) { return text_of(number_text(x)); }

frstring hex_digit(int v) {
  // Only the low four bits count, so 0x1F gives "F".
  v &= 0xF;
  const char digit[2] = {static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10)), '\0'};
  return frstring(digit);
}

frstring hex_byte(int b) { return hex_digit((b >> 4) & 0xF) + hex_digit(b & 0xF); }

// Writes sign, 13 hexadecimal fraction digits and the power of two, also in hexadecimal. 10.0 is
// 1.25 times 2^3 and gives " 1.4000000000000e+003"; -0.5 gives "-1.0000000000000e-001".
frstring hex_text(double x) {
  std::uint64_t bits;
  static_assert(sizeof bits == sizeof x);
  std::memcpy(&bits, &x, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

  frstring text(negative ? "-" : " ");
  text += frstring(biased != 0 ? "1." : "0.");
  text += hex_digit(static_cast<int>(fraction >> 48));
  for (int shift = 40; shift >= 0; shift -= 8) {
    text += hex_byte(static_cast<int>((fraction >> shift) & 0xFF));
  }
  // A zero exponent field means zero or a subnormal, which has no implied leading 1; a field of
  // all ones means infinity or NaN.
  if (biased == 0) {
    text += frstring("e 000");
  } else if (biased == 0x7FF) {
    text += frstring("nn7FF");
  } else {
    const int e = biased - 1023;
    const int magnitude = e < 0 ? -e : e;
    text += frstring(e < 0 ? "e-" : "e+");
    // The magnitude is at most 1023, or 3FF, so three digits are enough.
    text += hex_digit(magnitude / 256);
    text += hex_byte(magnitude % 256);
  }
  return text;
}

int int_value(const frstring& s) {
  const char* text = s.text();
  int pos = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    pos = 1;
  }
  // One past the int range on either side, clamped below.
  std::int64_t magnitude = clamped_digits(text, pos, std::int64_t{INT_MAX} + 1);
  // "-2147483648" reaches INT_MIN exactly, while the same digits without the sign are clamped to
  // INT_MAX. Text without leading digits gives 0.
  return clamped_int(negative ? -magnitude : magnitude);
}

int value_sum(int n, const frstring& s) { return clamped_int(std::int64_t{n} + int_value(s)); }

int value_sum(const frstring& s, int n) { return clamped_int(std::int64_t{int_value(s)} + n); }

int value_sum(const frstring& a, const frstring& b) {
  return clamped_int(std::int64_t{int_value(a)} + int_value(b));
}

// From position 0, "x=-12.5,3" gives -12.5 and leaves pos on the 3, the comma having been
// consumed; the next call gives 3, and a further one finds pos at the end and gives 0.
long double number_at(const frstring& s, int& pos) {
  // A decimal text becomes a number in round-to-nearest.
  rigo::rounding::NearestGuard nearest;
  const char* text = s.text();
  const int len = s.length();
  if (pos < 0) pos = 0;
  if (pos > len) pos = len;
  while (pos < len && text[pos] != '-' && text[pos] != '.' && !is_digit(text[pos])) ++pos;
  if (pos == len) return 0;

  long double sign = 1;
  if (text[pos] == '-') {
    sign = -1;
    ++pos;
  }
  const std::int64_t limit = sign < 0 ? std::int64_t{INT_MAX} + 1 : std::int64_t{INT_MAX};
  const std::int64_t value = clamped_digits(text, pos, limit);
  // The character that ended the digits is consumed; the terminator is not.
  const char ended = text[pos];
  if (pos < len) ++pos;

  std::int64_t fraction = 0;
  double divisor = 1;
  if (ended == '.') {
    // Eighteen digits stay exact in 64 bits and in the double divisor.
    constexpr int fractionDigits = 18;
    for (int digits = 0; is_digit(text[pos]); ++pos) {
      // Further digits are passed without being used, so pos still ends up behind the whole
      // number.
      if (digits++ < fractionDigits) {
        fraction = fraction * 10 + (text[pos] - '0');
        divisor *= 10;
      }
    }
    if (pos < len) ++pos;
  }
  return sign * (static_cast<long double>(value) +
                 static_cast<long double>(fraction) / static_cast<long double>(divisor));
}

std::ostream& operator<<(std::ostream& out, const frstring& s) { return out << s.text(); }

}  // namespace rigo::fenra
