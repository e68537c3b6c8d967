/*
 * Reads number text into an exact decimal form and converts it to doubles, two tasks that stay
 * separate. DecimalLiteral::parse settles the grammar and lets convertNearest reject values
 * without a finite double, then reduces the digits to one canonical form. The comparison, the
 * subtraction of one and the plain text work on that form alone, with integer steps on digit
 * strings. nearestDouble and enclosingDoubles use parse as their gate and afterwards convert the
 * original text, not the stored digits.
 */
#include "formulas/decimal_literal.h"

#include <cerrno>
#include <charconv>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <system_error>

#include "numerics/intervals/rounding.h"

namespace rigo::map {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Magnitudes as decimal digit strings without leading zeros ("" is zero).
int compareMagnitude(const std::string& a, const std::string& b) {
  // Without leading zeros the longer string is the larger number, so "99" is below "100". At equal
  // length character order is numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string stripLeadingZeros(std::string s) {
  std::size_t z = s.find_first_not_of('0');
  return z == std::string::npos ? std::string() : s.substr(z);
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
  std::string r;
  int carry = 0;
  // The loop also runs for a last carry: 95 + 7 writes 2, then 0, then 1, giving "102".
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    r.insert(r.begin(), static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  return stripLeadingZeros(r);
}

// a - b for a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
  std::string r;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    borrow = d < 0;
    if (borrow) d += 10;
    r.insert(r.begin(), static_cast<char>('0' + d));
  }
  // The result can be shorter than a: 100 - 1 builds "099", which becomes "99", and equal operands
  // give the empty string for zero.
  return stripLeadingZeros(r);
}

// The unsigned literal at the start of text, converted to the nearest
// double whatever the rounding direction and locale; false unless the
// conversion takes the whole text and stays within the doubles.
bool convertNearest(const char* first, const char* last, double& v) {
  rigo::rounding::NearestGuard nearest;
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  // from_chars stops quietly at the first character it cannot use, hence the test of ptr. It also
  // accepts "inf" and "nan", which isfinite turns down.
  return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

locale_t cLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// strtod rounds in the direction in force (glibc reads it from the x87
// unit, which fesetround sets together with SSE).
double convertDirected(const std::string& text, int direction) {
  // The direction stays in force on return, so the caller must hold a guard that restores it.
  std::fesetround(direction);
  double v = strtod_l(text.c_str(), nullptr, cLocale());
  rigo::rounding::barrier(v);
  return v;
}

}  // namespace

