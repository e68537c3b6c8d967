#include "numerics/intervals/interval_trig.h"

#include <cmath>

namespace rigo::intervals {

namespace {

using DInterval = Interval<double>;
using Rounding = rounding::DoubleRounding;
using rounding::add;
using rounding::sub;

const DInterval full(-1.0, 1.0);

// Beyond this magnitude (and for ends that are not finite) the reduction
// by multiples of 2 pi is not attempted: the sine is then only known to lie
// in [-1, 1].
constexpr double reductionLimit = 1e9;

DInterval sinAt(double t) { return sinSeries(DInterval(t)); }

double sinRemainder() {
  static bool ready = false;
  static double bound;
  if (!ready) {
    bound = sinRemainderBound();
    ready = true;
  }
  return bound;
}

// pi/2 - x, the argument of sin that gives cos x.
DInterval cosArgument(const DInterval& x) {
  const DInterval h = DInterval::pi() * DInterval(0.5);
  Rounding::setDownward();
  const double l = sub(h.left(), x.right());
  Rounding::setUpward();
  const double r = sub(h.right(), x.left());
  return DInterval(l, r);
}

}  // namespace

double sinRemainderBound() {
  Rounding::setDownward();
  double f = 1.0;
  for (int i = 2; i <= 24; ++i) f = rounding::mul(f, i);
  Rounding::setUpward();
  return rounding::div(powerBySquaring(1.5708, 24), f);
}

DInterval sinSeries(const DInterval& x) {
  if (x.right() <= 0) return DInterval(0.0, 0.0);
  const DInterval h = divide(DInterval::pi(), 2.0);
  const double remainder = sinRemainder();
  // sin t = cos z with z = t - pi/2, |z| <= 1.5708.
  Rounding::setDownward();
  const double zl = sub(x.left(), h.right());
  Rounding::setUpward();
  const double zr = sub(x.right(), h.left());
  const DInterval w = pow(DInterval(zl, zr), 2);
  // The cosine series in nested form through z^22/22!; its last term is
  // negative, so the sum is a lower bound and only the right end needs the
  // remainder.
  DInterval c(1.0);
  for (int j = 11; j >= 1; --j) {
    const double d = (2.0 * j - 1) * (2.0 * j);
    c = DInterval(1.0) - divide(w, d) * c;
  }
  c = DInterval(0.0, remainder) + c;
  DInterval clipped;
  if (intersection(c, full, clipped)) c = clipped;
  return c;
}

DInterval sinKernel(const DInterval& y) {
  const DInterval p = DInterval::pi();
  const double pl = p.left(), pr = p.right();
  const DInterval h = divide(p, 2.0);
  const DInterval q = p * DInterval(1.5);
  const DInterval t = p * DInterval(2.0);
  const DInterval v = p * DInterval(2.5);
  const double a = y.left(), b = y.right();

  if (a <= h.right()) {  // a in the first quadrant
    if (b >= q.left()) return full;
    if (b >= pl) {
      Rounding::setUpward();
      return DInterval(-sinAt(sub(b, pl)).right(), 1.0);
    }
    if (b >= h.left()) {
      Rounding::setDownward();
      const double c = sub(pl, b);
      return DInterval(sinAt(c > a ? a : c).left(), 1.0);
    }
    const double l = sinAt(a).left();
    return DInterval(l, sinAt(b).right());
  }
  if (a > pr) {  // sin y = -sin(y - pi)
    Rounding::setDownward();
    const double l = sub(a, pr);
    Rounding::setUpward();
    const double r = sub(b, pl);
    const DInterval k = sinKernel(DInterval(l, r));
    return DInterval(-k.right(), -k.left());
  }
  // a in the second quadrant
  if (b >= v.left()) return full;
  const DInterval u = sinAt(a);
  if (b >= t.left()) {
    Rounding::setUpward();
    const DInterval w = sinAt(sub(b, t.left()));
    return DInterval(-1.0, w.right() > u.right() ? w.right() : u.right());
  }
  const double top = u.right() >= 0 ? u.right() : 0.0;
  if (b >= q.left()) return DInterval(-1.0, top);
  if (b >= pl) {
    Rounding::setUpward();
    return DInterval(-sinAt(sub(b, pl)).right(), top);
  }
  const DInterval w = sinAt(b);
  return DInterval(w.left() >= 0 ? w.left() : 0.0, top);
}

DInterval sin(const DInterval& x) {
  const double xl = x.left(), xr = x.right();
  if (!(std::fabs(xl) <= reductionLimit && std::fabs(xr) <= reductionLimit)) return full;
  const DInterval t = DInterval::pi() * DInterval(2.0);
  if (diam(x).left() >= t.left()) return full;

  // Shift by a multiple k of 2 pi toward [0, 2 pi).
  Rounding::setUpward();
  const int k = xl > 0 ? static_cast<int>(rounding::div(xl, t.right()))
                       : -static_cast<int>(add(rounding::div(-xl, t.right()), 1.0));
  const DInterval s = DInterval(static_cast<double>(k)) * t;
  Rounding::setDownward();
  const double yl = sub(xl, s.right());
  Rounding::setUpward();
  const double yr = sub(xr, s.left());
  DInterval y(yl, yr);
  if (y.left() >= 0) {
    while (y.left() >= t.right()) y = y - t;
  } else {
    do {
      y = y + t;
    } while (y.left() < 0);
  }
  if (diam(y).left() < t.left()) return sinKernel(y);
  return full;
}

DInterval cos(const DInterval& x) { return sin(cosArgument(x)); }

DInterval tan(const DInterval& x) {
  const DInterval s = sin(x);
  return s / sin(cosArgument(x));
}

DInterval cot(const DInterval& x) {
  const DInterval c = sin(cosArgument(x));
  return c / sin(x);
}

DInterval sinh(const DInterval& x) { return (exp(x) - exp(-x)) / DInterval(2.0); }

DInterval cosh(const DInterval& x) { return (exp(x) + exp(-x)) / DInterval(2.0); }

DInterval tanh(const DInterval& x) {
  const DInterval numerator = exp(x) - exp(-x);
  return numerator / (exp(x) + exp(-x));
}

DInterval coth(const DInterval& x) {
  const DInterval numerator = exp(x) + exp(-x);
  return numerator / (exp(x) - exp(-x));
}

}  // namespace rigo::intervals
