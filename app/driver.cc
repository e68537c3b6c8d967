#include "app/driver.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/henon.h"
#include "cubes/channels.h"
#include "cubes/cubefiles.h"
#include "cubes/filereplacement.h"
#include "cubes/indexpair.h"
#include "cubes/outputgroup.h"
#include "dynsys/vanderpol.h"
#include "dynsys/vanderpol_plane.h"

using namespace tessel::homology;

const char* const programTexts[9] = {
    "Vellmar's algorithm",
    "Dastrel's index pair definition",
    "Henon",
    "Vanderpol",
    "Vanderpol 3D",
    "Reversed Vanderpol",
    "Reversed Vanderpol 3D",
    "Call with: S.cub Q1.cub Q2.cub F.map.\n"
    "This is a demonstration program which computes an index pair for some\n"
    "example maps and saves the result to the given files as follows:\n"
    "Q1 contains P1\\P2, Q2 contains P2, and F contains the entire map\n"
    "computed while running the program (its domain contains P1).\n"
    "The set S is an initial guess for an isolated invariant set.\n"
    "Optional arguments:\n"
    "-P - use Vellmar's algorithm - the entire set S will be contained in Q1,\n"
    "-M - use Dastrel's definition of an index pair - o(S) must contain some\n"
    "isolated invariant set, or the constructed index pair may be empty,\n"
    "Note: The switches -P and -M are complementary, and -P is the default.\n"
    "-H - use the Henon map,\n"
    "-V2 - use the time-t map of the Vanderpol flow in the plane,\n"
    "-R2 - use the reversed time-t map of the Van der Pol flow in the plane,\n"
    "-V3, -R3 - as above, but for the vector field embedded in R^3,\n"
    "Note: The switches -H, -V?, -R? are complementary, and -H is the default.",
    "VELDRA, ver. 0.01.",
};

namespace {

// A thrown message text must outlive the throw; texts made from file names
// are kept here (one run per process, one such text at a time).
const char* keptMessage(const std::string& text) {
  static std::string kept;
  kept = text;
  return kept.c_str();
}

// The line of the character at byte pos: one more than the line feeds
// before it, counted a buffer load at a time.
long lineAt(const char* name, std::streamoff pos) {
  std::ifstream in(name, std::ios::binary);
  long line = 1;
  char load[1 << 14];
  while (pos > 0 && in) {
    in.read(load, static_cast<std::streamsize>(std::min<std::streamoff>(pos, sizeof load)));
    line += static_cast<long>(std::count(load, load + in.gcount(), '\n'));
    pos -= in.gcount();
  }
  return line;
}

}  // namespace

std::int32_t readCubeSetFile(const char* name, numberedSet<cube>& set) {
  if (!name || !*name) return -1;
  std::ifstream in(name);
  if (!in) throw keptMessage(std::string("Cannot open the file '") + name + "' for reading.");
  try {
    readCubeSet(in, set);
  } catch (const char* text) {
    in.clear();
    const std::streamoff pos = in.tellg();
    std::string where = std::string(text) + " File '" + name + "'";
    if (pos >= 0) where += ", line " + std::to_string(lineAt(name, pos));
    throw keptMessage(where + ".");
  }
  // A read that failed (a folder, say) is not an empty set.
  if (in.bad()) throw keptMessage(std::string("Cannot read the file '") + name + "'.");
  return 0;
}

namespace {

template <class T>
outputText textOf(const char* name, const T& contents) {
  return {name, [&contents](std::ostream& out) { out << contents; }};
}

template <class T>
std::int32_t writeFile(const char* name, const T& contents) {
  if (!name || !*name) return -1;
  return writeAllOrNone({textOf(name, contents)})[0] ? 1 : 0;
}

// The space dimension each box function reads and writes; 0 for the planar
// flow maps, which refuse every cube with their own message.
constexpr int mapDimensions[5] = {2, 0, 3, 0, 3};

// A box function reads as many coordinates as its map has: a cube of
// another dimension would make it read coordinates the cube does not have.
void checkDimension(const numberedSet<cube>& S, std::int32_t mapIndex) {
  const int d = mapDimensions[mapIndex];
  if (d == 0) return;
  for (std::int32_t i = 0; i < S.count; ++i) {
    if (S[i].dimension() != d)
      throw keptMessage(std::string("The map ") + programTexts[mapIndex + 2] + " works on cubes of dimension " +
                        std::to_string(d) + "; S holds cubes of dimension " + std::to_string(S[i].dimension()) +
                        ".");
  }
}

// The failures of writing files are named together, one sentence each.
void addWriteFailure(std::string& failed, const char* name) {
  failed += std::string(failed.empty() ? "" : " ") + "Cannot write the file '" + (name ? name : "") + "'.";
}

// A run may take hours: an output that cannot be written is reported
// before it, not after. Creates no file.
void checkOutputs(const char* q1Name, const char* q2Name, const char* fName) {
  std::string failed;
  for (const char* name : {q1Name, q2Name, fName})
    if (!canWriteFile(name)) addWriteFailure(failed, name);
  if (!failed.empty()) throw keptMessage(failed);
}

}  // namespace

std::int32_t writeCubeSetFile(const char* name, const numberedSet<cube>& set) {
  return writeFile(name, set);
}

std::int32_t writeMapFile(const char* name, const lazyCubeMap& map) {
  return writeFile(name, static_cast<const setMap<cube>&>(map));
}

void runIndexPair(const char* sName, const char* q1Name, const char* q2Name, const char* fName,
                  std::int32_t mapIndex, std::int32_t algorithm) {
  // Out-of-range values would read beyond the tables.
  if (mapIndex < 0 || mapIndex > 4) throw "Unknown map index.";
  if (algorithm < 0 || algorithm > 1) throw "Unknown algorithm.";
  msgOut << "Using " << programTexts[algorithm] << " for " << programTexts[mapIndex + 2] << ".\n";
  checkOutputs(q1Name, q2Name, fName);

  numberedSet<cube> S;
  msgOut << "Reading S from '" << (sName ? sName : "") << "'... ";
  if (readCubeSetFile(sName, S) < 0) throw "Cannot open the file '' for reading.";
  msgOut << S.count << " cubes.\n";
  checkDimension(S, mapIndex);

  numberedSet<cube> Q1, Q2;
  const boxFunction maps[5] = {henonBox, vanderpolPlaneBox, vanderpol3DBox,
                               reversedVanderpolPlaneBox, reversedVanderpol3DBox};
  lazyCubeMap F(maps[mapIndex]);

  if (algorithm == 0) indexPairByGrowth(F, S, Q1, Q2);
  else indexPairByIsolation(F, S, Q1, Q2);

  msgOut << "There are " << Q1.count << " cubes in Q1 and " << Q2.count << " cubes in Q2.\n";
  msgOut << "The map was computed on " << F.domain.count << " cubes.\n";

  // The three files are one result: all of them take their names, or
  // none. Those that fail are named together.
  const std::vector<bool> failedFiles = writeAllOrNone(
      {textOf(q1Name, Q1), textOf(q2Name, Q2), textOf(fName, static_cast<const setMap<cube>&>(F))});
  const char* const names[3] = {q1Name, q2Name, fName};
  std::string failed;
  for (int i = 0; i < 3; ++i)
    if (failedFiles[i]) addWriteFailure(failed, names[i]);
  if (!failed.empty()) throw keptMessage(failed);
}
