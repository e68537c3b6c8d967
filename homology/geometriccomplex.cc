/*
 * Stores a cubical complex level by level and does the bookkeeping for adding, copying and
 * dropping cells. cells_ and maps_ run in parallel: position q of both belongs to dimension q, so
 * they must grow and shrink together. Cells enter through add, which first creates missing levels,
 * or through addFaces, which derives level q - 1 from level q and can feed a boundary matrix and
 * the coboundary maps on the way. Errors are thrown as string literals, so a handler has to catch
 * const char*.
 */
#include "homology/geometriccomplex.h"

#include <new>

#include "homology/cellfaces.h"
#include "homology/chaincomplex.h"

namespace tessel::homology {

namespace {

std::unique_ptr<geometricComplex::cellSet> newLevel() {
  return std::make_unique<geometricComplex::cellSet>(0, 1);
}

}  // namespace

geometricComplex& geometricComplex::operator=(const geometricComplex& other) {
  if (&other == this) return *this;
  try {
    // With equal level counts the contents are assigned into the existing objects; levels already
    // assigned keep their new contents if a later one fails.
    if (other.dimensions() == dimensions()) {
      for (int q = 0; q < dimensions(); ++q) {
        *cells_[q] = *other.cells_[q];
        *maps_[q] = *other.maps_[q];
      }
      return *this;
    }
  } catch (...) {
    throw "Cannot copy part of a geom. complex.";
  }
  cells_.clear();
  maps_.clear();
  try {
    cells_.reserve(other.cells_.size());
    maps_.reserve(other.maps_.size());
  } catch (const std::bad_alloc&) {
    throw "Cannot copy a geometric complex.";
  }
  try {
    for (int q = 0; q < other.dimensions(); ++q) {
      cells_.push_back(std::make_unique<cellSet>(*other.cells_[q]));
      maps_.push_back(std::make_unique<cellMap>(*other.maps_[q]));
    }
  } catch (...) {
    // A cell set may have been pushed without its map; clearing both restores the pairing and
    // leaves an empty complex.
    cells_.clear();
    maps_.clear();
    throw "Cannot copy part of a geom. complex.";
  }
  return *this;
}

const geometricComplex::cellSet& geometricComplex::level(int q) const {
  if (q < 0 || q >= dimensions()) throw "Dimension out of range for retrieving cells.";
  return *cells_[q];
}

const geometricComplex::cellMap& geometricComplex::coboundaries(int q) const {
  if (q < 0 || q >= dimensions()) throw "Dimension out of range for retrieving cells.";
  return *maps_[q];
}

void geometricComplex::growDimensions(int n) {
  // With one level and n = 3 this adds levels 1, 2 and 3; a negative n adds nothing.
  while (dimensions() <= n) {
    cells_.push_back(newLevel());
    maps_.push_back(std::make_unique<cellMap>());
  }
}

int geometricComplex::add(const cubicalCell& c) {
  const int q = c.cellDimension();
  growDimensions(q);
  return cells_[q]->include(c);
}

int geometricComplex::cellCount() const {
  int total = 0;
  for (const auto& s : cells_) total += s->count;
  return total;
}

bool geometricComplex::containsCell(const cubicalCell& c) const {
  if (static_cast<std::int32_t>(c.second) < 0) throw "Negative dimension of a cell to be checked.";
  const int q = c.cellDimension();
  return q < dimensions() && cells_[q]->numberOf(c) >= 0;
}

bool geometricComplex::isEmpty() const {
  // Levels can exist without holding a cell, so the level count alone does not answer this.
  for (const auto& s : cells_)
    if (s->count) return false;
  return true;
}

int geometricComplex::addFaces(int q, chainComplex* boundaries, geometricComplex* other,
                               bool noRecursion, bool keepOther, bool recordMap) {
  if (q < 1 || q >= dimensions()) return 0;
  // Has to run before the loop, so that containsCell below also finds the faces of other's level
  // q.
  if (other && !noRecursion) other->addFaces(q);
  cellSet& cellsOfQ = *cells_[q];
  cellSet& faces = *cells_[q - 1];
  const int before = faces.count;
  // Faces go into level q - 1, so the level being walked does not change. Two squares sharing an
  // edge, with level 1 empty, give 8 visits and a result of 7; the shared edge gets a boundary
  // entry for both squares.
  for (int n = 0; n < cellsOfQ.count; ++n) {
    const cubicalCell c = cellsOfQ[n];
    const cellFaces f(c);
    for (int j = 0; j < f.count(); ++j) {
      const cubicalCell face = f.face(j);
      // The faces of the other complex are left out altogether: they are
      // neither included nor given a boundary entry.
      if (other && other->containsCell(face)) continue;
      const int number = faces.include(face);
      if (boundaries) boundaries->addBoundary(q, number, n, f.incidence(j));
      if (recordMap) {
        cellMap& map = *maps_[q - 1];
        // The image is selected by the face's number in the map's own domain, not by its number in
        // the level.
        map.images[map.domain.include(face)].include(c);
      }
    }
  }
  if (other && !keepOther) other->dropLevel(q);
  return faces.count - before;
}

void geometricComplex::dropLevel(int q) {
  if (q < 0 || q >= dimensions()) return;
  // Removing the top can expose levels emptied earlier: cell counts 4, 0, 3 leave a single level
  // after dropLevel(2).
  if (q == dimensions() - 1) {
    cells_.pop_back();
    maps_.pop_back();
    trimEmptyLevels();
    return;
  }
  // Replaced rather than erased, so that the levels above keep their index equal to their
  // dimension.
  cells_[q] = newLevel();
}

void geometricComplex::trimEmptyLevels() {
  while (!cells_.empty() && cells_.back()->count == 0) {
    cells_.pop_back();
    maps_.pop_back();
  }
  if (cells_.empty()) {
    // An empty complex holds no arrays at all.
    std::vector<std::unique_ptr<cellSet>>().swap(cells_);
    std::vector<std::unique_ptr<cellMap>>().swap(maps_);
  }
}

}  // namespace tessel::homology
