// A set of cubes and a map computed on it, and the texts of their files
// built here from the cubes and the image sets, for the tests of the
// driver's writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cubes/lazycubemap.h"
#include "cubes/numberedset.h"
#include "tests/cubes/cube_points.h"

namespace writtentexts {

using tessel::homology::cube;
using tessel::homology::numberedSet;

inline int shiftedBox(const std::int16_t* x, double* left, double* right) {
  left[0] = x[0] + 0.5, right[0] = x[0] + 2.5;
  left[1] = x[1] - 0.5, right[1] = x[1] + 0.5;
  return 0;
}

// A set of count cubes (at least 2) and the map computed on them.
struct SetAndMap {
  explicit SetAndMap(int count) : F(shiftedBox) {
    for (int i = 0; i < count; ++i) {
      const cube q = tessel::homology::cubeAt({i % 100 - 50, i / 100});
      s.include(q);
      F.imageOf(q);
    }
  }
  numberedSet<cube> s;
  tessel::homology::lazyCubeMap F;
};

inline std::string cubeText(const std::vector<int>& x) {
  return "(" + std::to_string(x[0]) + "," + std::to_string(x[1]) + ")";
}

inline std::string cubeFileText(const numberedSet<cube>& s) {
  std::string q = "; " + std::to_string(s.count) + " elements.\n";
  for (const std::vector<int>& x : tessel::homology::pointsOf(s)) q += cubeText(x) + "\n";
  return q;
}

inline std::string mapFileText(const tessel::homology::lazyCubeMap& F) {
  std::string f;
  for (int i = 0; i < F.domain.count; ++i) {
    f += cubeText(tessel::homology::coords(F.domain[i])) + " -> {";
    const std::vector<std::vector<int>> image = tessel::homology::pointsOf(F.imageOfNumber(i));
    for (std::size_t j = 0; j < image.size(); ++j) f += (j ? " " : "") + cubeText(image[j]);
    f += "}\n";
  }
  return f;
}

}  // namespace writtentexts
