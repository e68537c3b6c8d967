// Exact comparisons of the parts of second-order doubleton sets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dynsys/c2rect2.h"

namespace c2test {

using Set = rigo::dynset::C2rect2<Matrix<rigo::Interval, 3, 3>>;

// Endpoints are compared with ==, without tolerance; a NaN endpoint makes the result false even
// for an interval compared with itself.
inline bool same(const rigo::Interval& a, const rigo::Interval& b) {
  return a.left() == b.left() && a.right() == b.right();
}

// The length of b is not checked: b must hold at least as many intervals as a, and further ones
// are ignored.
template <typename Container>
bool sameAll(const Container& a, const Container& b) {
  auto j = b.begin();
  for (const rigo::Interval& e : a) {
    if (!same(e, *j++)) return false;
  }
  return true;
}

inline bool sameCoeff(const rigo::map::C2Coeff& a, const rigo::map::C2Coeff& b) {
  // The loop takes its bound from a alone, so unequal dimensions must be turned away before b is
  // indexed.
  if (a.m_dimension != b.m_dimension) return false;
  for (int e = 0; e < a.size(); ++e) {
    if (!same(a.m_elements[e], b.m_elements[e])) return false;
  }
  return true;
}

// Each of the nine entries must have zero width: isPoint(m, 1) asks for the unit matrix,
// isPoint(m, 0) for the zero matrix.
inline bool isPoint(const Matrix<rigo::Interval, 3, 3>& m, double diagonal, double offDiagonal = 0) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double v = i == j ? diagonal : offDiagonal;
      if (!same(m[i][j], rigo::Interval(v, v))) return false;
    }
  }
  return true;
}

// The dimension is not looked at, so callers that care about it compare it themselves.
inline bool isZero(const rigo::map::C2Coeff& c) {
  for (int e = 0; e < c.size(); ++e) {
    if (!same(c.m_elements[e], rigo::Interval(0, 0))) return false;
  }
  return true;
}

// Every field but the norm object, bit for bit.
inline ::testing::AssertionResult sameSet(const Set& a, const Set& b) {
  // Collects the name of each differing part, so that one failure reports all of them.
  std::string diff;
  if (a.dimension() != b.dimension()) diff += " dimension";
  // NaN differs from itself under ==, so two NaN factors are accepted as equal by the second half
  // of the condition.
  if (!(a.factor() == b.factor() || (a.factor() != a.factor() && b.factor() != b.factor()))) diff += " factor";
  if (!sameAll(a.get_x(), b.get_x())) diff += " x";
  if (!sameAll(a.get_r(), b.get_r())) diff += " r";
  if (!sameAll(a.get_r0(), b.get_r0())) diff += " r0";
  if (!sameAll(a.get_B(), b.get_B())) diff += " B";
  if (!sameAll(a.get_C(), b.get_C())) diff += " C";
  if (!sameAll(a.get_D(), b.get_D())) diff += " D";
  if (!sameAll(a.get_Bjac(), b.get_Bjac())) diff += " Bjac";
  if (!sameAll(a.get_R(), b.get_R())) diff += " R";
  if (!sameAll(a.get_Cjac(), b.get_Cjac())) diff += " Cjac";
  if (!sameAll(a.get_R0(), b.get_R0())) diff += " R0";
  if (!sameCoeff(a.get_H(), b.get_H())) diff += " H";
  if (!sameCoeff(a.get_Hr(), b.get_Hr())) diff += " Hr";
  if (!sameCoeff(a.get_Hr0(), b.get_Hr0())) diff += " Hr0";
  if (!sameCoeff(a.secondOrderEnclosure(), b.secondOrderEnclosure())) diff += " Henc";
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the sets differ in" << diff;
}

}  // namespace c2test
