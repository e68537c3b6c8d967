/*
 * Builds cells from two corner points and prints them. The constructor registers both corners and
 * keeps only their registry numbers, packed with the dimensions into two 32-bit words; printing
 * looks the coordinates up again by number. A cell is thus readable only while the registry holds
 * its points.
 */
#include "cubes/cell.h"

#include "cubes/channels.h"
#include "cubes/pointregistry.h"

namespace tessel::homology {

// A negative k asks for the cell's dimension to be counted: corners (0,0,0) and (1,0,1) differ in
// two places and give 2. Any other k is stored as given. Failures throw string literals.
cubicalCell::cubicalCell(const std::int16_t* left, const std::int16_t* right, int d, int k) {
  if (d < 1) throw "Non-positive dimension of the space.";
  if (d > maxSpaceDimension) throw "Too high dimension of a cell.";
  const int a = registerPoint(left, d);
  if (a < 0) throw "Negative number of the left vertex.";
  const int b = registerPoint(right, d);
  if (b < 0) throw "Negative number of the right vertex.";
  if (k < 0) {
    // Counted on the stored points, which are wrapped where the registry
    // wraps.
    const std::int16_t* l = coordsOf(a, d);
    const std::int16_t* r = coordsOf(b, d);
    k = 0;
    for (int i = 0; i < d; ++i) k += l[i] != r[i];
  }
  // The low 26 bits hold the point number and the upper 6 a dimension, so numbers must stay below
  // 67108864.
  first = (static_cast<std::uint32_t>(d) << 26) | static_cast<std::uint32_t>(a);
  second = (static_cast<std::uint32_t>(k) << 26) | static_cast<std::uint32_t>(b);
}

namespace {

void writeCorner(std::ostream& out, const std::int16_t* x, int d) {
  out << '(';
  for (int i = 0; i < d; ++i) {
    if (i) out << ',';
    out << int{x[i]};
  }
  out << ')';
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const cubicalCell& c) {
  int d = c.spaceDimension();
  const std::int16_t* left = d ? coordsOf(c.leftNumber(), d) : nullptr;
  const std::int16_t* right = d ? coordsOf(c.rightNumber(), d) : nullptr;
  // A code naming no registered point shows no coordinates rather than
  // reading past the registry.
  if (!left || !right) d = 0;
  // Product form: a coordinate in which the corners agree is written once, as in (0,1)x(2).
  if (cellOutputStyle & 1) {
    for (int i = 0; i < d; ++i) {
      if (i) out << 'x';
      out << '(' << int{left[i]};
      if (left[i] != right[i]) out << ',' << int{right[i]};
      out << ')';
    }
    return out;
  }
  out << '[';
  writeCorner(out, left, d);
  if (cellOutputStyle & 2) out << ' ';
  writeCorner(out, right, d);
  return out << ']';
}

outChannel& operator<<(outChannel& out, const cubicalCell& c) {
  out.write(c);
  return out;
}

}  // namespace tessel::homology
