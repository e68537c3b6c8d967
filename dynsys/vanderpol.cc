/*
 * Encloses the image of a grid cube under the flow for a fixed time. Each box function builds its
 * own setup on the first call and hands it to cubeImageByFlow, which turns the integer corner into
 * a centre plus radius, advances that set step by step and scales the final box back to grid
 * units. Calls in one direction share one integrator, whose workspace the steps overwrite, so they
 * must not overlap in time.
 */
#include "dynsys/vanderpol.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "dynsys/rect2set.h"
#include "numerics/intervals/rounding.h"

namespace {

constexpr double halfCellSize = 0.015625;  // 1/64
const rigo::Interval timeStep(0.0078125, 0.0078125);  // 1/128

}  // namespace

FlowMapSetup::FlowMapSetup(const std::string& formula, std::int32_t steps)
    : dimension(3),
      gridScale(32.0),
      halfCell(halfCellSize),
      integrator(formula, 3, timeStep),
      stepCount(steps) {
  for (int i = 0; i < dimension; ++i) initialRadius[i] = rigo::Interval(-halfCell, halfCell);
}

std::string vanderpol3DFormula(bool reversed) {
  const double rest = 1.0 / 64;
  rigo::rounding::NearestGuard nearest;
  std::ostringstream text;
  // The stream's default six significant digits write 1/64 in full, as 0.015625, so the text loses
  // nothing.
  text << (reversed ? "var:x,y,z;fun:-y+(x*((x*x)-1)),x," : "var:x,y,z;fun:y-(x*((x*x)-1)),-x,") << rest
       << "-8*(z-" << rest << ");";
  return text.str();
}

int cubeImageByFlow(const FlowMapSetup& s, const std::int16_t* c, double* left, double* right) {
  using VectorType = FlowMapSetup::VectorType;
  VectorType centre;
  for (int i = 0; i < s.dimension; ++i) {
    // Index 3 gives the centre 7/64; with the radius 1/64 the set spans 6/64 to 8/64, the cell
    // from 3/32 to 4/32.
    const double x = (2.0 * c[i] + 1.0) * s.halfCell;  // exact: a 17-bit integer times 2^-6
    centre[i] = rigo::Interval(x, x);
  }
  rigo::dynset::Rect2Set<FlowMapSetup::MatrixType> set(centre, s.initialRadius);
  for (int k = 0; k < s.stepCount; ++k) set.advance(s.integrator);

  const VectorType box = set.enclosingBox();
  // Ends are gathered here first, so a throw at a later coordinate cannot leave the outputs half
  // written.
  double lo[3], hi[3];
  for (int i = 0; i < s.dimension; ++i) {
    const rigo::Interval b = box[i] * rigo::Interval(s.gridScale, s.gridScale);
    lo[i] = b.left();
    hi[i] = b.right();
    if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) {
      std::ostringstream text;
      text << "Flow map error: the image of the cube (";
      for (int j = 0; j < s.dimension; ++j) text << (j ? "," : "") << c[j];
      text << ") is not bounded.";
      throw std::runtime_error(text.str());
    }
  }
  for (int i = 0; i < s.dimension; ++i) {
    left[i] = lo[i];
    right[i] = hi[i];
  }
  return 0;
}

int vanderpol3DBox(const std::int16_t* c, double* left, double* right) {
  static const FlowMapSetup forwardFlowSetup(vanderpol3DFormula(false), 71);
  return cubeImageByFlow(forwardFlowSetup, c, left, right);
}

int reversedVanderpol3DBox(const std::int16_t* c, double* left, double* right) {
  static const FlowMapSetup reversedFlowSetup(vanderpol3DFormula(true), 35);
  return cubeImageByFlow(reversedFlowSetup, c, left, right);
}
