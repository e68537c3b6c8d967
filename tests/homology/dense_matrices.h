// Small dense integer matrices beside the sparse chain matrices of the
// homology code: conversion both ways, products, and an exact rank (GMP
// rationals, or elimination modulo a prime) as the tests' oracle.
#pragma once

#include <gtest/gtest.h>
#include <gmpxx.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "homology/chainmatrix.h"

namespace tessel::homology {

using dense = std::vector<std::vector<std::int64_t>>;

inline dense zeros(int rows, int cols) { return dense(rows, std::vector<std::int64_t>(cols, 0)); }

// Entries reduced into 0 .. p-1 (nothing changes for p = 0).
inline dense reduced(dense a, int p) {
  if (p)
    for (auto& row : a)
      for (auto& v : row) v = ((v % p) + p) % p;
  return a;
}

// The matrix read from its rows; every row and column chain is checked to
// be sorted, without zeros, inside the matrix, and the columns to hold the
// same entries as the rows.
inline dense denseOf(const chainMatrix& m) {
  dense byRows = zeros(m.rowCount(), m.columnCount());
  dense byColumns = byRows;
  for (int r = 0; r < m.rowCount(); ++r) {
    const chain& row = m.row(r);
    for (int i = 0; i < row.length(); ++i) {
      EXPECT_TRUE(i == 0 || row.number(i - 1) < row.number(i));
      EXPECT_NE(static_cast<int>(row.coefficient(i)), 0);
      EXPECT_LT(row.number(i), m.columnCount());
      byRows[r][row.number(i)] = static_cast<int>(row.coefficient(i));
    }
  }
  for (int c = 0; c < m.columnCount(); ++c) {
    const chain& column = m.column(c);
    for (int i = 0; i < column.length(); ++i) {
      EXPECT_TRUE(i == 0 || column.number(i - 1) < column.number(i));
      EXPECT_LT(column.number(i), m.rowCount());
      byColumns[column.number(i)][c] = static_cast<int>(column.coefficient(i));
    }
  }
  EXPECT_EQ(byRows, byColumns);
  return byRows;
}

inline void load(chainMatrix& m, const dense& a) {
  m.define(static_cast<int>(a.size()), a.empty() ? 0 : static_cast<int>(a[0].size()));
  for (std::size_t r = 0; r < a.size(); ++r)
    for (std::size_t c = 0; c < a[r].size(); ++c)
      if (a[r][c]) m.addEntry(static_cast<int>(r), static_cast<int>(c), static_cast<int>(a[r][c]));
}

// Rank over the rationals (p = 0) by exact elimination in GMP rationals,
// or over Z_p by elimination modulo p.
inline int rankOf(const dense& a, int p) {
  const int rows = static_cast<int>(a.size());
  const int cols = rows ? static_cast<int>(a[0].size()) : 0;
  std::vector<std::vector<mpq_class>> m(rows, std::vector<mpq_class>(cols));
  const dense b = reduced(a, p);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m[r][c] = b[r][c];
  auto reduce = [p](mpq_class& x) {
    if (!p) return;
    mpz_class v = x.get_num();
    mpz_mod(v.get_mpz_t(), v.get_mpz_t(), mpz_class(p).get_mpz_t());
    x = v;
  };
  int rank = 0;
  for (int c = 0; c < cols && rank < rows; ++c) {
    int pivot = rank;
    while (pivot < rows && m[pivot][c] == 0) ++pivot;
    if (pivot == rows) continue;
    std::swap(m[pivot], m[rank]);
    mpq_class inverse = 1 / m[rank][c];
    if (p) {
      mpz_class inv;
      mpz_invert(inv.get_mpz_t(), m[rank][c].get_num_mpz_t(), mpz_class(p).get_mpz_t());
      inverse = inv;
    }
    for (int r = rank + 1; r < rows; ++r) {
      mpq_class f = m[r][c] * inverse;
      reduce(f);
      for (int k = c; k < cols; ++k) {
        m[r][k] -= f * m[rank][k];
        reduce(m[r][k]);
      }
    }
    ++rank;
  }
  return rank;
}

inline int entryCount(const dense& a) {
  int n = 0;
  for (const auto& row : a)
    for (std::int64_t v : row) n += v != 0;
  return n;
}

inline bool isSimple(const chainMatrix& m) {
  for (int r = 0; r < m.rowCount(); ++r)
    if (m.row(r).length() > 1) return false;
  for (int c = 0; c < m.columnCount(); ++c)
    if (m.column(c).length() > 1) return false;
  return true;
}

inline dense product(const dense& a, const dense& b, int p) {
  dense c = zeros(static_cast<int>(a.size()), b.empty() ? 0 : static_cast<int>(b[0].size()));
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t k = 0; k < b.size(); ++k)
      for (std::size_t j = 0; j < c[i].size(); ++j) c[i][j] += a[i][k] * b[k][j];
  return reduced(c, p);
}

}  // namespace tessel::homology