bool DecimalLiteral::parse(const std::string& text, bool allowSign,
                           DecimalLiteral& out) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  bool negative = false;
  if (allowSign && i < n && text[i] == '-') {
    negative = true;
    ++i;
  }
  // The range check below starts after the sign, which has no influence on whether the magnitude
  // is finite.
  const std::size_t start = i;
  std::string digits;
  long long fractionDigits = 0;
  bool dot = false;
  for (; i < n; ++i) {
    if (isDigit(text[i])) {
      digits += text[i];
      if (dot) ++fractionDigits;
    } else if (text[i] == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  // At least one digit is needed: "." and "e5" end here.
  if (digits.empty()) return false;
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    std::size_t exponentDigits = 0;
    for (; i < n && isDigit(text[i]); ++i, ++exponentDigits) {
      // Saturate: a larger exponent fails the range check below anyway,
      // except on a zero mantissa, where it does not matter.
      if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentDigits == 0) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return false;
  double v;
  if (!convertNearest(text.data() + start, text.data() + n, v)) return false;

  DecimalLiteral lit;
  lit.m_digits = stripLeadingZeros(digits);
  // Each digit after the dot lowers the exponent by one. "12.50" gives digits 1250 with exponent
  // -2, and dropping the trailing zero makes it 125 with exponent -1.
  lit.m_exponent = exponent - fractionDigits;
  while (!lit.m_digits.empty() && lit.m_digits.back() == '0') {
    lit.m_digits.pop_back();
    ++lit.m_exponent;
  }
  // Zero has a single form, so "0.00" and "-0" compare equal field by field.
  if (lit.m_digits.empty()) lit.m_exponent = 0;
  lit.m_negative = negative && !lit.m_digits.empty();
  // out is written only on success; a failed parse leaves it as it was.
  out = lit;
  return true;
}

bool DecimalLiteral::equals(int value) const {
  DecimalLiteral other;
  parse(std::to_string(value), true, other);
  // Comparing fields is enough because both sides are canonical: 10, "10.0" and "1e1" are all held
  // as digit 1 with exponent 1.
  return m_negative == other.m_negative && m_digits == other.m_digits &&
         m_exponent == other.m_exponent;
}

DecimalLiteral DecimalLiteral::minusOne() const {
  // Both operands as integers scaled by 10^scale.
  const long long scale = m_exponent < 0 ? m_exponent : 0;
  // Both numbers are brought to the smaller exponent. For 0.25 the scale is -2, value is "25" and
  // one is "100"; the difference 75 taken negative is -0.75. For 3e2 the scale is 0 and "300" -
  // "1" gives 299.
  std::string value = m_digits;
  if (!value.empty()) value.append(static_cast<std::size_t>(m_exponent - scale), '0');
  std::string one = "1" + std::string(static_cast<std::size_t>(-scale), '0');

  DecimalLiteral r;
  if (m_negative) {
    r.m_digits = addMagnitudes(value, one);
    r.m_negative = true;
  } else if (compareMagnitude(value, one) >= 0) {
    r.m_digits = subtractMagnitudes(value, one);
  } else {
    r.m_digits = subtractMagnitudes(one, value);
    r.m_negative = true;
  }
  r.m_exponent = scale;
  // Restores the canonical form, as 11 - 1 leaves "10", stored as 1 with exponent 1.
  while (!r.m_digits.empty() && r.m_digits.back() == '0') {
    r.m_digits.pop_back();
    ++r.m_exponent;
  }
  if (r.m_digits.empty()) {
    r.m_exponent = 0;
    r.m_negative = false;
  }
  return r;
}

std::string DecimalLiteral::toPlainText() const {
  if (m_digits.empty()) return "0";
  std::string s = m_negative ? "-" : "";
  const long long len = static_cast<long long>(m_digits.size());
  if (m_exponent >= 0) {
    s += m_digits;
    s.append(static_cast<std::size_t>(m_exponent), '0');
  } else if (-m_exponent < len) {
    // Digits 125 with exponent -1 put the point at 2: "12.5".
    const std::size_t point = static_cast<std::size_t>(len + m_exponent);
    s += m_digits.substr(0, point) + "." + m_digits.substr(point);
  } else {
    s += "0.";
    // Digit 5 with exponent -3 needs two zeros after the point: "0.005". When the exponent just
    // uses up the digits no zero is added, as in "0.25".
    s.append(static_cast<std::size_t>(-m_exponent - len), '0');
    s += m_digits;
  }
  return s;
}

bool nearestDouble(const std::string& text, double& v) {
  DecimalLiteral lit;
  // lit serves only as a check, since from_chars by itself would also take a leading minus.
  if (!DecimalLiteral::parse(text, false, lit)) return false;
  return convertNearest(text.data(), text.data() + text.size(), v);
}

bool enclosingDoubles(const std::string& text, double& lower, double& upper) {
  DecimalLiteral lit;
  if (!DecimalLiteral::parse(text, false, lit)) return false;
  // The guard restores both rounding units when the scope ends.
  rigo::rounding::NearestGuard restore;
  // strtod_l may set errno on a result out of range, so the caller's value is kept and put back.
  const int savedErrno = errno;
  lower = convertDirected(text, FE_DOWNWARD);
  upper = convertDirected(text, FE_UPWARD);
  errno = savedErrno;
  return true;
}

}  // namespace rigo::map
