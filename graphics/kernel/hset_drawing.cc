/*
 * Turns an h-set into line drawings, either as a wire frame in a scene3d or as a rectangle in a
 * Frame. The spatial version walks the set's corner array and sends pen moves and lines to the
 * scene. The flat version solves for two opposite corners in local coordinates, converts them to
 * pixels and outlines the rectangle they span. The overloads with a box draw the set first and
 * then the box over it.
 */
#include "graphics/kernel/hset_drawing.h"

#include <stdexcept>
#include <string>

#include "graphics/kernel/primitives.h"
#include "numerics/intervals/rounding.h"
#include "numerics/linalg/gauss.h"

namespace rigo::fenra {

namespace {

using covrel::hSet3D;

void scene_move(scene3d& scene, const hSet3D::DVector& p) { scene.move_to(p[0], p[1], p[2]); }

void scene_line_to(scene3d& scene, const hSet3D::DVector& p) { scene.line_to(p[0], p[1], p[2], -1); }

void scene_line(scene3d& scene, const hSet3D::DVector& p, const hSet3D::DVector& q) {
  scene.line(p[0], p[1], p[2], q[0], q[1], q[2], -1);
}

void check_coordinate(int k) {
  if (k < 0 || k > 2)
    throw std::invalid_argument("projectHSet3D: local coordinate " + std::to_string(k) + " is not 0, 1 or 2");
}

// The frame's pen goes to the first corner; lines join the others in turn
// and close the rectangle, in the frame's foreground.
void outline(Frame& frame, int xa, int ya, int xb, int yb) {
  frame.pen_x = xa;
  frame.pen_y = ya;
  frame.line_to(xa, yb, -1);
  frame.line_to(xb, yb, -1);
  frame.line_to(xb, ya, -1);
  frame.line_to(xa, ya, -1);
}

}  // namespace

void drawHSet3D(const hSet3D& set, scene3d& scene) {
  const hSet3D::DVector* v = set.vertices();
  scene_move(scene, v[0]);
  // Ending on corner 0 closes the face, as each line starts where the last one stopped.
  for (int k : {1, 2, 3, 0}) scene_line_to(scene, v[k]);
  scene_move(scene, v[4]);
  for (int k : {5, 6, 7, 4}) scene_line_to(scene, v[k]);
  // Corner k of the first face is joined to corner k + 4 of the second, so the two faces must be
  // numbered in the same sense.
  for (int k = 0; k < 4; ++k) scene_line(scene, v[k], v[k + 4]);
}

void drawHSet3D(const hSet3D& set, scene3d& scene, const hSet3D::IVector& box, int colour) {
  drawHSet3D(set, scene);
  scene.box(box[0].left(), box[1].left(), box[2].left(), box[0].right(), box[1].right(), box[2].right(), colour);
}

scene3d& operator<<(scene3d& scene, const hSet3D& set) {
  drawHSet3D(set, scene);
  return scene;
}

void projectHSet3D(const hSet3D& set, Frame& frame, int i, int j) {
  check_coordinate(i);
  check_coordinate(j);
  hSet3D::DVector a, b;
  {
    // Pixels are placed in round-to-nearest, whatever the computation left.
    rigo::rounding::NearestGuard nearest;
    const hSet3D::DMatrix& basis = set.basis();
    hSet3D::DVector w, minus_w;
    for (int r = 0; r < 3; ++r) {
      // Solving basis * a = w, with w the sum of columns i and j, gives 1 in both coordinates up
      // to rounding. For i = j the column is doubled and a[i] is 2. The negated side gives the
      // opposite corner.
      w[r] = basis[r][i] + basis[r][j];
      minus_w[r] = -w[r];
    }
    a = gaussElimination(basis, w);
    b = gaussElimination(basis, minus_w);
  }
  outline(frame, frame_pixel_x_in_double(frame, a[i]), frame_pixel_y_in_double(frame, a[j]),
          frame_pixel_x_in_double(frame, b[i]), frame_pixel_y_in_double(frame, b[j]));
}

void projectHSet3D(const hSet3D& set, Frame& frame, int i, int j, const hSet3D::IVector& box, int colour) {
  // Runs first because it also checks i and j before they index x below, and because the filled
  // box is meant to lie over the square.
  projectHSet3D(set, frame, i, j);
  const hSet3D::IVector x = set.localCoordinates(box);
  const int xlo = frame_pixel_x_in_double(frame, x[i].left()), ylo = frame_pixel_y_in_double(frame, x[j].left());
  const int xhi = frame_pixel_x_in_double(frame, x[i].right()), yhi = frame_pixel_y_in_double(frame, x[j].right());
  fill_box(pixel_box{ylo, xlo, yhi, xhi}, 1, colour);
  // The outline follows the fill, which would otherwise cover it.
  outline(frame, xlo, ylo, xhi, yhi);
}

}  // namespace rigo::fenra
