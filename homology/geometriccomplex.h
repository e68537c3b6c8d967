// A finite set of cubical cells sorted by cell dimension: level q holds the
// cells of dimension q, numbered in the order they were included. Beside
// each level the complex may record, for each cell of it, the cells of the
// level above that contain it (its coboundary).
//
// The complex shrinks by elementary collapses: a free face (a face of
// exactly one remaining cell of the level above) is removed together with
// that cell, which leaves the homology unchanged. The collapses go level
// by level from the top; which free face goes first is chosen at random.
#pragma once

#include <memory>
#include <vector>

#include "cubes/cell.h"
#include "cubes/multitable.h"
#include "cubes/numberedset.h"
#include "cubes/setmap.h"

namespace tessel::homology {

class chainComplex;

class geometricComplex {
 public:
  using cellSet = numberedSet<cubicalCell>;
  using cellMap = setMap<cubicalCell>;

  geometricComplex() = default;
  geometricComplex(const geometricComplex&) = delete;
  geometricComplex(geometricComplex&&) noexcept = default;
  geometricComplex& operator=(geometricComplex&&) noexcept = default;
  // Throws "Cannot copy a geometric complex." / "Cannot copy part of a
  // geom. complex." when memory runs out.
  geometricComplex& operator=(const geometricComplex& other);

  // The number of levels; 0 for an empty complex.
  int dimensions() const { return static_cast<int>(cells_.size()); }
  // Level q; "Dimension out of range for retrieving cells." outside
  // 0 .. dimensions() - 1.
  const cellSet& level(int q) const;
  // The recorded coboundaries of the cells of level q.
  const cellMap& coboundaries(int q) const;

  // Makes levels 0 .. n exist; nothing when they do.
  void growDimensions(int n);
  // Includes the cell into the level of its dimension; its number there.
  int add(const cubicalCell& c);
  int cellCount() const;
  // Whether the cell is in the level of its dimension; "Negative dimension
  // of a cell to be checked." for a cell code with the top bit set.
  bool containsCell(const cubicalCell& c) const;
  bool isEmpty() const;

  // Includes the faces of every cell of level q into level q - 1 and
  // returns how many were new; 0 for q outside 1 .. dimensions() - 1.
  // With other, its level q gets its faces first (unless noRecursion), the
  // faces other contains are skipped, and other's level q is dropped
  // after (unless keepOther). With a chain complex, each face's incidence
  // is added to its boundary matrix of level q; with recordMap, each cell
  // is added to the coboundary of each of its faces.
  int addFaces(int q, chainComplex* boundaries = nullptr, geometricComplex* other = nullptr,
               bool noRecursion = false, bool keepOther = false, bool recordMap = false);
  // Deletes the top level (and the empty levels below it) or empties a
  // lower level (its map stays); nothing for q outside the levels.
  void dropLevel(int q);
  void trimEmptyLevels();

  // Collapses this complex X relative to A (cells to be removed with it)
  // and K (cells to keep), level by level from the top down to the level
  // chosen by limits (one entry per level; null: down to vertices), and
  // returns the number of elementary collapses. addBoundaries includes the
  // faces of the cells of each level before it is collapsed; recordMaps
  // records the coboundaries of the faces that stay; relative removes A's
  // cells from X. Unless quiet, the collapse shows progress on conOut and
  // traces every cell added or removed on seqOut. An empty complex may be
  // passed as both A and K: nothing is written into it.
  int collapseFaces(geometricComplex& A, geometricComplex& K, bool addBoundaries, bool recordMaps,
                    bool relative, const std::vector<int>* limits, bool quiet);
  // The collapses of level q onto level q - 1; returns how many were made.
  int collapseLevel(int q, geometricComplex& A, geometricComplex& K, bool addBoundaries,
                    bool recordMaps, bool relative, bool quiet);

 private:
  cellSet& levelRef(int q) { return *cells_[q]; }

  std::vector<std::unique_ptr<cellSet>> cells_;
  std::vector<std::unique_ptr<cellMap>> maps_;
};

// The index of an entry equal to value among entries 0 .. n - 1 of the
// table, found by n / 2 probes at a random start and stride and then by a
// scan from 0; -1 when there is none (also for n < 1).
int findValueRandomly(const multitable<int>& table, int value, int n);

}  // namespace tessel::homology
