// Operators and conversions of the kernel strings: concatenation,
// appending, taking characters and numbers off the front, the texts of
// doubles (the kernel's default format and an exact hexadecimal form),
// integer values of texts, a number scanner and stream output. Every
// operation that changes a string builds the new text first and assigns it
// through the string's own storage rule.
#pragma once

#include <iosfwd>

#include "graphics/kernel/frstring.h"

namespace rigo::fenra {

frstring operator+(const frstring& a, const frstring& b);
frstring operator+(const char* s, const frstring& b);
frstring operator+(const frstring& a, const char* s);

// A NUL appends nothing.
frstring& operator+=(frstring& s, char c);
frstring& operator+=(frstring& s, const frstring& t);
// x in the kernel's default format (number_text).
frstring& operator+=(frstring& s, double x);
// n as a double in the default format: 1234567 appends "1.23457e+006".
frstring& operator+=(frstring& s, int n);

// c = the first character, which s loses; an empty s gives NUL.
frstring& operator>>(frstring& s, char& c);
// The number read by a stream's formatted extraction (leading white space
// skipped); s keeps what the extraction did not consume. When no number
// starts the text the number is 0 and s is unchanged; a number beyond the
// type's range gives the type's nearest limit and is consumed.
frstring& operator>>(frstring& s, double& x);
frstring& operator>>(frstring& s, int& n);

// s = x in the kernel's default format.
frstring& format_double(frstring& s, double x);
frstring double_text(double x);

// '0'-'9', 'A'-'F' for v = 0..15.
frstring hex_digit(int v);
// Two hexadecimal digits, high four bits first.
frstring hex_byte(int b);
// The exact 21-character form of a double: sign (" " or "-"), "1." or "0."
// (zeros and subnormals), 13 hexadecimal fraction digits, then "e+" or "e-"
// and the unbiased exponent in 3 hexadecimal digits; "e 000" for zeros and
// subnormals, "nn7FF" for infinities and NaNs. 1.0 gives
// " 1.0000000000000e+000", 1024.0 " 1.0000000000000e+00A".
frstring hex_text(double x);

// An optional sign directly followed by decimal digits, clamped to the int
// range; 0 when no digit follows (white space is not skipped).
int int_value(const frstring& s);
// Sums of int values, clamped to the int range.
int value_sum(int n, const frstring& s);
int value_sum(const frstring& s, int n);
int value_sum(const frstring& a, const frstring& b);

// The next number from pos on: skips to the first '-', '.' or digit, reads
// an optional '-', digits, and after a '.' fraction digits, and leaves pos
// behind the character that ended the digits (at the length when the text
// ended them). 0 with pos at the length when no number follows. pos is
// clamped into [0, length] first; the integer part is clamped to the int
// range and fraction digits beyond the eighteenth are passed over. On
// "x=-12.5;y" from 0 it gives -12.5 and pos 8.
long double number_at(const frstring& s, int& pos);

std::ostream& operator<<(std::ostream& out, const frstring& s);

}  // namespace rigo::fenra
