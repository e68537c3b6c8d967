/*
 * Links the boundary matrices of neighbouring levels, fills them from a geometric complex and
 * reduces them one at a time. buildBoundaryMatrices first fixes the level sizes and then enters
 * the incidences; simpleForm is meant to follow, since it sizes the generators from what is known
 * by then. The reduction itself runs in chainMatrix, which passes each operation on through the
 * links made in the constructor.
 */
#include "homology/chaincomplex.h"

#include <algorithm>

#include "cubes/channels.h"
#include "homology/cellfaces.h"
#include "homology/geometriccomplex.h"

namespace tessel::homology {

chainComplex::chainComplex(int len, bool withGenerators)
    : len_(len < 0 ? 0 : len),
      boundary_(new chainMatrix[len_]),
      generators_(withGenerators ? new chainMatrix[len_] : nullptr),
      generatorsReady_(withGenerators ? len_ : 0, 0),
      sizes_(len_, -1) {
  for (int q = 0; q < len_; ++q) {
    if (q + 1 < len_) boundary_[q].addInverseRowOps(boundary_[q + 1]);
    if (q > 0) boundary_[q].addInverseColumnOps(boundary_[q - 1]);
    if (generators_) {
      boundary_[q].addSameColumnOps(generators_[q]);
      if (q > 0) boundary_[q].addInverseColumnOps(generators_[q - 1]);
    }
  }
}

void chainComplex::raiseSize(int q, int n) {
  sizes_[q] = std::max(sizes_[q], n);
  // Level 0 has no level below, so D_0 gets no rows: with 4 vertices and 5 edges, D_0 becomes 0 by
  // 4 and D_1 4 by 5.
  if (q == 0)
    boundary_[0].define(0, sizes_[0]);
  else if (sizes_[q - 1] >= 0)
    boundary_[q].define(sizes_[q - 1], sizes_[q]);
  if (q + 1 < len_ && sizes_[q + 1] >= 0) boundary_[q + 1].define(sizes_[q], sizes_[q + 1]);
}

void chainComplex::addBoundary(int q, int row, int column, int coef) {
  if (q < 1 || q >= len_) throw "Trying to add a boundary for dimension out of range";
  // addEntry rejects negative indices, so it runs before the sizes are raised.
  boundary_[q].addEntry(row, column, coef);
  sizes_[q] = std::max(sizes_[q], column + 1);
  sizes_[q - 1] = std::max(sizes_[q - 1], row + 1);
}

void chainComplex::simpleForm(int q, bool quiet) {
  chainMatrix& d = boundary_[q];
  // The neighbours repeat the operations on D_q's rows and columns.
  if (q > 0) {
    // Row operations on D_q become column operations here, and addColumns throws for an index
    // outside the matrix.
    chainMatrix& below = boundary_[q - 1];
    below.define(below.rowCount(), std::max(below.columnCount(), d.rowCount()));
  }
  if (q + 1 < len_) {
    chainMatrix& above = boundary_[q + 1];
    above.define(std::max(above.rowCount(), d.columnCount()), above.columnCount());
  }
  if (generators_) {
    for (int k : {q, q - 1}) {
      // The identity is entered only once; adding it again would corrupt the basis changes
      // gathered by earlier reductions. For k = q - 1 the column count already includes D_q's
      // rows, thanks to the widening above.
      if (k < 0 || generatorsReady_[k]) continue;
      const int n = std::max(sizes_[k], boundary_[k].columnCount());
      chainMatrix& g = generators_[k];
      g.define(std::max(g.rowCount(), n), std::max(g.columnCount(), n));
      for (int i = 0; i < n; ++i) g.addEntry(i, i, 1);
      generatorsReady_[k] = 1;
    }
  }
  if (!quiet && q != 0) msgOut << "Reducing D_" << q << ": ";
  d.simplify(quiet);
  if (!quiet && q != 0) msgOut << "\n";
}

void buildBoundaryMatrices(chainComplex& c, const geometricComplex& X, bool quiet) {
  const int dims = X.dimensions();
  if (dims == 0) return;
  if (dims > c.length()) throw "Trying to add a boundary for dimension out of range";
  for (int q = 0; q < dims; ++q) c.raiseSize(q, X.level(q).count);
  for (int q = 1; q < dims; ++q) {
    const geometricComplex::cellSet& cells = X.level(q);
    const geometricComplex::cellSet& faces = X.level(q - 1);
    for (int j = 0; j < cells.count; ++j) {
      const cellFaces f(cells[j]);
      for (int k = 0; k < f.count(); ++k) {
        const int r = faces.numberOf(f.face(k));
        // An edge gets +1 in the row of its upper end and -1 in that of its lower end; faces
        // outside the complex, with a negative number, are left out.
        if (r >= 0) c.addBoundary(q, r, j, f.incidence(k));
      }
    }
    if (!quiet) conOut << (q < dims - 1 ? "." : ". ");
  }
}

}  // namespace tessel::homology
