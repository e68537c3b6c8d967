// A non-rigorous reference for the Van der Pol flow maps in R^3: the planar
// part integrated in long double by the classical Runge-Kutta method with
// small steps, the third coordinate in closed form, and the hull of the
// image of a grid cube from many points of its boundary (the planar flow
// map is a diffeomorphism, so the boundary's image bounds the image).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "numerics/intervals/rounding.h"

namespace vdpref {

struct Hull {
  std::array<long double, 3> lo, hi;  // grid units
};

inline void field(bool reversed, long double x, long double y, long double& dx, long double& dy) {
  dx = y - x * (x * x - 1);
  dy = -x;
  if (reversed) {
    dx = -dx;
    dy = -dy;
  }
}

// The planar flow over time t in n Runge-Kutta steps.
inline void planarFlow(bool reversed, long double& x, long double& y, long double t, int n) {
  const long double h = t / n;
  for (int k = 0; k < n; ++k) {
    long double a1, b1, a2, b2, a3, b3, a4, b4;
    field(reversed, x, y, a1, b1);
    field(reversed, x + h / 2 * a1, y + h / 2 * b1, a2, b2);
    field(reversed, x + h / 2 * a2, y + h / 2 * b2, a3, b3);
    field(reversed, x + h * a3, y + h * b3, a4, b4);
    x += h / 6 * (a1 + 2 * a2 + 2 * a3 + a4);
    y += h / 6 * (b1 + 2 * b2 + 2 * b3 + b4);
  }
}

// z(t) = z* + (z0 - z*) e^(-8t), z* = 1/64 + 1/512.
inline long double thirdCoordinate(long double z0, long double t) {
  const long double rest = 1.0L / 64 + 1.0L / 512;
  return rest + (z0 - rest) * std::exp(-8 * t);
}

// The hull, in grid units of 1/32, of the images of points of the cube
// with corner c: perSide points on each edge of its planar square.
inline Hull cubeImageHull(const std::int16_t* c, bool reversed, int stepsOf128, int perSide = 256) {
  rigo::rounding::NearestGuard nearest;
  const long double t = stepsOf128 / 128.0L;
  const int rk = stepsOf128 * 16;
  Hull r;
  r.lo.fill(INFINITY);
  r.hi.fill(-INFINITY);
  const auto add = [&](long double x, long double y) {
    planarFlow(reversed, x, y, t, rk);
    const long double p[2] = {x * 32, y * 32};
    for (int i = 0; i < 2; ++i) {
      r.lo[i] = std::min(r.lo[i], p[i]);
      r.hi[i] = std::max(r.hi[i], p[i]);
    }
  };
  const long double x0 = c[0] / 32.0L, y0 = c[1] / 32.0L, e = 1.0L / 32;
  for (int k = 0; k < perSide; ++k) {
    const long double s = e * k / perSide;
    add(x0 + s, y0);
    add(x0 + e, y0 + s);
    add(x0 + e - s, y0 + e);
    add(x0, y0 + e - s);
  }
  // The third coordinate moves monotonically toward z*.
  const long double z0 = thirdCoordinate(c[2] / 32.0L, t) * 32, z1 = thirdCoordinate((c[2] + 1) / 32.0L, t) * 32;
  r.lo[2] = std::min(z0, z1);
  r.hi[2] = std::max(z0, z1);
  return r;
}

}  // namespace vdpref
