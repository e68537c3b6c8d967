// One run of the program: read the initial set S, compute an index pair of
// the chosen example map with the chosen algorithm, write Q1, Q2 and F.
#pragma once

#include <cstdint>

#include "cubes/cube.h"
#include "cubes/lazycubemap.h"
#include "cubes/numberedset.h"

// The program's texts: 0 and 1 the algorithm names, 2 to 6 the map names
// (map index + 2), 7 the help text, 8 the banner.
extern const char* const programTexts[9];

// Reads S, runs indexPairByGrowth (algorithm 0) or indexPairByIsolation
// (algorithm 1) on a lazily computed map of the example map mapIndex
// (0 to 4), reports the sizes on msgOut and writes the three files. Output
// files that cannot be written are reported before S is read. Every
// failure is thrown: a message text, or an object of the standard
// exception hierarchy from the interval arithmetic.
void runIndexPair(const char* sName, const char* q1Name, const char* q2Name, const char* fName,
                  std::int32_t mapIndex, std::int32_t algorithm);

// -1 for a null or empty name, leaving set untouched; otherwise adds the
// cubes of the file to set and returns 0. A file that cannot be opened or
// read, and a malformed cube, are thrown as texts naming the file (and the
// line).
std::int32_t readCubeSetFile(const char* name, tessel::homology::numberedSet<tessel::homology::cube>& set);

// -1 for a null or empty name, writing nothing; otherwise writes the file
// and returns 0, or 1 when the file cannot be created or not all of it
// could be written. An existing file of that name is replaced only by a
// complete one: after a failure it stays as it was.
std::int32_t writeCubeSetFile(const char* name,
                              const tessel::homology::numberedSet<tessel::homology::cube>& set);
std::int32_t writeMapFile(const char* name, const tessel::homology::lazyCubeMap& map);
