#include "homology/chainmatrix.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "cubes/channels.h"
#include "cubes/progress.h"
#include "homology/random.h"

namespace tessel::homology {

namespace {

// Replaces the array by one of n chains (n above the capacity), moving the
// chains across without copying their terms.
void growLines(std::unique_ptr<chain[]>& lines, int& capacity, int n, const char* message) {
  if (capacity >= n) return;
  std::unique_ptr<chain[]> grown(new (std::nothrow) chain[n]);
  if (!grown) throw message;
  for (int i = 0; i < capacity; ++i) grown[i] = std::move(lines[i]);
  lines = std::move(grown);
  capacity = n;
}

// The capacity for an index beyond the current one: a half more.
int grownCapacity(int index, const char* message) {
  const long long wanted = static_cast<long long>(index) + index / 2 + 1;
  if (wanted > INT_MAX) throw message;
  return static_cast<int>(wanted);
}

// The index in line (two entries or more) of its pivot: least coefficient
// size first, then the shortest crossing line, the earlier entry on ties;
// the entry at the preferred crossing index instead when it has the same
// size.
int choosePivot(const chain& line, const chain* crossing, int preferred) {
  int best = 0;
  int bestSize = line.coefficient(0).delta();
  int bestLength = crossing[line.number(0)].length();
  for (int i = 1; i < line.length(); ++i) {
    const int size = line.coefficient(i).delta();
    const int length = crossing[line.number(i)].length();
    if (size < bestSize || (size == bestSize && length < bestLength)) {
      best = i;
      bestSize = size;
      bestLength = length;
    }
  }
  if (preferred >= 0) {
    const int at = line.positionOf(preferred);
    if (at >= 0 && line.coefficient(at).delta() == bestSize) best = at;
  }
  return best;
}

// The first line with more than one entry in cyclic order from start, or -1.
int firstLongLine(const chain* lines, int count, int start) {
  for (int k = start; k < count; ++k)
    if (lines[k].length() > 1) return k;
  for (int k = 0; k < start; ++k)
    if (lines[k].length() > 1) return k;
  return -1;
}

}  // namespace

void chainMatrix::growRows(int n) {
  growLines(rows_, allocRows_, n, "Not enough memory for matrix rows.");
}

void chainMatrix::growColumns(int n) {
  growLines(columns_, allocCols_, n, "Not enough memory for matrix columns.");
}

void chainMatrix::define(int r, int c) {
  if (r < nrows_ || c < ncols_) throw "Trying to define a matrix smaller than it really is";
  growRows(r);
  growColumns(c);
  nrows_ = r;
  ncols_ = c;
}

void chainMatrix::addEntry(int row, int column, modInteger coef) {
  if (row < 0) throw "Incorrect row number.";
  if (column < 0) throw "Incorrect column number.";
  if (row >= allocRows_) growRows(grownCapacity(row, "Not enough memory for matrix rows."));
  if (column >= allocCols_)
    growColumns(grownCapacity(column, "Not enough memory for matrix columns."));
  nrows_ = std::max(nrows_, row + 1);
  ncols_ = std::max(ncols_, column + 1);
  if (static_cast<int>(coef) == 0) return;
  columns_[column].addTerm(row, coef);
  rows_[row].addTerm(column, coef);
}

void chainMatrix::addRows(int target, int source, modInteger q) {
  if (target < 0 || target >= nrows_ || source < 0 || source >= nrows_)
    throw "Trying to add rows out of range.";
  rows_[target].addScaled(rows_[source], q, target, columns_.get());
}

void chainMatrix::addColumns(int target, int source, modInteger q) {
  if (target < 0 || target >= ncols_ || source < 0 || source >= ncols_)
    throw "Trying to add columns out of range.";
  columns_[target].addScaled(columns_[source], q, target, rows_.get());
}

int chainMatrix::reduceLine(bool isColumn, int index, int preferred) {
  // A column is cleared by row operations, a row by column operations.
  const chain* lines = isColumn ? columns_.get() : rows_.get();
  const chain* crossing = isColumn ? rows_.get() : columns_.get();
  const auto add = isColumn ? &chainMatrix::addRows : &chainMatrix::addColumns;
  const auto inverseAdd = isColumn ? &chainMatrix::addColumns : &chainMatrix::addRows;
  const std::vector<chainMatrix*>& same = isColumn ? sameRowOps_ : sameColumnOps_;
  const std::vector<chainMatrix*>& inverse = isColumn ? inverseColumnOps_ : inverseRowOps_;
  int pivot = -1;
  // An integer quotient may leave remainders, hence the repetition.
  while (lines[index].length() >= 2) {
    const chain line(lines[index]);
    const int at = choosePivot(line, crossing, preferred);
    const int f = line.number(at);
    const modInteger af = line.coefficient(at);
    for (int i = 0; i < line.length(); ++i) {
      if (i == at) continue;
      // Line e := line e - q x line f, undone on the inverse matrices by
      // line f := line f + q x line e.
      const int e = line.number(i);
      const modInteger q = line.coefficient(i) / af;
      const modInteger minusQ = -q;
      (this->*add)(e, f, minusQ);
      for (chainMatrix* m : same) (m->*add)(e, f, minusQ);
      for (chainMatrix* m : inverse) (m->*inverseAdd)(f, e, q);
    }
    pivot = f;
  }
  return pivot;
}

int chainMatrix::reduceColumn(int c, int preferredRow) {
  if (c < 0 || c >= ncols_) throw "Trying to reduce a column out of range.";
  return reduceLine(true, c, preferredRow);
}

int chainMatrix::reduceRow(int r, int preferredColumn) {
  if (r < 0 || r >= nrows_) throw "Trying to reduce a row out of range.";
  return reduceLine(false, r, preferredColumn);
}

void chainMatrix::pickStart(int& pendingRow, int& pendingColumn) const {
  pendingColumn = firstLongLine(columns_.get(), ncols_, static_cast<int>(randomNumber() % ncols_));
  if (pendingColumn < 0)
    pendingRow = firstLongLine(rows_.get(), nrows_, static_cast<int>(randomNumber() % nrows_));
}

void chainMatrix::simplify(bool quiet) {
  if (nrows_ == 0 || ncols_ == 0) return;
  const unsigned rows = static_cast<unsigned>(nrows_);

  // Phase one: rows with a single unit entry are free pivots, which clear
  // their columns without fill-in. The rows are visited with random steps.
  const long long budget = 4LL * std::min(nrows_, ncols_);
  long long freePivots = 0;
  unsigned r = randomNumber() % rows;
  unsigned step = 1;
  int wait = 0;
  for (long long k = budget - 1; k >= 0; --k) {
    const chain& line = rows_[r];
    if (line.length() == 1 && line.coefficient(0).delta() == 1) {
      const int c = line.number(0);
      if (columns_[c].length() > 1) {
        ++freePivots;
        reduceColumn(c, -1);
      }
    }
    if (wait == 0) {
      step = std::max(((randomNumber() >> 2) + 171) % rows, 1u);
      wait = 100;
    } else {
      --wait;
    }
    r += step;  // both below rows <= INT_MAX: no unsigned wrap
    if (r >= rows) r -= rows;
    if (!quiet && k % 373 == 0) showProgress(k);
  }
  if (!quiet) msgOut << freePivots << " +";

  // Phase two: a column reduction leaves one entry, whose row is reduced
  // next, and so on until neither is left; then a new random start.
  long long passes = 0;
  int lastRow = -1, lastColumn = -1;
  int pendingRow = -1, pendingColumn = -1;
  pickStart(pendingRow, pendingColumn);
  while (pendingRow >= 0 || pendingColumn >= 0) {
    while (pendingRow >= 0 || pendingColumn >= 0) {
      if (pendingRow >= 0) {
        const int row = std::exchange(pendingRow, -1);
        pendingColumn = reduceRow(row, lastColumn);
        lastRow = row;
      } else {
        const int column = std::exchange(pendingColumn, -1);
        pendingRow = reduceColumn(column, lastRow);
        lastColumn = column;
      }
    }
    ++passes;
    if (!quiet && passes % 373 == 0) showProgress(passes);
    pickStart(pendingRow, pendingColumn);
  }
  if (!quiet) msgOut << " " << passes << " reductions made. ";
}

}  // namespace tessel::homology
