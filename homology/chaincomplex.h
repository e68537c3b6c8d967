// The chain complex of a geometric complex: one boundary matrix D_q per
// level q, from the cells of level q (columns) to those of level q - 1
// (rows; D_0 has none). The matrices are linked so that bringing one to
// simple form keeps the others consistent: a column operation on D_q is
// undone on the rows of D_(q+1), a row operation on D_q on the columns of
// D_(q-1). With generators, generators[q] starts as the identity and
// takes every change of basis of level q, so that the original D_q times
// generators[q] stays equal to generators[q - 1] times the current D_q.
#pragma once

#include <memory>
#include <vector>

#include "homology/chainmatrix.h"

namespace tessel::homology {

class geometricComplex;

class chainComplex {
 public:
  // len levels 0 .. len - 1, empty matrices, sizes unknown.
  explicit chainComplex(int len, bool withGenerators = false);
  chainComplex(const chainComplex&) = delete;
  chainComplex& operator=(const chainComplex&) = delete;

  int length() const { return len_; }
  chainMatrix& boundary(int q) { return boundary_[q]; }
  const chainMatrix& boundary(int q) const { return boundary_[q]; }
  // Null without generators.
  const chainMatrix* generators(int q) const { return generators_ ? &generators_[q] : nullptr; }
  // The number of generators of level q, -1 until known.
  int size(int q) const { return sizes_[q]; }
  // Raises the size of level q to at least n and, as soon as the sizes of
  // levels q - 1 and q are both known, defines D_q (and D_(q+1)) to them.
  void raiseSize(int q, int n);

  // Adds the incidence coef of row (a cell of level q - 1) in column (a
  // cell of level q) to D_q, raising both sizes. "Trying to add a boundary
  // for dimension out of range" unless 1 <= q < length(); "Incorrect row
  // number." / "Incorrect column number." for negative indices.
  void addBoundary(int q, int row, int column, int coef);

  // Brings D_q to simple form (at most one entry in every row and column),
  // after setting up the generators it touches and giving its neighbours
  // room for its rows and columns. Unless quiet, reports on msgOut.
  void simpleForm(int q, bool quiet);

 private:
  int len_;
  std::unique_ptr<chainMatrix[]> boundary_;
  std::unique_ptr<chainMatrix[]> generators_;
  std::vector<int> generatorsReady_;
  std::vector<int> sizes_;
};

// Sizes the matrices of the chain complex to the levels of the complex and
// fills them with the incidences of every cell's faces that the complex
// contains. "Trying to add a boundary for dimension out of range" when the
// complex has more levels than the chain complex; "Trying to define a
// matrix smaller than it really is" when a matrix is already larger.
// Unless quiet, shows a dot per level on conOut.
void buildBoundaryMatrices(chainComplex& c, const geometricComplex& X, bool quiet);

}  // namespace tessel::homology
