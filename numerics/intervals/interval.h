// Closed intervals of doubles with directed rounding: every left end is
// computed rounding toward minus infinity, every right end toward plus
// infinity, so each result contains the results of the operation applied to
// all points of its operands.
//
// The class template is rigo::intervals::Interval<BoundType, Rounding>; the
// system uses it only as Interval<double> (policy DoubleRounding), which
// rigo::Interval names. The arithmetic below keeps upward rounding in force
// (setting it only when another direction was left, by the elementary
// functions or a caller) and takes every left end by negation, which rounds
// it downward without a switch; it never restores round-to-nearest, so
// upward rounding stays in force on the thread after it. + - * and their
// end operations are inlined whole into every caller: in the loops of
// matrix products and Taylor recurrences a call costs more than the
// operation.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

#include "numerics/intervals/interval_error.h"
#include "numerics/intervals/rounding.h"

namespace rigo::intervals {

namespace detail {

// The integer n as the doubles just below and just above it (equal when a
// double holds n exactly). long double holds every 64-bit integer exactly,
// so the comparison decides the direction of the conversion's rounding.
template <std::integral N>
inline void integerBounds(N n, double& lo, double& hi) {
  double d = static_cast<double>(n);
  rounding::barrier(d);
  lo = hi = d;
  if constexpr (std::numeric_limits<N>::digits > std::numeric_limits<double>::digits) {
    const long double exact = static_cast<long double>(n);
    const long double converted = d;
    if (converted > exact) {
      lo = std::nextafter(d, -std::numeric_limits<double>::infinity());
    } else if (converted < exact) {
      hi = std::nextafter(d, std::numeric_limits<double>::infinity());
    }
  }
}

}  // namespace detail

template <typename BoundType, typename Rounding = rounding::DoubleRounding>
class Interval {
 public:
  // Both ends left uninitialised, as for a plain double.
  Interval() = default;
  constexpr Interval(const BoundType& x) : m_left(x), m_right(x) {}
  // The ends exactly as passed: no rounding, no ordering.
  constexpr Interval(const BoundType& left, const BoundType& right) : m_left(left), m_right(right) {}

  // [x, x]; upward rounding is left in force, as after any operation.
  Interval& operator=(const BoundType& x) {
    Rounding::keepUpward();
    m_left = x;
    m_right = x;
    return *this;
  }

  // Enclosures of pi and e between neighbouring doubles.
  static constexpr Interval pi() { return Interval(0x1.921fb54442d18p+1, 0x1.921fb54442d19p+1); }
  static constexpr Interval euler() { return Interval(0x1.5bf0a8b145769p+1, 0x1.5bf0a8b14576ap+1); }

  const BoundType& left() const { return m_left; }
  const BoundType& right() const { return m_right; }
  BoundType& left() { return m_left; }
  BoundType& right() { return m_right; }

  Interval leftPoint() const { return Interval(m_left); }
  Interval rightPoint() const { return Interval(m_right); }

  // [m, m], m the midpoint computed in the direction in force.
  Interval mid() const { return Interval(halvedSum()); }

  // Inclusion tests, on the plain doubles.
  bool isInside(const Interval& b) const { return m_left >= b.m_left && m_right <= b.m_right; }
  bool isStrictlyInside(const Interval& b) const { return m_left > b.m_left && m_right < b.m_right; }
  bool encloses(const Interval& b) const { return b.m_left >= m_left && b.m_right <= m_right; }
  bool strictlyEncloses(const Interval& b) const { return b.m_left > m_left && b.m_right < m_right; }

  // The object becomes its midpoint c (rounded upward); remainder gets what
  // is left over, so that c + remainder encloses the former interval.
  void split(Interval& remainder) { split(*this, remainder); }
  // Either output may be the object itself.
  void split(Interval& mid, Interval& remainder) const {
    Rounding::keepUpward();
    const BoundType c = halvedSum();  // rounded upward
    const Interval rest(-rounding::sub(c, m_left), rounding::sub(m_right, c));
    mid = Interval(c);
    remainder = rest;
  }

  Interval& operator+=(const Interval& b) { return *this = *this + b; }
  Interval& operator-=(const Interval& b) { return *this = *this - b; }
  Interval& operator*=(const Interval& b) {
    if (m_left == 0 && m_right == 0) return *this;
    return *this = *this * b;
  }
  Interval& operator/=(const Interval& b) {
    if (b.m_left <= 0 && b.m_right >= 0) {
      throw IntervalError<BoundType>("Error ***  Possible division by zero in operator /=", b.m_left, b.m_right);
    }
    return *this = quotient(*this, b);
  }

