// The text forms of sets of cubes and of the cubical map.
//
// Cube files: blanks (tab, line feed, carriage return, space) and ";"
// comments to the end of the line are skipped between cubes; a first line
// starting with "d" is dropped; cubes may be separated by one ",". A cube
// is written in brackets, (3,-4) or [3 -4] (pairs (), [], {}, <>, //), or
// on one line, 3 -4, or as the number of its corner point in the default
// dimension, #5 or a lone 5 (counted from 1). Coordinates are 16-bit.
//
// The writers produce "; <n> element(s)." and then one "(x,y,...)" line per
// cube; map files hold one line "(x,y) -> {(a,b) (c,d)}" per domain cube.
#pragma once

#include <istream>
#include <ostream>

#include "cubes/cube.h"
#include "cubes/numberedset.h"
#include "cubes/setmap.h"

namespace tessel::homology {

// Reads one cube; expectedDimension -1 accepts any dimension, any other
// value is required of every form.
void readCube(std::istream& in, cube& result, int expectedDimension = -1);
// Reads cubes up to the end of the input (enclosed: up to the partner of
// the opening bracket the list must start with) and includes them in set.
void readCubeList(std::istream& in, numberedSet<cube>& set, bool enclosed);
// The cube-file reader: the optional "d" header line (dropped whatever its
// length), then the cubes.
// A stream in a failed state reads as empty. Cubes read before an error
// stay in the set.
std::istream& readCubeSet(std::istream& in, numberedSet<cube>& set);

// File form when braceForm is 0, "{(a,b) (c,d)}" when it is 1.
std::ostream& writeCubeList(std::ostream& out, const numberedSet<cube>& set, int braceForm = 0);
std::ostream& operator<<(std::ostream& out, const numberedSet<cube>& set);
// The map file: every domain cube with its image, in domain number order.
std::ostream& operator<<(std::ostream& out, const setMap<cube>& map);

}  // namespace tessel::homology
