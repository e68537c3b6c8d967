// The h-set in R^3 spanned by a centre and three half-edge vectors: the exit
// vector u and the entry vectors s1, s2. The set is the parallelepiped
// centre + a*u + b*s1 + c*s2 with a, b, c in [-1, 1]; (a, b, c) are a point's
// local coordinates.
#pragma once

#include "dynsys/hset.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

namespace rigo::covrel {

class hSet3D : public hSet<Vector<double, 3>, Vector<rigo::Interval, 3>> {
 public:
  using DVector = Vector<double, 3>;
  using IVector = Vector<rigo::Interval, 3>;
  using DMatrix = Matrix<double, 3, 3>;
  using IMatrix = Matrix<rigo::Interval, 3, 3>;

  // Corner k and corner k + 4 differ in the sign of u; corners 0-3 (and
  // 4-7) go around a face across the exit direction:
  // 0 +u+s1+s2, 1 +u+s1-s2, 2 +u-s1-s2, 3 +u-s1+s2, 4..7 the same with -u.
  static constexpr int vertexCount = 8;

  // Throws "hSet3D: Cannot create object, vectors linearly dependent" when
  // the determinant of [u s1 s2], computed in doubles, is exactly 0.
  hSet3D(const DVector& centre, const DVector& u, const DVector& s1, const DVector& s2);
  // The interval form: the same error when the interval determinant
  // contains 0. The double members are the midpoints of the arguments.
  hSet3D(const IVector& centre, const IVector& u, const IVector& s1, const IVector& s2);

  // The solution x of basis * x = p - centre (double Gauss elimination).
  DVector localCoordinates(const DVector& p) const;
  // An enclosure of the local coordinates of every point of the box
  // (interval Gauss elimination with iBasis and iCentre).
  IVector localCoordinates(const IVector& box) const;

  bool isOutside(const DVector& p) const override;
  bool isInside(const DVector& p) const override;
  bool avoidsEntrySide(const DVector& p) const override;
  bool isBeyondExit(const DVector& p) const override;
  bool isOutside(const IVector& b) const override;
  bool isInside(const IVector& b) const override;
  bool avoidsEntrySide(const IVector& b) const override;
  bool isBeyondExit(const IVector& b) const override;

  // Beyond the exit face on the +u side, or on the -u side.
  bool isRightOfExit(const DVector& p) const;
  bool isLeftOfExit(const DVector& p) const;
  bool isRightOfExit(const IVector& b) const;
  bool isLeftOfExit(const IVector& b) const;

  const DVector& centre() const { return m_centre; }
  const DVector& u() const { return m_u; }
  const DVector& s1() const { return m_s1; }
  const DVector& s2() const { return m_s2; }
  // Columns u, s1, s2.
  const DMatrix& basis() const { return m_basis; }
  const IVector& iCentre() const { return m_iCentre; }
  const IVector& iU() const { return m_iU; }
  const IVector& iS1() const { return m_iS1; }
  const IVector& iS2() const { return m_iS2; }
  const IMatrix& iBasis() const { return m_iBasis; }
  const DVector& vertex(int k) const { return m_vertices[k]; }
  const IVector& iVertex(int k) const { return m_iVertices[k]; }
  const DVector* vertices() const { return m_vertices; }
  const IVector* iVertices() const { return m_iVertices; }

 private:
  DVector m_centre;
  DVector m_u;
  DVector m_s1;
  DVector m_s2;
  DMatrix m_basis;
  IVector m_iCentre;
  IVector m_iU;
  IVector m_iS1;
  IVector m_iS2;
  IMatrix m_iBasis;
  DVector m_vertices[vertexCount];
  IVector m_iVertices[vertexCount];
};

}  // namespace rigo::covrel