  [[gnu::always_inline]] friend Interval operator+(const Interval& a, const Interval& b) {
    Rounding::keepUpward();
    const BoundType l = rounding::addDownward(a.m_left, b.m_left);
    const BoundType r = rounding::add(a.m_right, b.m_right);
    return Interval(l, r);
  }

  [[gnu::always_inline]] friend Interval operator-(const Interval& a, const Interval& b) {
    Rounding::keepUpward();
    const BoundType l = rounding::subDownward(a.m_left, b.m_right);
    const BoundType r = rounding::sub(a.m_right, b.m_left);
    return Interval(l, r);
  }

  friend Interval operator-(const Interval& a) { return Interval(-a.m_right, -a.m_left); }

  [[gnu::always_inline]] friend Interval operator*(const Interval& a, const Interval& b) {
    if (a.m_left == 0 && a.m_right == 0) return a;
    if (b.m_left == 0 && b.m_right == 0) return Interval(0.0, 0.0);
    return product(a, b);
  }

  friend Interval operator/(const Interval& a, const Interval& b) {
    if (b.m_left <= 0 && b.m_right >= 0) {
      throw IntervalError<BoundType>("Interval Error *** Possible division by zero.", b.m_left, b.m_right);
    }
    return quotient(a, b);
  }

  // Products and quotients with plain numbers. A double is the point
  // [x, x]; an integer that no double holds exactly is enclosed between the
  // doubles next to it, so that the result still contains the exact one.
  friend Interval operator*(const Interval& a, const BoundType& x) { return a * Interval(x); }
  friend Interval operator*(const BoundType& x, const Interval& a) { return Interval(x) * a; }
  friend Interval operator/(const Interval& a, const BoundType& d) { return divide(a, d); }

  template <std::integral N>
  friend Interval operator*(const Interval& a, N n) {
    return a * fromInteger(n);
  }
  template <std::integral N>
  friend Interval operator*(N n, const Interval& a) {
    return fromInteger(n) * a;
  }
  template <std::integral N>
  friend Interval operator/(const Interval& a, N n) {
    const Interval d = fromInteger(n);
    if (d.m_left == d.m_right) return divide(a, d.m_left);
    return a / d;
  }
  template <std::integral N>
  friend Interval operator+(const Interval& a, N n) {
    return a + fromInteger(n);
  }
  template <std::integral N>
  friend Interval operator+(N n, const Interval& a) {
    return fromInteger(n) + a;
  }
  template <std::integral N>
  friend Interval operator-(const Interval& a, N n) {
    return a - fromInteger(n);
  }
  template <std::integral N>
  friend Interval operator-(N n, const Interval& a) {
    return fromInteger(n) - a;
  }

 private:
  // (left + right) * 0.5 in the direction in force. When the ends are so
  // large that their sum overflows, they are halved first: a directed
  // rounding turns that overflow into the largest double rather than
  // infinity, whose half would lie outside the interval.
  BoundType halvedSum() const {
    const BoundType sum = rounding::add(m_left, m_right);
    if (std::fabs(sum) >= std::numeric_limits<BoundType>::max() && std::isfinite(m_left) &&
        std::isfinite(m_right)) {
      return rounding::add(rounding::mul(m_left, 0.5), rounding::mul(m_right, 0.5));
    }
    return rounding::mul(sum, 0.5);
  }

  template <std::integral N>
  static Interval fromInteger(N n) {
    double lo, hi;
    detail::integerBounds(n, lo, hi);
    return Interval(lo, hi);
  }

  // One end product in each direction: [down(p * q), up(s * t)].
  [[gnu::always_inline]] static Interval ends(BoundType p, BoundType q, BoundType s, BoundType t) {
    Rounding::keepUpward();
    const BoundType l = rounding::mulDownward(p, q);
    const BoundType r = rounding::mul(s, t);
    return Interval(l, r);
  }

