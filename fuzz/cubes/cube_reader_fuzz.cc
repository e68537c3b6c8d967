// Cube files and cube lists from outside. The first byte chooses the
// reader: the cube-file reader, an enclosed cube list, or one cube of an
// expected dimension; the rest is the text. Errors in the text are thrown
// as message texts. What was read is written in the file form and in the
// brace form and must read back as the same cubes in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cubes/cubefiles.h"

namespace {

using tessel::homology::cube;
using tessel::homology::numberedSet;

bool sameCubes(const numberedSet<cube>& a, const numberedSet<cube>& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "cube reader: %s\n", what);
  std::abort();
}

// Cubes read back from the writers' texts are the cubes written.
void checkRoundTrip(const numberedSet<cube>& set) {
  std::ostringstream file, braces;
  tessel::homology::writeCubeList(file, set, 0);
  tessel::homology::writeCubeList(braces, set, 1);
  numberedSet<cube> fromFile, fromBraces;
  std::istringstream fileIn(file.str()), bracesIn(braces.str());
  tessel::homology::readCubeSet(fileIn, fromFile);
  tessel::homology::readCubeList(bracesIn, fromBraces, true);
  if (!sameCubes(set, fromFile)) fail("the file form reads back differently");
  if (!sameCubes(set, fromBraces)) fail("the brace form reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const int reader = data[0] % 3;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  numberedSet<cube> set;
  try {
    if (reader == 0) {
      tessel::homology::readCubeSet(in, set);
    } else if (reader == 1) {
      tessel::homology::readCubeList(in, set, true);
    } else {
      cube q;
      tessel::homology::readCube(in, q, data[0] / 3 % 28 - 1);  // -1 to 26
      set.include(q);
    }
  } catch (const char*) {
  }
  checkRoundTrip(set);
  return 0;
}
