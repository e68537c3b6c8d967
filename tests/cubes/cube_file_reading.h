// What the cube-file tests read back: the readers' messages, and a whole
// cube file read with the cubes it kept and the text it threw.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "cubes/cubefiles.h"
#include "cubes/numberedset.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {

using cubeList = std::vector<std::vector<int>>;

inline constexpr const char* lineError = "Unable to read a cube: Dim too high.";
inline constexpr const char* bracketError = "Unable to read a cube: Dimension too high.";
inline constexpr const char* numberError = "Cube no. out of range while reading.";

struct readResult {
  cubeList cubes;     // the corners of the cubes read, also those before an error
  std::string error;  // the text thrown, "" when none
};

inline readResult readCubeFileFrom(std::istream& in) {
  numberedSet<cube> s;
  readResult r;
  r.error = thrownText([&] { readCubeSet(in, s); });
  r.cubes = pointsOf(s);
  return r;
}

}  // namespace tessel::homology