  // The product by the signs of the operands; neither is [0, 0].
  [[gnu::always_inline]] static Interval product(const Interval& a, const Interval& b) {
    const BoundType al = a.m_left, ar = a.m_right, bl = b.m_left, br = b.m_right;
    if (al >= 0) {
      if (bl >= 0) return ends(al, bl, ar, br);
      if (br <= 0) return ends(ar, bl, al, br);
      return ends(ar, bl, ar, br);
    }
    if (ar <= 0) {
      if (bl >= 0) return ends(al, br, ar, bl);
      if (br <= 0) return ends(ar, br, al, bl);
      return ends(al, br, al, bl);
    }
    if (bl >= 0) return ends(al, br, ar, br);
    if (br <= 0) return ends(ar, bl, al, bl);
    // Both straddle zero: two candidates for each end.
    Rounding::keepUpward();
    const BoundType l = std::min(rounding::mulDownward(al, br), rounding::mulDownward(ar, bl));
    const BoundType r = std::max(rounding::mul(al, bl), rounding::mul(ar, br));
    return Interval(l, r);
  }

  // The quotient by the signs of the operands; b does not contain 0.
  static Interval quotient(const Interval& a, const Interval& b) {
    const BoundType al = a.m_left, ar = a.m_right, bl = b.m_left, br = b.m_right;
    BoundType pl, ql, pr, qr;  // left end pl / ql, right end pr / qr
    if (bl > 0) {
      if (ar <= 0) {
        pl = al, ql = bl, pr = ar, qr = br;
      } else if (al >= 0) {
        pl = al, ql = br, pr = ar, qr = bl;
      } else {
        pl = al, ql = bl, pr = ar, qr = bl;
      }
    } else {
      if (ar <= 0) {
        pl = ar, ql = bl, pr = al, qr = br;
      } else if (al >= 0) {
        pl = ar, ql = br, pr = al, qr = bl;
      } else {
        pl = ar, ql = br, pr = al, qr = br;
      }
    }
    Rounding::keepUpward();
    const BoundType l = rounding::divDownward(pl, ql);
    const BoundType r = rounding::div(pr, qr);
    return Interval(l, r);
  }

  BoundType m_left;
  BoundType m_right;
};

// a / d for a double d, each end rounded its way; a zero d throws.
template <typename T, typename R>
inline Interval<T, R> divide(const Interval<T, R>& a, const std::type_identity_t<T>& d) {
  if (d == 0) {
    throw IntervalError<T>(" Division by zero in divide(Interval, BoundType) ", d, d);
  }
  const T& p = d > 0 ? a.left() : a.right();
  const T& q = d > 0 ? a.right() : a.left();
  R::keepUpward();
  const T l = rounding::divDownward(p, d);
  const T r = rounding::div(q, d);
  return Interval<T, R>(l, r);
}

// [d, d] with d = right end - left end in the direction in force.
template <typename T, typename R>
inline Interval<T, R> diam(const Interval<T, R>& x) {
  return Interval<T, R>(rounding::sub(x.right(), x.left()));
}

// Exact: [0, max |end|] when x contains 0, else [min |end|, max |end|].
template <typename T, typename R>
inline Interval<T, R> abs(const Interval<T, R>& x) {
  const T l = std::fabs(x.left()), r = std::fabs(x.right());
  if (x.left() <= 0 && x.right() >= 0) return Interval<T, R>(T(0), std::max(l, r));
  return Interval<T, R>(std::min(l, r), std::max(l, r));
}

template <typename T, typename R>
inline Interval<T, R> hull(const Interval<T, R>& a, const Interval<T, R>& b) {
  return Interval<T, R>(std::min(a.left(), b.left()), std::max(a.right(), b.right()));
}

// The common part of a and b into result; false (result untouched) when
// they do not meet.
template <typename T, typename R>
inline bool intersection(const Interval<T, R>& a, const Interval<T, R>& b, Interval<T, R>& result) {
  const T l = std::max(a.left(), b.left());
  const T r = std::min(a.right(), b.right());
  if (r < l) return false;
  result = Interval<T, R>(l, r);
  return true;
}

// The midpoint c of x (rounded upward) as mid = [c, c], and a radius such
// that [c - radius, c + radius] encloses x.
template <typename T, typename R>
inline void split(const Interval<T, R>& x, Interval<T, R>& mid, T& radius) {
  Interval<T, R> remainder;
  x.split(mid, remainder);
  radius = std::max(-remainder.left(), remainder.right());
}

// The same enclosure of pi as Interval::pi, built without any computation.
inline constexpr Interval<double> piEnclosure = Interval<double>::pi();

}  // namespace rigo::intervals

namespace rigo {
// The interval type of the system.
using Interval = intervals::Interval<double, rounding::DoubleRounding>;
}  // namespace rigo

#include "numerics/intervals/interval_exp.h"
#include "numerics/intervals/interval_trig.h"
