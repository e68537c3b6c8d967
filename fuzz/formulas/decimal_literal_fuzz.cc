// Decimal literals of formula text, checked against their exact values:
// the text is read here independently into a GMP rational, and the
// library's reading must agree with it exactly. The nearest double is the
// one MPFR rounds to (53 bits, the double exponent range and subnormals),
// the enclosing doubles are the neighbours around the value, and the exact
// value minus one is written as a plain literal of exactly that value. The
// first byte says whether a sign is allowed; the rest is the text.
#include <gmpxx.h>
#include <mpfr.h>

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formulas/decimal_literal.h"

namespace {

using rigo::map::DecimalLiteral;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the text is, read by the grammar of a literal: digits with at most
// one '.', at least one digit, an optional exponent ('e' or 'E', a sign,
// digits), a leading '-' only where allowed.
enum class Reading { Malformed, Exact, Overflow, Underflow };

// The range check keeps the exact powers of ten small for literals with
// exponents; plain texts (no exponent) are read without it, since their
// digits bound their size.
Reading readExactly(const std::string& text, bool allowSign, mpq_class& q, bool checkRange = true) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (allowSign && i < n && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::string digits;
  long fraction = 0;
  bool dot = false;
  for (; i < n && (isDigit(text[i]) || (text[i] == '.' && !dot)); ++i) {
    if (text[i] == '.') {
      dot = true;
    } else {
      digits += text[i];
      if (dot) ++fraction;
    }
  }
  if (digits.empty()) return Reading::Malformed;
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t start = i;
    for (; i < n && isDigit(text[i]); ++i)
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    if (i == start) return Reading::Malformed;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return Reading::Malformed;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    q = 0;
    return Reading::Exact;
  }
  const long significant = static_cast<long>(digits.size() - first);
  const long scale = exponent - fraction;  // value = digits * 10^scale
  // 10^(significant + scale - 1) <= |value| < 10^(significant + scale).
  if (checkRange && significant + scale - 1 > 309) return Reading::Overflow;
  if (checkRange && significant + scale < -330) return Reading::Underflow;
  mpz_class m(digits.substr(first), 10), p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(scale)));
  q = scale >= 0 ? mpq_class(m * p) : mpq_class(m, p);
  q.canonicalize();
  if (negative) q = -q;
  return Reading::Exact;
}

// The double nearest to q, ties to even, with the double's subnormals and
// overflow to infinity.
double nearest(const mpq_class& q) {
  mpfr_t x;
  mpfr_init2(x, 53);
  const int t = mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
  mpfr_subnormalize(x, t, MPFR_RNDN);
  const double d = mpfr_get_d(x, MPFR_RNDN);
  mpfr_clear(x);
  return d;
}

// a <= q, with infinities compared as such.
bool atMost(double a, const mpq_class& q) { return a == -INFINITY || (a != INFINITY && mpq_class(a) <= q); }
bool atLeast(double a, const mpq_class& q) { return a == INFINITY || (a != -INFINITY && mpq_class(a) >= q); }

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "decimal literal %s: '%s'\n", what, text.c_str());
  std::abort();
}

void check(const std::string& text, bool allowSign) {
  mpq_class q;
  const Reading reading = readExactly(text, allowSign, q);
  DecimalLiteral literal;
  const bool parsed = DecimalLiteral::parse(text, allowSign, literal);
  // A literal is taken exactly when it is well formed and rounds to a
  // finite double that is zero only for the value zero.
  const bool roundsFinite = reading == Reading::Exact && std::isfinite(nearest(q)) && (q == 0 || nearest(q) != 0);
  if (parsed != roundsFinite) fail("parse", text);
  if (!parsed) return;

  if (literal.isZero() != (q == 0)) fail("isZero", text);
  for (int m = -2; m <= 3; ++m)
    if (literal.equals(m) != (q == m)) fail("equals", text);
  const std::string plain = literal.minusOne().toPlainText();
  mpq_class p;
  // q - 1 can lie far below the double range (1 + 10^-500 - 1).
  if (plain.find_first_of("eE") != std::string::npos ||
      readExactly(plain, true, p, false) != Reading::Exact || p != q - 1)
    fail("minusOne", text);

  // The conversions take the literal without its sign.
  const bool negative = text[0] == '-';
  const std::string unsignedText = negative ? text.substr(1) : text;
  const mpq_class magnitude = negative ? mpq_class(-q) : q;
  double v = -1.0;
  if (!rigo::map::nearestDouble(unsignedText, v) || v != nearest(magnitude)) fail("nearestDouble", text);
  double lower = 0.0, upper = 0.0;
  if (!rigo::map::enclosingDoubles(unsignedText, lower, upper)) fail("enclosingDoubles", text);
  if (!atMost(lower, magnitude) || !atLeast(upper, magnitude)) fail("enclosure", text);
  const bool exact = std::isfinite(lower) && mpq_class(lower) == magnitude;
  if (exact ? lower != upper : std::nextafter(lower, INFINITY) != upper) fail("neighbours", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4097) return -1;
  static const bool doubleRange = [] {
    mpfr_set_emin(-1073);  // 2^-1074, the least subnormal, is 0.5 * 2^-1073
    mpfr_set_emax(1024);
    return true;
  }();
  (void)doubleRange;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // The readers must not depend on the rounding direction in force; the
  // exact side does not use it.
  const int directions[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  std::fesetround(directions[(data[0] >> 1) % 4]);
  check(text, data[0] & 1);
  std::fesetround(FE_TONEAREST);
  return 0;
}
