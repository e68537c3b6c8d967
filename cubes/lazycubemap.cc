#include "cubes/lazycubemap.h"

#include <limits>

#include "cubes/pointregistry.h"
#include "cubes/rectangle.h"

namespace tessel::homology {

namespace {

const char* const conversionError = "Conversion error: double to coord - out of range.";

// Truncation toward zero, computed in int: the range test comes first, so
// an end that is NaN, infinite or far out never reaches a conversion
// (whose result would be undefined). A comparison with NaN is false, so
// the test is written to let only finite values within the limit through.
int truncated(double x) {
  constexpr double limit = 65536.0;
  if (!(x > -limit && x < limit)) throw conversionError;
  return static_cast<int>(x);
}

std::int16_t asCoordinate(int v) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    throw conversionError;
  return static_cast<std::int16_t>(v);
}

}  // namespace

void widenToGrid(double a, double b, std::int16_t& L, std::int16_t& R) {
  constexpr int maxSteps = 10;
  int l = truncated(a);
  for (int i = 0; i < maxSteps && a <= l; ++i) --l;
  if (l >= a) throw "Outer approximation failure (left).";
  L = asCoordinate(l);
  int r = truncated(b);
  for (int i = 0; i < maxSteps && b >= r; ++i) ++r;
  if (b >= r) throw "Outer approximation failure (right).";
  R = asCoordinate(r);
}

const numberedSet<cube>& lazyCubeMap::imageOf(const cube& q) {
  const int known = domain.numberOf(q);
  if (known >= 0) return images.elementAt(known);

  const int d = q.dimension();
  const std::int16_t* corner = coordsOf(q.cornerNumber(), d);
  if (!corner || d < 1 || d > maxSpaceDimension) throw "Trying to compute the image of an unknown cube.";
  std::int16_t c[maxSpaceDimension];
  for (int i = 0; i < d; ++i) c[i] = corner[i];

  // An end the box function leaves unwritten stays NaN and is refused by
  // the rounding below instead of giving an arbitrary image.
  double left[maxSpaceDimension], right[maxSpaceDimension];
  for (int i = 0; i < d; ++i) left[i] = right[i] = std::numeric_limits<double>::quiet_NaN();
  function(c, left, right);

  std::int16_t L[maxSpaceDimension], R[maxSpaceDimension];
  for (int i = 0; i < d; ++i) widenToGrid(left[i], right[i], L[i], R[i]);

  // q gets the next number; its image is filled first, so that a failure
  // on the way leaves neither q in the domain nor a partial image behind.
  numberedSet<cube>& image = images[domain.count];
  try {
    rectangle box(L, R, d);
    while (const std::int16_t* p = box.next()) image.include(cube(p, d));
    domain.include(q);
  } catch (...) {
    image = numberedSet<cube>();
    throw;
  }
  const int k = domain.numberOf(q);
  if (k < 0) throw "Element not in the domain.";
  return images.elementAt(k);
}

}  // namespace tessel::homology
