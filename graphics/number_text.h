// The kernel's text of a double, shared by everything that writes numbers
// for people (kernel strings, frame streams).
#pragma once

#include <string>

namespace rigo::fenra {

// Significant digits of the kernel's default number format.
constexpr int defaultNumberPrecision = 6;

// x as formatted output of a stream in its default floating-point format
// with the given precision writes it (C's %g: at most `precision`
// significant digits, trailing zeros and a trailing point dropped, exponent
// form when the decimal exponent is below -4 or not below the precision),
// except that the exponent has a sign and at least three digits:
// 1234567 gives "1.23457e+006", 0.00001 "1e-005", 3.0 "3". Infinities and
// NaNs give "inf", "-inf", "nan", "-nan". A precision of 0 counts as 1, a
// negative one as 6, as in C. The digits are rounded to nearest whatever
// the rounding direction in force, and do not depend on the C locale.
std::string number_text(double x, int precision = defaultNumberPrecision);

}  // namespace rigo::fenra
