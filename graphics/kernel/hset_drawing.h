// Pictures of h-sets in R^3: the wire frame of the twelve edges through an
// abstract three-dimensional scene, and the set's square in two of its
// local coordinates inside a kernel frame, with a box placed in the same
// coordinates.
#pragma once

#include "dynsys/hset3d.h"
#include "graphics/kernel/frames.h"

namespace rigo::fenra {

// Whatever draws in space. Colours are the kernel's palette indices, -1
// the drawing's own foreground colour.
class scene3d {
 public:
  virtual ~scene3d() = default;
  // The pen goes to the point without drawing.
  virtual void move_to(double x, double y, double z) = 0;
  // A line from the pen to the point, where the pen stays.
  virtual void line_to(double x, double y, double z, int colour) = 0;
  virtual void line(double x1, double y1, double z1, double x2, double y2, double z2, int colour) = 0;
  // The edges of the axis-parallel box with these opposite corners.
  virtual void box(double xlo, double ylo, double zlo, double xhi, double yhi, double zhi, int colour) = 0;
};

// The edges of the set, in its own colour: the face of corners 0-3, the
// face of corners 4-7, then the four edges between them.
void drawHSet3D(const covrel::hSet3D& set, scene3d& scene);
// The same, then the box in the colour.
void drawHSet3D(const covrel::hSet3D& set, scene3d& scene, const covrel::hSet3D::IVector& box, int colour);
scene3d& operator<<(scene3d& scene, const covrel::hSet3D& set);

// The set's square [-1, 1]^2 in the local coordinates i and j (0 the exit
// coordinate, 1 and 2 the entry ones) through the frame's world box, drawn
// with the frame's pen in its foreground colour; for i = j the square of
// corners at 2 and -2. An index outside 0..2 throws std::invalid_argument;
// a basis that Gauss elimination finds singular throws its error. Pixels
// come from the frame's boxes by the formulas of pixel_x and pixel_y,
// evaluated in double.
void projectHSet3D(const covrel::hSet3D& set, Frame& frame, int i, int j);
// The same, then the enclosure of the box's local coordinates i and j,
// filled in the colour and outlined in the frame's foreground.
void projectHSet3D(const covrel::hSet3D& set, Frame& frame, int i, int j, const covrel::hSet3D::IVector& box,
                   int colour);

}  // namespace rigo::fenra
