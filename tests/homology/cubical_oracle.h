// Cubical complexes written out by their coordinates, for the tests: a box
// is a product of intervals [lo_i, hi_i] with hi_i - lo_i in {0, 1}. Its
// homology is computed here from first principles (own face rule and
// signs, dense boundary matrices, exact ranks), independently of the
// library's complexes and matrices.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "cubes/cell.h"
#include "cubes/pointregistry.h"
#include "homology/geometriccomplex.h"
#include "tests/homology/dense_matrices.h"

namespace tessel::homology {

struct box {
  std::vector<int> lo, hi;
  int dimension() const {
    int k = 0;
    for (std::size_t i = 0; i < lo.size(); ++i) k += hi[i] != lo[i];
    return k;
  }
  auto operator<=>(const box&) const = default;
};

using boxSet = std::set<box>;

inline void PrintTo(const box& b, std::ostream* out) {
  *out << '[';
  for (std::size_t i = 0; i < b.lo.size(); ++i) *out << (i ? "," : "") << b.lo[i];
  *out << "][";
  for (std::size_t i = 0; i < b.hi.size(); ++i) *out << (i ? "," : "") << b.hi[i];
  *out << ']';
}

// The faces of codimension one with their signs: the k-th interval of the
// box, counted among its non-degenerate ones, collapsed to its upper end
// with sign (-1)^k and to its lower end with the opposite sign.
inline std::vector<std::pair<box, int>> signedFaces(const box& b) {
  std::vector<std::pair<box, int>> faces;
  int k = 0;
  for (std::size_t i = 0; i < b.lo.size(); ++i) {
    if (b.hi[i] == b.lo[i]) continue;
    const int sign = k % 2 ? -1 : 1;
    box upper = b, lower = b;
    upper.lo[i] = b.hi[i];
    lower.hi[i] = b.lo[i];
    faces.emplace_back(upper, sign);
    faces.emplace_back(lower, -sign);
    ++k;
  }
  return faces;
}

// The boxes with all their faces of every dimension.
inline boxSet closure(const boxSet& boxes) {
  boxSet all;
  std::vector<box> todo(boxes.begin(), boxes.end());
  while (!todo.empty()) {
    const box b = todo.back();
    todo.pop_back();
    if (!all.insert(b).second) continue;
    for (const auto& f : signedFaces(b)) todo.push_back(f.first);
  }
  return all;
}

inline int eulerCharacteristic(const boxSet& boxes) {
  int chi = 0;
  for (const box& b : boxes) chi += b.dimension() % 2 ? -1 : 1;
  return chi;
}

// The rank modulo 2 by elimination on rows packed into 64-bit words.
inline int rankModTwo(const dense& a) {
  const std::size_t cols = a.empty() ? 0 : a[0].size();
  const std::size_t words = (cols + 63) / 64;
  std::vector<std::vector<std::uint64_t>> rows;
  for (const auto& r : a) {
    std::vector<std::uint64_t> packed(words, 0);
    for (std::size_t c = 0; c < cols; ++c)
      if (r[c] % 2) packed[c / 64] |= std::uint64_t{1} << (c % 64);
    rows.push_back(packed);
  }
  int rank = 0;
  for (std::size_t c = 0; c < cols; ++c) {
    const std::uint64_t bit = std::uint64_t{1} << (c % 64);
    std::size_t pivot = rank;
    while (pivot < rows.size() && !(rows[pivot][c / 64] & bit)) ++pivot;
    if (pivot == rows.size()) continue;
    std::swap(rows[pivot], rows[rank]);
    for (std::size_t r = rank + 1; r < rows.size(); ++r)
      if (rows[r][c / 64] & bit)
        for (std::size_t w = 0; w < words; ++w) rows[r][w] ^= rows[rank][w];
    ++rank;
  }
  return rank;
}

// The Betti numbers over Z_p (over the rationals for p = 0) of a set of
// boxes closed under faces: b_q = n_q - rank D_q - rank D_(q+1).
inline std::vector<int> bettiNumbers(const boxSet& closed, int p) {
  int top = -1;
  for (const box& b : closed) top = std::max(top, b.dimension());
  std::vector<std::map<box, int>> index(top + 2);
  for (const box& b : closed) {
    auto& level = index[b.dimension()];
    const int n = static_cast<int>(level.size());
    level[b] = n;
  }
  std::vector<int> rank(top + 2, 0);
  for (int q = 1; q <= top; ++q) {
    dense d = zeros(static_cast<int>(index[q - 1].size()), static_cast<int>(index[q].size()));
    for (const auto& [b, j] : index[q])
      for (const auto& [f, sign] : signedFaces(b)) d[index[q - 1].at(f)][j] += sign;
    rank[q] = p == 2 ? rankModTwo(d) : rankOf(d, p);
  }
  std::vector<int> betti;
  for (int q = 0; q <= top; ++q)
    betti.push_back(static_cast<int>(index[q].size()) - rank[q] - rank[q + 1]);
  return betti;
}

// Acyclic: one component and nothing else.
inline bool hasHomologyOfPoint(const std::vector<int>& betti) {
  if (betti.empty() || betti[0] != 1) return false;
  for (std::size_t q = 1; q < betti.size(); ++q)
    if (betti[q]) return false;
  return true;
}

// The common face of the cube at x with its neighbour n, from the base-3
// digits of n + 1 (first coordinate most significant): digit 0 keeps
// [x_i, x_i + 1], digit 1 (the neighbour above) gives x_i + 1, digit 2
// (below) gives x_i.
inline box commonFaceByDigits(const std::vector<int>& x, int n) {
  const int d = static_cast<int>(x.size());
  box b{x, x};
  int m = n + 1;
  for (int i = d - 1; i >= 0; --i, m /= 3) {
    const int digit = m % 3;
    if (digit == 0) b.hi[i] = x[i] + 1;
    if (digit == 1) b.lo[i] = b.hi[i] = x[i] + 1;
  }
  return b;
}

// The independent answer for a configuration of dimension d (the numbers
// of the neighbours present): the union of their common faces with the
// cube at the origin is acyclic over Z_2.
inline bool acyclicUnionOfFaces(int d, const std::vector<int>& present) {
  boxSet faces;
  for (int n : present) faces.insert(commonFaceByDigits(std::vector<int>(d, 0), n));
  return hasHomologyOfPoint(bettiNumbers(closure(faces), 2));
}

inline cubicalCell cellOf(const box& b) {
  std::vector<std::int16_t> lo(b.lo.begin(), b.lo.end()), hi(b.hi.begin(), b.hi.end());
  return cubicalCell(lo.data(), hi.data(), static_cast<int>(lo.size()));
}

inline box boxOf(const cubicalCell& c) {
  const int d = c.spaceDimension();
  const std::int16_t* l = coordsOf(c.leftNumber(), d);
  const std::int16_t* r = coordsOf(c.rightNumber(), d);
  return box{std::vector<int>(l, l + d), std::vector<int>(r, r + d)};
}

inline boxSet boxesOf(const geometricComplex& X) {
  boxSet s;
  for (int q = 0; q < X.dimensions(); ++q)
    for (int n = 0; n < X.level(q).count; ++n) s.insert(boxOf(X.level(q)[n]));
  return s;
}

inline void addBoxes(geometricComplex& X, const boxSet& boxes) {
  for (const box& b : boxes) X.add(cellOf(b));
}

inline geometricComplex complexOf(const boxSet& boxes) {
  geometricComplex X;
  addBoxes(X, boxes);
  return X;
}

// A box from its two corners.
inline box B(std::vector<int> lo, std::vector<int> hi) { return box{std::move(lo), std::move(hi)}; }

// About count random boxes of every dimension in the grid [0, m]^d.
inline boxSet randomBoxes(std::mt19937& gen, int d, int m, int count) {
  boxSet s;
  for (int k = 0; k < count; ++k) {
    box b{std::vector<int>(d), std::vector<int>(d)};
    for (int i = 0; i < d; ++i) {
      b.lo[i] = static_cast<int>(gen() % m);
      b.hi[i] = b.lo[i] + static_cast<int>(gen() % 2);
    }
    s.insert(b);
  }
  return s;
}

}  // namespace tessel::homology
