// The exception of interval operations: a message and the two ends of the
// offending operand.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "numerics/intervals/rounding.h"

namespace rigo::intervals {

template <typename BoundType>
class IntervalError : public std::runtime_error {
 public:
  IntervalError(const std::string& message, BoundType left, BoundType right)
      : std::runtime_error(message), m_left(left), m_right(right), m_text(compose(message, left, right)) {}

  // "Interval error: <message>\n   left=<l>  right=<r>", composed once so
  // that the text lives as long as the exception object.
  const char* what() const noexcept override { return m_text.c_str(); }

  BoundType left() const { return m_left; }
  BoundType right() const { return m_right; }

 private:
  static std::string compose(const std::string& message, BoundType left, BoundType right) {
    rigo::rounding::NearestGuard nearest;  // decimal digits in round-to-nearest
    std::ostringstream text;
    text << "Interval error: " << message << "\n   left=" << left << "  right=" << right;
    return text.str();
  }

  BoundType m_left;
  BoundType m_right;
  std::string m_text;
};

}  // namespace rigo::intervals
