// The time-t maps of the Van der Pol flow with a strongly attracting third
// coordinate, forward and reversed, as box functions on the grid of 32
// cells per unit: each encloses the image of a grid cube rigorously by
// moving a doubleton set along the flow with a Taylor integrator.
#pragma once

#include <cstdint>
#include <string>

#include "dynsys/taylor.h"
#include "formulas/map.h"
#include "numerics/intervals/interval.h"
#include "numerics/linalg/matrix.h"
#include "numerics/linalg/vector.h"

// The fixed data of one flow map, built once at its first use.
struct FlowMapSetup {
  using MatrixType = Matrix<rigo::Interval, 3, 3>;
  using VectorType = Vector<rigo::Interval, 3>;
  using IntegratorType = rigo::dynsys::Taylor<rigo::map::Map<MatrixType>>;

  // A Taylor integrator of order 3 and step 1/128 over the field of the
  // formula, run stepCount times per cube.
  FlowMapSetup(const std::string& formula, std::int32_t steps);

  std::int32_t dimension;
  double gridScale;  // grid cells per unit length
  double halfCell;   // half the edge of a cube, in space units
  // mutable: the integrator's computing operations overwrite its workspace.
  mutable IntegratorType integrator;
  std::int32_t stepCount;
  VectorType initialRadius;  // [-halfCell, halfCell] in each coordinate
};

// The formula text of the field y - x(x^2 - 1), -x, 1/64 - 8(z - 1/64), or
// with the planar part reversed.
std::string vanderpol3DFormula(bool reversed);

// The image of the cube with corner c (grid units) after stepCount steps,
// written to left and right in grid units; returns 0. Errors of the
// integrator and of the set pass through; an end that is not finite throws
// a runtime error naming the cube, and nothing is written.
int cubeImageByFlow(const FlowMapSetup& s, const std::int16_t* c, double* left, double* right);

// Time 71/128 of the forward field.
int vanderpol3DBox(const std::int16_t* c, double* left, double* right);
// Time 35/128 of the reversed field.
int reversedVanderpol3DBox(const std::int16_t* c, double* left, double* right);
