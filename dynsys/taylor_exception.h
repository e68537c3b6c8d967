// The error of a Taylor integrator that finds no a-priori enclosure of the
// solutions over one step. It keeps the set and the step, and its text
// names both, on several lines.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "numerics/linalg/linalg_io.h"

namespace rigo::dynsys {

template <typename VectorT>
class TaylorException : public std::runtime_error {
 public:
  using VectorType = VectorT;
  using ScalarType = typename VectorT::ScalarType;

  // The text: the message, then "the set: " with the set and
  // "time step: " with the step, each on its own line. The ends of the
  // intervals are written outward (left rounded down, right rounded up).
  TaylorException(const std::string& message, const VectorType& set, const ScalarType& step)
      : std::runtime_error(message), m_set(set), m_step(step) {
    std::ostringstream text;
    text << message << "\n"
         << "the set: " << m_set << "\n"
         << "time step: ";
    writeInterval(text, m_step);
    text << "\n";
    m_text = text.str();
  }

  const char* what() const noexcept override { return m_text.c_str(); }

  const VectorType& set() const { return m_set; }
  const ScalarType& step() const { return m_step; }

 private:
  VectorType m_set;
  ScalarType m_step;
  std::string m_text;
};

}  // namespace rigo::dynsys
