// The acyclicity of neighbourhood configurations from topology alone, as
// an oracle for the decision diagrams: no ranks and no library code.
//
// Neighbour n of the unit cube Q = [0,1]^d meets Q in one cell of the
// boundary of Q (offset +1 fixes the coordinate at 1, -1 at 0, 0 leaves it
// free), so a configuration selects cells of that (d-1)-sphere and the
// intersection is their closure X. Unless X is the whole sphere (Euler
// characteristic 1 + (-1)^(d-1), never 1), X has no homology in dimension
// d - 1, and for d <= 3 that leaves b0 and b1 with b0 - b1 = chi(X). So X
// is acyclic exactly when it is connected and chi(X) = 1.
#pragma once

#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

namespace tessel::homology {

class cubeBoundary {
 public:
  explicit cubeBoundary(int d) {
    count_ = 1;
    for (int i = 0; i < d; ++i) count_ *= 3;
    --count_;
    for (int n = 0; n < count_; ++n) {
      // Per coordinate the interval [lo, hi] of the cell, from the digits
      // of n + 1 (the last coordinate least significant).
      std::vector<int> lo(d), hi(d);
      int m = n + 1;
      for (int i = d - 1; i >= 0; --i, m /= 3) {
        lo[i] = m % 3 == 1 ? 1 : 0;
        hi[i] = m % 3 == 2 ? 0 : 1;
      }
      los_.push_back(lo);
      his_.push_back(hi);
    }
    for (int n = 0; n < count_; ++n) {
      int dimension = 0;
      for (int i = 0; i < d; ++i) dimension += his_[n][i] - los_[n][i];
      dimensions_.push_back(dimension);
      if (dimension == 0) vertices_ |= 1u << n;
      std::uint32_t closure = 0;
      for (int m = 0; m < count_; ++m) {
        bool inside = true;
        for (int i = 0; i < d; ++i)
          inside = inside && los_[n][i] <= los_[m][i] && his_[m][i] <= his_[n][i];
        if (inside) closure |= 1u << m;
      }
      closures_.push_back(closure);
    }
  }

  int neighbours() const { return count_; }
  std::uint32_t closureOf(std::uint32_t cells) const {
    std::uint32_t closure = 0;
    for (int n = 0; n < count_; ++n)
      if ((cells >> n) & 1u) closure |= closures_[n];
    return closure;
  }

  // Connected components and Euler characteristic of a closed set of cells.
  void componentsAndEuler(std::uint32_t closed, int& components, int& euler) const {
    std::vector<int> parent(count_);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int v) {
      while (parent[v] != v) v = parent[v];
      return v;
    };
    euler = 0;
    for (int n = 0; n < count_; ++n) {
      if (!((closed >> n) & 1u)) continue;
      euler += dimensions_[n] % 2 == 0 ? 1 : -1;
      if (dimensions_[n] != 1) continue;
      const std::uint32_t ends = closures_[n] & vertices_;
      parent[root(std::countr_zero(ends))] = root(31 - std::countl_zero(ends));
    }
    components = 0;
    for (int n = 0; n < count_; ++n)
      if (((closed & vertices_) >> n) & 1u && root(n) == n) ++components;
  }

  bool acyclic(std::uint32_t configuration) const {
    int components = 0, euler = 0;
    componentsAndEuler(closureOf(configuration), components, euler);
    return components == 1 && euler == 1;
  }

  // Every configuration: the cells of dimension >= 1 are chosen in an
  // outer loop; vertices chosen beside them add isolated points when not
  // already in the closure, each one component and 1 to chi.
  std::vector<bool> allAnswers() const {
    std::vector<bool> truth(std::size_t{1} << count_);
    const std::uint32_t all = count_ == 32 ? ~0u : (1u << count_) - 1;
    const std::uint32_t higher = all & ~vertices_;
    std::uint32_t s = 0;
    do {
      const std::uint32_t closure = closureOf(s);
      int components = 0, euler = 0;
      componentsAndEuler(closure, components, euler);
      std::uint32_t t = 0;
      do {
        const int extra = std::popcount(t & ~closure);
        truth[s | t] = components + extra == 1 && euler + extra == 1;
        t = (t - vertices_) & vertices_;
      } while (t != 0);
      s = (s - higher) & higher;
    } while (s != 0);
    return truth;
  }

 private:
  int count_;
  std::vector<std::vector<int>> los_, his_;
  std::vector<int> dimensions_;
  std::vector<std::uint32_t> closures_;
  std::uint32_t vertices_ = 0;
};

}  // namespace tessel::homology
