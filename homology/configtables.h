// Tables of the acyclicity answers of every neighbourhood configuration of
// a dimension, one bit per configuration value v: byte v / 8, bit v mod 8
// (least significant first), 1 = acyclic. Dimensions 1 and 2 have
// built-in tables; others are computed or read from files, which hold the
// raw table and nothing else. Only dimensions 1 to 3 have tables: from
// d = 4 on a table of 2^(3^d - 1) bits would not fit any size here.
#pragma once

#include <cstdint>

namespace tessel::homology {

// configTables::compute decides the configurations of the dimensions up
// to this one by the decision diagrams, those above by counting and the
// homology of their intersection complexes. 3 at start-up.
extern int diagramLimit;

class configTables {
 public:
  // The highest dimension with a table.
  static constexpr int maxTableDimension = 3;

  // Computes the table of d and keeps it (owned): 0, or -1 for d outside
  // 1 .. 3 or when memory runs out. While it runs, the table of d is
  // detached; an exception leaves the previous table in place.
  static int compute(int d);
  // Writes the table of d: 0 on success, -1 without a table or when the
  // file cannot be written. Never throws.
  static int writeFile(int d, const char* fileName);
  // Reads the table of d from the file: 0 on success; -1 for d outside
  // 1 .. 3 or a file that is missing or shorter than the table, and then
  // the previous table stays. Bytes beyond the table are ignored. Never
  // throws.
  static int readFile(int d, const char* fileName);

  // The byte size of the table of d: 0, 1, 32 and 8388608 for d = 0 .. 3,
  // 0 for any other d.
  static int size(int d);
  // The table of d, or null.
  static const std::uint8_t* table(int d);
  // Whether the table of d was made here (computed or read).
  static bool owned(int d);
};

}  // namespace tessel::homology
