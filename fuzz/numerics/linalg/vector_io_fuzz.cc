// Vectors in brace notation from outside. The first byte chooses the
// interval or the double reader; the rest is the text. The readers report
// a wrong number of elements with std::range_error and a text that ends
// early with a stream failure. An interval vector read is written again
// (its ends rounded outward) and must read back as intervals that contain
// it, wherever its ends can be written and read as ordinary numbers.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>

#include "numerics/linalg/linalg_io.h"

namespace {

using rigo::Interval;

// Zero, or a magnitude that the stream reads back without overflow or
// underflow after six significant digits rounded outward.
bool ordinary(double x) { return x == 0.0 || (std::fabs(x) >= 1e-300 && std::fabs(x) <= 1e300); }

void checkRoundTrip(const Vector<Interval, 3>& v) {
  for (const Interval& e : v)
    if (!ordinary(e.left()) || !ordinary(e.right())) return;
  std::ostringstream out;
  out << v << ' ';  // something after the brace: no end-of-input failure
  std::istringstream in(out.str());
  Vector<Interval, 3> back;
  in >> back;
  for (int i = 0; i < 3; ++i) {
    if (!(back[i].left() <= v[i].left() && v[i].right() <= back[i].right())) {
      std::fprintf(stderr, "vector reader: %s does not read back around itself\n", out.str().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    if (data[0] % 2 == 0) {
      Vector<Interval, 3> v;
      in >> v;
      for (const Interval& e : v)
        if (!(e.left() <= e.right())) std::abort();
      checkRoundTrip(v);
    } else {
      Vector<double, 3> v;
      in >> v;
    }
  } catch (const std::range_error&) {
  } catch (const std::ios_base::failure&) {
  }
  std::fesetround(FE_TONEAREST);
  return 0;
}
