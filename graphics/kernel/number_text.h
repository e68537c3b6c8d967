// The kernel's text of a double, and the number at the start of a text:
// shared by everything that writes numbers for people or reads them from
// texts (kernel strings, frame streams).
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

// The number at the start of text as a stream's formatted extraction reads
// it (leading white space skipped), in round-to-nearest and the C locale: 0
// when no number starts the text, the type's nearest limit when the number
// is beyond its range. *consumed is the count of characters taken, 0 when
// no number was there. Made for double, int and long.
template <typename T>
T leading_number(const char* text, int* consumed = nullptr);

}  // namespace rigo::fenra
