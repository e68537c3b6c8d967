// An h-set: a set with exit and entry directions, in whose local coordinates
// it is the cube [-1, 1]^d, the first coordinate being the exit direction.
// Points and interval boxes are placed relative to it, for stating covering
// relations.
#pragma once

namespace rigo::covrel {

template <typename PointType, typename BoxType>
class hSet {
 public:
  using Point = PointType;
  using Box = BoxType;

  // Strictly beyond some face of the set.
  virtual bool isOutside(const PointType& p) const = 0;
  // Strictly inside every face.
  virtual bool isInside(const PointType& p) const = 0;
  // Beyond the exit faces, or else strictly between the entry faces.
  virtual bool avoidsEntrySide(const PointType& p) const = 0;
  // Strictly beyond one of the two exit faces.
  virtual bool isBeyondExit(const PointType& p) const = 0;

  // The same tests, true only when they hold for every point of the box.
  virtual bool isOutside(const BoxType& b) const = 0;
  virtual bool isInside(const BoxType& b) const = 0;
  virtual bool avoidsEntrySide(const BoxType& b) const = 0;
  virtual bool isBeyondExit(const BoxType& b) const = 0;

  virtual ~hSet() {}
};

}  // namespace rigo::covrel
