// A sparse matrix of modInteger coefficients kept twice, as row chains
// (row r: terms (column, coefficient)) and as column chains (column c:
// terms (row, coefficient)), so that rows and columns can both be walked in
// time proportional to their length. Every entry is in both its row and its
// column with the same coefficient.
//
// simplify() brings the matrix to a form with at most one entry in every
// row and column by row and column operations, and repeats each operation
// on the matrices linked to it so that the boundary matrices of a chain
// complex stay consistent: a column operation is repeated as the same
// column operation on the sameColumnOps matrices and as the inverse row
// operation on the inverseRowOps matrices; a row operation as the same row
// operation on sameRowOps and as the inverse column operation on
// inverseColumnOps. The linked matrices are not owned and must outlive the
// links.
#pragma once

#include <memory>
#include <vector>

#include "cubes/modinteger.h"
#include "homology/chain.h"

namespace tessel::homology {

class chainMatrix {
 public:
  chainMatrix() = default;
  chainMatrix(const chainMatrix&) = delete;
  chainMatrix& operator=(const chainMatrix&) = delete;

  int rowCount() const { return nrows_; }
  int columnCount() const { return ncols_; }
  // Row r (0 <= r < rowCount()) and column c (0 <= c < columnCount()).
  const chain& row(int r) const { return rows_[r]; }
  const chain& column(int c) const { return columns_[c]; }

  // Sets the size to r rows and c columns; "Trying to define a matrix
  // smaller than it really is" when that would drop rows or columns.
  void define(int r, int c);
  // Adds coef at (row, column), growing the matrix to include the entry
  // even when coef is 0. "Incorrect row number." / "Incorrect column
  // number." for negative indices.
  void addEntry(int row, int column, modInteger coef);
  // Make room for n rows / columns, moving the chains; "Not enough memory
  // for matrix rows." / "Not enough memory for matrix columns.".
  void growRows(int n);
  void growColumns(int n);

  // row target := row target + q * row source on this matrix alone ("Trying
  // to add rows out of range."), and the same for columns ("Trying to add
  // columns out of range.").
  void addRows(int target, int source, modInteger q);
  void addColumns(int target, int source, modInteger q);

  // Clears column c (or row r) down to one entry by row (column)
  // operations, repeated on the linked matrices. Returns the pivot row
  // (column), or -1 when the line had fewer than two entries. The pivot is
  // an entry of least size on the shortest crossing line; the preferred
  // crossing index, when given (>= 0) and of the same size, wins.
  int reduceColumn(int c, int preferredRow);
  int reduceRow(int r, int preferredColumn);

  // Reduces until every row and column has at most one entry: first the
  // free pivots (rows of one unit entry), then alternating row and column
  // reductions from random starts. Unless quiet, shows progress on conOut
  // and writes "<free pivots> + <passes> reductions made. " on msgOut.
  void simplify(bool quiet);

  void addSameColumnOps(chainMatrix& m) { sameColumnOps_.push_back(&m); }
  void addInverseRowOps(chainMatrix& m) { inverseRowOps_.push_back(&m); }
  void addInverseColumnOps(chainMatrix& m) { inverseColumnOps_.push_back(&m); }
  void addSameRowOps(chainMatrix& m) { sameRowOps_.push_back(&m); }

 private:
  // The work of reduceColumn (isColumn) and reduceRow.
  int reduceLine(bool isColumn, int index, int preferred);
  // A pending column or row to start the next pass of simplify() from.
  void pickStart(int& pendingRow, int& pendingColumn) const;

  std::vector<chainMatrix*> sameColumnOps_;
  std::vector<chainMatrix*> inverseRowOps_;
  std::vector<chainMatrix*> inverseColumnOps_;
  std::vector<chainMatrix*> sameRowOps_;
  int nrows_ = 0;
  int ncols_ = 0;
  int allocRows_ = 0;
  int allocCols_ = 0;
  std::unique_ptr<chain[]> rows_;
  std::unique_ptr<chain[]> columns_;
};

}  // namespace tessel::homology
