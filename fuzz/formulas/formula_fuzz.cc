// Formula text from outside: parsed into a scalar function, a vector field
// or a map with derivative trees, over doubles or intervals, evaluated at
// orders 0 to 3. The first byte chooses the holder, the scalar type and
// the order; the rest is the "fun:" section, or a whole definition when it
// names its own "var:" and "fun:" sections. The library reports bad text
// with runtime and out-of-range errors; anything else (a crash, a leak, a
// sanitizer report, another exception) is a fault.
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "formulas/cn_map.h"
#include "formulas/function.h"
#include "formulas/map.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

namespace {

using rigo::Interval;

// Derivative texts grow with the product of a formula's length and its
// depth, and parsing them with the product of their length and depth: the
// holders that differentiate get shorter texts.
constexpr std::size_t maxText = 4096;
constexpr std::size_t maxDifferentiatedText = 1024;

template <typename T>
T scalar(double a, double b) {
  if constexpr (std::is_floating_point_v<T>) return (a + b) / 2;
  else return T(a, b);
}

// The k-th coefficient vector of the curve (x, y, z) = p + t (1, -1, 1/2).
template <typename T>
Vector<T, 3> curve(int k) {
  if (k == 0) return Vector<T, 3>(scalar<T>(0.5, 0.75), scalar<T>(-1.0, 1.0), scalar<T>(2.0, 2.0));
  if (k == 1) return Vector<T, 3>(scalar<T>(1, 1), scalar<T>(-1, -1), scalar<T>(0.5, 0.5));
  return Vector<T, 3>();
}

template <typename T>
void function(const std::string& text, int order, bool differentiate) {
  using F = rigo::map::Function<Vector<T, 3>>;
  F f;
  f = text;
  f.assignParameter("a", scalar<T>(0.25, 0.5));
  f.setOrder(order);
  f(curve<T>(0));
  for (int k = 0; k <= order; ++k) f(curve<T>(k), k);
  if (!differentiate) return;
  for (int i = 0; i < 3; ++i) {
    F d;
    d = f[i];  // the derivative's whole definition, parsed anew
    d.setOrder(order);
    for (int k = 0; k <= order; ++k) d(curve<T>(k), k);
  }
}

template <typename T>
void vectorField(const std::string& text, int order) {
  using M = rigo::map::Map<Matrix<T, 3, 3>>;
  M m(text, order);
  m.assignParameter("a", scalar<T>(0.25, 0.5));
  Vector<T, 3> iv[4];
  Matrix<T, 3, 3> im[4];
  for (int k = 0; k <= order; ++k) {
    iv[k] = curve<T>(k);
    m(iv[k], k);
  }
  m[curve<T>(0)];
  m.variational(iv, im, order);
}

template <typename T>
void cnMap(const std::string& text, int order) {
  using C = rigo::map::CnMap<Matrix<T, 3, 3>, 1>;
  C c(text, order);
  for (int k = 0; k <= order; ++k) c(curve<T>(k), k);
  c[curve<T>(0)];
  C copy(c);
  copy(curve<T>(0), 0);
}

void run(int holder, int order, const std::string& text) {
  const bool small = text.size() <= maxDifferentiatedText;
  switch (holder) {
    case 0: return function<double>(text, order, small);
    case 1: return function<Interval>(text, order, small);
    case 2: if (small) vectorField<double>(text, order); return;
    case 3: if (small) vectorField<Interval>(text, order); return;
    case 4: if (small) cnMap<double>(text, order); return;
    default: if (small) cnMap<Interval>(text, order); return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > maxText + 1) return -1;
  const int holder = data[0] % 6;
  const int order = (data[0] / 6) % 4;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find("var:") == std::string::npos || text.find("fun:") == std::string::npos)
    text = "var:x,y,z,a;fun:" + text + ";";
  std::fesetround(FE_TONEAREST);
  try {
    run(holder, order, text);
  } catch (const std::runtime_error&) {
  } catch (const std::out_of_range&) {
  }
  std::fesetround(FE_TONEAREST);
  return 0;
}
