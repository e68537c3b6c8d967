#include "graphics/kernel/number_text.h"

#include <cstddef>
#include <locale>
#include <sstream>
#include <string>

#include "numerics/intervals/rounding.h"

namespace rigo::fenra {

namespace {
constexpr std::size_t exponentDigits = 3;

// Pads the exponent that the C library writes with two digits to three.
void widen_exponent(std::string& text) {
  std::size_t e = text.find('e');
  if (e == std::string::npos || e + 1 >= text.size()) return;
  std::size_t digits = e + 2;  // behind the exponent's sign
  std::size_t count = text.size() - digits;
  if (count < exponentDigits) text.insert(digits, exponentDigits - count, '0');
}
}  // namespace

std::string number_text(double x, int precision) {
  // The C library rounds decimal digits in the direction in force.
  rigo::rounding::NearestGuard nearest;
  std::ostringstream out;
  // The classic locale keeps the point a point, whatever the toolkit set.
  out.imbue(std::locale::classic());
  out.precision(precision < 0 ? defaultNumberPrecision : precision);
  out << x;
  std::string text = out.str();
  widen_exponent(text);
  return text;
}

template <typename T>
T leading_number(const char* text, int* consumed) {
  rigo::rounding::NearestGuard nearest;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  int taken = 0;
  // A failed extraction stores 0 when no number was there, the type's
  // nearest limit when the number was out of range.
  if (!(in.fail() && value == T{})) {
    in.clear();  // at the end of the text the position is the length
    taken = static_cast<int>(in.tellg());
  }
  if (consumed != nullptr) *consumed = taken;
  return value;
}

template double leading_number<double>(const char*, int*);
template int leading_number<int>(const char*, int*);
template long leading_number<long>(const char*, int*);

}  // namespace rigo::fenra
