/*
 * Decides whether a geometric complex has the homology of a point. The complex is collapsed first,
 * and boundary matrices are built and reduced only when more than one cell is left. Generators are
 * then read off by matching a matrix's empty columns with the rows of the matrix one level up.
 */
#include "homology/acyclic.h"

#include <new>

namespace tessel::homology {

std::vector<chain> homologyOfSimpleForm(const chainComplex& c) {
  const int len = c.length();
  std::vector<chain> H;
  try {
    H.resize(len);
  } catch (const std::bad_alloc&) {
    throw "Not enough memory to create homology chains.";
  }
  for (int q = 0; q < len; ++q) {
    const chainMatrix& d = c.boundary(q);
    const chainMatrix* above = q + 1 < len ? &c.boundary(q + 1) : nullptr;
    for (int j = 0; j < d.columnCount(); ++j) {
      if (!d.column(j).empty()) continue;  // not a cycle
      // The cycle j is c times a boundary; c = 0: it bounds nothing.
      modInteger coef = 0;
      if (above && j < above->rowCount()) coef = above->row(j).coefficientOf(-1);
      // A size of 1 means that j itself is a boundary and adds nothing; a size of 3 adds the
      // torsion term (j, 3).
      const int size = coef.delta();
      if (size == 0)
        H[q].addTerm(j, 1);
      else if (size > 1)
        H[q].addTerm(j, size);
    }
  }
  return H;
}

std::vector<chain> homologyOf(const geometricComplex& X) {
  chainComplex c(X.dimensions());
  buildBoundaryMatrices(c, X, true);
  for (int q = c.length() - 1; q >= 0; --q) c.simpleForm(q, true);
  return homologyOfSimpleForm(c);
}

bool isHomologyOfPoint(const std::vector<chain>& H) {
  if (H.empty()) return false;
  for (std::size_t q = 1; q < H.size(); ++q)
    if (!H[q].empty()) return false;
  // The length alone is not enough: a single torsion term such as (0, 2) also has length 1.
  return H[0].length() == 1 && static_cast<int>(H[0].coefficient(0)) == 1;
}

bool isAcyclicComplex(geometricComplex& X) {
  geometricComplex empty;  // nothing is removed with X, nothing is kept
  X.collapseFaces(empty, empty, true, false, false, nullptr, true);
  const int cells = X.cellCount();
  if (cells == 1) return true;
  if (cells == 0) return false;
  return isHomologyOfPoint(homologyOf(X));
}

}  // namespace tessel::homology
