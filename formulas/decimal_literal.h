// Number literals of formula text, read exactly and converted to doubles
// independently of the locale and of the rounding direction in force.
#pragma once

#include <string>

namespace rigo::map {

// A decimal literal: digits with at most one '.', at least one digit, and
// an optional exponent ('e' or 'E', an optional sign, digits), optionally
// preceded by a sign where the caller allows one. Held exactly as
// sign * digits * 10^exponent, so that comparisons and the subtraction of 1
// involve no rounding.
class DecimalLiteral {
 public:
  // Reads the whole text; false unless it is a literal whose value rounds
  // to a finite double ("2x", "1e", "inf", "1e400" are not literals).
  static bool parse(const std::string& text, bool allowSign,
                    DecimalLiteral& out);

  bool isZero() const { return m_digits.empty(); }
  // Exact comparison with a small integer.
  bool equals(int value) const;
  // The exact value minus one.
  DecimalLiteral minusOne() const;
  // Plain positional notation without an exponent ("-0.5", "999999"), so
  // that the text reads back as exactly this value.
  std::string toPlainText() const;

 private:
  bool m_negative = false;
  std::string m_digits;  // no leading or trailing zeros; empty for zero
  long long m_exponent = 0;
};

// The double nearest to a whole, finite literal (no sign), in v. False when
// text is not such a literal.
bool nearestDouble(const std::string& text, double& v);

// The largest double at most and the smallest double at least the exact
// value of a whole, finite literal (no sign). False when text is not such a
// literal; lower == upper exactly when a double holds the value.
bool enclosingDoubles(const std::string& text, double& lower, double& upper);

}  // namespace rigo::map
