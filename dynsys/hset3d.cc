/*
 * Keeps a parallelepiped twice, in doubles and in intervals, and decides where points and boxes
 * lie relative to it. Each constructor first rejects dependent edge vectors, then fills both
 * forms: one widens doubles to intervals, the other reduces intervals to midpoints. Every test
 * solves a linear system with the stored basis for the local coordinates, then compares these with
 * -1 and 1 through templates shared by points and boxes. Point tests use the double basis and
 * centre, box tests the interval ones.
 */
#include "dynsys/hset3d.h"

#include <stdexcept>

#include "numerics/linalg/gauss.h"
#include "numerics/linalg/vector_functions.h"
#include "numerics/linalg/vector_ops.h"

namespace rigo::covrel {

namespace {

const char* const dependentVectors = "hSet3D: Cannot create object, vectors linearly dependent";

// det [u s1 s2], each product and the sum taken from the left; over
// intervals every operation is rounded outward.
template <typename T, typename V>
T determinant(const V& u, const V& s1, const V& s2) {
  return s1[0] * s2[1] * u[2] + s1[1] * u[0] * s2[2] + s1[2] * s2[0] * u[1] - s2[0] * s1[1] * u[2] -
         u[0] * s2[1] * s1[2] - u[1] * s1[0] * s2[2];
}

// Signs of u, s1, s2 at each corner.
constexpr int cornerSigns[hSet3D::vertexCount][3] = {
    {1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}};

// ((centre +- u) +- s1) +- s2.
template <typename V>
V corner(int k, const V& centre, const V& u, const V& s1, const V& s2) {
  // For k = 2 the signs are 1, -1, -1, which gives centre + u - s1 - s2.
  const int* s = cornerSigns[k];
  V p = s[0] > 0 ? centre + u : centre - u;
  p = s[1] > 0 ? p + s1 : p - s1;
  return s[2] > 0 ? p + s2 : p - s2;
}

template <typename M, typename V>
M columns(const V& a, const V& b, const V& c) {
  M m;
  for (int i = 0; i < 3; ++i) {
    m[i][0] = a[i];
    m[i][1] = b[i];
    m[i][2] = c[i];
  }
  return m;
}

hSet3D::DVector midpoints(const hSet3D::IVector& v) {
  // mid still yields intervals, so their left ends are taken as the doubles.
  const hSet3D::IVector m = mid(v);
  return hSet3D::DVector(m[0].left(), m[1].left(), m[2].left());
}

// The comparisons of one local coordinate: for a box they hold for every
// point of its interval.
bool beyondRight(double x) { return x > 1; }
bool beyondLeft(double x) { return x < -1; }
// Both comparisons are strict, so a coordinate of exactly 1 is neither beyond nor within. The same
// holds for an interval across a face, such as [0.5, 1.5]; a failed inside test therefore does not
// mean outside.
bool within(double x) { return x > -1 && x < 1; }
bool beyondRight(const rigo::Interval& x) { return x.left() > 1; }
bool beyondLeft(const rigo::Interval& x) { return x.right() < -1; }
bool within(const rigo::Interval& x) { return x.left() > -1 && x.right() < 1; }
template <typename T>
bool beyond(const T& x) {
  return beyondRight(x) || beyondLeft(x);
}

// The tests on local coordinates, the same for points and boxes.
template <typename V>
bool outside(const V& c) {
  // One coordinate is enough, but for a box it must put the whole box past the same face.
  return beyond(c[0]) || beyond(c[1]) || beyond(c[2]);
}
template <typename V>
bool inside(const V& c) {
  return within(c[0]) && within(c[1]) && within(c[2]);
}
template <typename V>
bool avoidsEntry(const V& c) {
  // Local (2, 5, 0) passes by its first coordinate alone, while (0, 1, 0) fails because 1 is not
  // strictly within.
  return beyond(c[0]) || (within(c[1]) && within(c[2]));
}

}  // namespace

hSet3D::hSet3D(const DVector& centre, const DVector& u, const DVector& s1, const DVector& s2)
    : m_centre(centre), m_u(u), m_s1(s1), m_s2(s2) {
  if (determinant<double>(u, s1, s2) == 0) throw std::runtime_error(dependentVectors);
  for (int k = 0; k < vertexCount; ++k) m_vertices[k] = corner(k, centre, u, s1, s2);
  m_basis = columns<DMatrix>(u, s1, s2);
  m_iCentre = IVector(centre);
  m_iU = IVector(u);
  m_iS1 = IVector(s1);
  m_iS2 = IVector(s2);
  m_iBasis = IMatrix(m_basis);
  // The interval sums contain the exact corners, which the double sums
  // may miss; they are degenerate where the double sums are exact.
  for (int k = 0; k < vertexCount; ++k) m_iVertices[k] = corner(k, m_iCentre, m_iU, m_iS1, m_iS2);
}

hSet3D::hSet3D(const IVector& centre, const IVector& u, const IVector& s1, const IVector& s2)
    : m_iCentre(centre), m_iU(u), m_iS1(s1), m_iS2(s2) {
  const rigo::Interval det = determinant<rigo::Interval>(u, s1, s2);
  // An end equal to 0 counts as containing it. Past this check, any vectors chosen from the three
  // intervals are independent.
  if (det.left() <= 0 && det.right() >= 0) throw std::runtime_error(dependentVectors);
  for (int k = 0; k < vertexCount; ++k) m_iVertices[k] = corner(k, centre, u, s1, s2);
  m_centre = midpoints(centre);
  m_u = midpoints(u);
  m_s1 = midpoints(s1);
  m_s2 = midpoints(s2);
  // Built from the midpoint members, which must be set before this loop and before m_basis.
  for (int k = 0; k < vertexCount; ++k) m_vertices[k] = corner(k, m_centre, m_u, m_s1, m_s2);
  m_basis = columns<DMatrix>(m_u, m_s1, m_s2);
  m_iBasis = columns<IMatrix>(u, s1, s2);
}

hSet3D::DVector hSet3D::localCoordinates(const DVector& p) const {
  // With centre (1, 0, 0), u = (2, 0, 0) and s1, s2 the second and third unit vectors, p = (4,
  // 0.5, 0) gives (1.5, 0.5, 0), beyond the exit face on the +u side.
  return gaussElimination(m_basis, p - m_centre);
}

hSet3D::IVector hSet3D::localCoordinates(const IVector& box) const {
  // The enclosure may be wider than the true range, which can turn a box test false but not
  // wrongly true.
  return gaussElimination(m_iBasis, box - m_iCentre);
}

bool hSet3D::isOutside(const DVector& p) const { return outside(localCoordinates(p)); }
bool hSet3D::isInside(const DVector& p) const { return inside(localCoordinates(p)); }
bool hSet3D::avoidsEntrySide(const DVector& p) const { return avoidsEntry(localCoordinates(p)); }
bool hSet3D::isBeyondExit(const DVector& p) const { return beyond(localCoordinates(p)[0]); }
bool hSet3D::isOutside(const IVector& b) const { return outside(localCoordinates(b)); }
bool hSet3D::isInside(const IVector& b) const { return inside(localCoordinates(b)); }
bool hSet3D::avoidsEntrySide(const IVector& b) const { return avoidsEntry(localCoordinates(b)); }
bool hSet3D::isBeyondExit(const IVector& b) const { return beyond(localCoordinates(b)[0]); }

bool hSet3D::isRightOfExit(const DVector& p) const { return beyondRight(localCoordinates(p)[0]); }
bool hSet3D::isLeftOfExit(const DVector& p) const { return beyondLeft(localCoordinates(p)[0]); }
bool hSet3D::isRightOfExit(const IVector& b) const { return beyondRight(localCoordinates(b)[0]); }
bool hSet3D::isLeftOfExit(const IVector& b) const { return beyondLeft(localCoordinates(b)[0]); }

}  // namespace rigo::covrel
