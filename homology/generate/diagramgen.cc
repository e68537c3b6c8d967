// Writes the node tables of the decision diagrams of acyclic neighbourhood
// configurations (homology/diagramtables.cc). Standalone: it uses nothing
// of the library, so the tables rest on a computation of their own.
//
//   cmake --build build --target diagramgen
//   build/homology/generate/diagramgen homology/diagramtables.cc
//
// The neighbours of the unit cube Q = [0,1]^d are numbered by the base-3
// digits of n + 1 (last coordinate least significant; digit 0: offset 0,
// 1: +1, 2: -1). Neighbour n meets Q in one cell of the boundary of Q:
// offset 0 leaves the coordinate free, +1 fixes it at 1, -1 at 0. So the
// 3^d - 1 neighbours are exactly the cells of the boundary of Q, and the
// intersection of Q with the present neighbours is the closure X of the
// selected cells. The configuration is acyclic when X has the homology of
// a point: reduced Betti numbers all zero, which an empty X fails.
//
// Betti numbers come from ranks of the cubical boundary matrices over
// GF(2) and GF(3); both fields must agree on every configuration. The rank
// of the boundary matrix of the k-cells of X depends only on which k-cells
// X holds (X is closed, so the rows of their faces are all there), so the
// ranks are tabulated once per subset of k-cells, and each of the 2^26
// configurations of d = 3 costs a few table lookups.
//
// The diagram of a truth table in a given order of the neighbours is built
// bottom-up by Shannon expansion: with the first variable of the order as
// the most significant bit of a permuted index, the sub-functions after
// deciding k variables are the blocks of 2^(N - k) entries; each level
// pairs the nodes of the level below, drops a node with two equal
// successors and merges equal nodes through a unique table. The nodes are
// then numbered breadth first from the root, absent successor first.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "diagramgen: " << why << "\n";
  std::exit(1);
}

// One cell of the boundary of [0,1]^d: per coordinate free, or fixed at 0/1.
struct Cell {
  unsigned freeMask = 0;   // bit i: coordinate i is free
  unsigned fixedOnes = 0;  // bit i: coordinate i is fixed at 1
  int dimension() const { return std::popcount(freeMask); }
};

int power3(int d) {
  int p = 1;
  for (int i = 0; i < d; ++i) p *= 3;
  return p;
}

Cell cellOfNeighbour(int n, int d) {
  Cell c;
  int m = n + 1;
  for (int i = d - 1; i >= 0; --i, m /= 3) {
    if (m % 3 == 0) c.freeMask |= 1u << i;
    if (m % 3 == 1) c.fixedOnes |= 1u << i;
  }
  return c;
}

int neighbourOfCell(const Cell& c, int d) {
  int m = 0;
  for (int i = 0; i < d; ++i) {
    const int digit = (c.freeMask >> i) & 1u ? 0 : (c.fixedOnes >> i) & 1u ? 1 : 2;
    m = 3 * m + digit;
  }
  return m - 1;
}

// The boundary of [0,1]^d as neighbour-numbered cells, with the cells of
// each dimension listed and the boundary matrices over the integers.
struct Boundary {
  int d = 0;
  int count = 0;                        // 3^d - 1
  std::vector<Cell> cells;              // by neighbour number
  std::vector<std::vector<int>> ofDim;  // ofDim[k]: neighbour numbers of the k-cells
  std::vector<int> indexInDim;          // position of a cell in its ofDim list
  // faces[k][j]: (row in ofDim[k-1], coefficient) of the boundary of k-cell j.
  std::vector<std::vector<std::vector<std::pair<int, int>>>> faces;
  std::vector<std::uint32_t> closure;  // closure of each cell, neighbour bits

  explicit Boundary(int dim) : d(dim), count(power3(dim) - 1) {
    ofDim.resize(d);
    faces.resize(d);
    for (int n = 0; n < count; ++n) {
      cells.push_back(cellOfNeighbour(n, d));
      indexInDim.push_back(static_cast<int>(ofDim[cells[n].dimension()].size()));
      ofDim[cells[n].dimension()].push_back(n);
    }
    for (int k = 1; k < d; ++k)
      for (int n : ofDim[k]) faces[k].push_back(facesOf(cells[n]));
    for (int n = 0; n < count; ++n) closure.push_back(closureOf(cells[n]));
  }

  // Cubical boundary: fixing the j-th free coordinate (j from 0) at 1
  // gives the sign (-1)^j, at 0 the opposite sign.
  std::vector<std::pair<int, int>> facesOf(const Cell& c) const {
    std::vector<std::pair<int, int>> result;
    int j = 0;
    for (int i = 0; i < d; ++i) {
      if (!((c.freeMask >> i) & 1u)) continue;
      const int sign = j % 2 == 0 ? 1 : -1;
      for (int value : {1, 0}) {
        Cell f = c;
        f.freeMask &= ~(1u << i);
        if (value) f.fixedOnes |= 1u << i;
        result.push_back({indexInDim[neighbourOfCell(f, d)], value ? sign : -sign});
      }
      ++j;
    }
    return result;
  }

  // Every cell whose fixed coordinates include those of c with equal values.
  std::uint32_t closureOf(const Cell& c) const {
    std::uint32_t bits = 0;
    for (int m = 0; m < count; ++m) {
      const Cell& f = cells[m];
      const unsigned fixedC = ~c.freeMask & ((1u << d) - 1);
      const bool inside =
          (f.freeMask & ~c.freeMask) == 0 && (f.fixedOnes & fixedC) == (c.fixedOnes & fixedC);
      if (inside) bits |= 1u << m;
    }
    return bits;
  }
};

int modp(int v, int p) { return ((v % p) + p) % p; }

// Rank over GF(p) of the boundary matrix of the k-cells in columnMask.
int rankOf(const Boundary& b, int k, unsigned columnMask, int p) {
  const int rows = static_cast<int>(b.ofDim[k - 1].size());
  std::vector<std::vector<int>> columns;
  for (std::size_t j = 0; j < b.ofDim[k].size(); ++j) {
    if (!((columnMask >> j) & 1u)) continue;
    std::vector<int> col(rows, 0);
    for (const auto& [row, coefficient] : b.faces[k][j]) col[row] = modp(col[row] + coefficient, p);
    columns.push_back(col);
  }
  int rank = 0;
  for (int r = 0; r < rows && rank < static_cast<int>(columns.size()); ++r) {
    int pivot = -1;
    for (int c = rank; c < static_cast<int>(columns.size()); ++c)
      if (columns[c][r] != 0) pivot = c;
    if (pivot < 0) continue;
    std::swap(columns[pivot], columns[rank]);
    int inverse = 1;
    while (inverse * columns[rank][r] % p != 1) ++inverse;
    for (int c = rank + 1; c < static_cast<int>(columns.size()); ++c) {
      const int factor = columns[c][r] * inverse % p;
      for (int i = 0; i < rows; ++i)
        columns[c][i] = modp(columns[c][i] - factor * columns[rank][i], p);
    }
    ++rank;
  }
  return rank;
}

// The boundary of a boundary vanishes over the integers.
void checkBoundarySquaresToZero(const Boundary& b) {
  for (int k = 2; k < b.d; ++k)
    for (const auto& column : b.faces[k]) {
      std::vector<int> sum(b.ofDim[k - 2].size(), 0);
      for (const auto& [face, c1] : column)
        for (const auto& [row, c2] : b.faces[k - 1][face]) sum[row] += c1 * c2;
      for (int v : sum)
        if (v != 0) fail("the boundary of a boundary is not zero");
    }
}

// Acyclicity of every configuration, bit v of the result for value v.
class TruthTable {
 public:
  explicit TruthTable(const Boundary& b) : b_(b) {
    for (int p : {2, 3})
      for (int k = 1; k < b.d; ++k) {
        const unsigned subsets = 1u << b.ofDim[k].size();
        std::vector<std::uint8_t>& table = ranks_[p == 2 ? 0 : 1][k];
        table.resize(subsets);
        for (unsigned mask = 0; mask < subsets; ++mask)
          table[mask] = static_cast<std::uint8_t>(rankOf(b, k, mask, p));
      }
    for (int j = 0; j < 4; ++j)
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t closure = 0;
        std::array<std::uint32_t, 3> compact{};
        for (int t = 0; t < 8; ++t) {
          const int n = 8 * j + t;
          if (!((byte >> t) & 1u) || n >= b.count) continue;
          closure |= b.closure[n];
          compact[b.cells[n].dimension()] |= 1u << b.indexInDim[n];
        }
        closureByByte_[j][byte] = closure;
        for (int k = 0; k < 3; ++k) compactByByte_[k][j][byte] = compact[k];
      }
  }

  bool acyclic(std::uint32_t value) const {
    std::uint32_t closure = 0;
    for (int j = 0; j < 4; ++j) closure |= closureByByte_[j][(value >> (8 * j)) & 255u];
    std::array<std::uint32_t, 3> masks{};
    for (int k = 0; k < b_.d; ++k)
      for (int j = 0; j < 4; ++j) masks[k] |= compactByByte_[k][j][(closure >> (8 * j)) & 255u];
    bool answers[2];
    for (int f = 0; f < 2; ++f) {
      // reduced b0 = c0 - r1 - 1, b_k = c_k - r_k - r_(k+1); r_d = 0.
      std::array<int, 4> r{};
      for (int k = 1; k < b_.d; ++k) r[k] = ranks_[f][k][masks[k]];
      bool zero = std::popcount(masks[0]) - r[1] - 1 == 0;
      for (int k = 1; k < b_.d; ++k) zero = zero && std::popcount(masks[k]) - r[k] - r[k + 1] == 0;
      answers[f] = zero;
    }
    if (answers[0] != answers[1])
      fail("GF(2) and GF(3) disagree on configuration " + std::to_string(value));
    return answers[0];
  }

  std::vector<std::uint64_t> all() const {
    const std::uint64_t size = std::uint64_t{1} << b_.count;
    std::vector<std::uint64_t> bits((size + 63) / 64, 0);
    for (std::uint64_t v = 0; v < size; ++v)
      if (acyclic(static_cast<std::uint32_t>(v))) bits[v / 64] |= std::uint64_t{1} << (v % 64);
    return bits;
  }

 private:
  const Boundary& b_;
  std::array<std::array<std::vector<std::uint8_t>, 3>, 2> ranks_;  // [field][k][k-cell mask]
  std::array<std::array<std::uint32_t, 256>, 4> closureByByte_{};
  std::array<std::array<std::array<std::uint32_t, 256>, 4>, 3> compactByByte_{};
};

bool bitOf(const std::vector<std::uint64_t>& bits, std::uint64_t v) {
  return (bits[v / 64] >> (v % 64)) & 1u;
}

struct Node {
  int neighbour;
  int ifAbsent, ifPresent;
};

// A reduced ordered diagram: entries 0 and 1 are the answers, the root is
// entry 2 (the functions here are never constant).
struct Diagram {
  std::vector<Node> nodes;
  std::vector<int> perLevel;  // decision nodes per position of the order
};

Diagram buildDiagram(const std::vector<std::uint64_t>& truth, const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  // Permuted index p (order[0] the most significant bit) to value v.
  std::array<std::array<std::uint32_t, 256>, 4> valueByByte{};
  for (int j = 0; j < 4; ++j)
    for (unsigned byte = 0; byte < 256; ++byte)
      for (int t = 0; t < 8; ++t) {
        const int q = 8 * j + t;
        if (((byte >> t) & 1u) && q < n) valueByByte[j][byte] |= 1u << order[n - 1 - q];
      }
  auto valueOf = [&](std::uint32_t p) {
    std::uint32_t v = 0;
    for (int j = 0; j < 4; ++j) v |= valueByByte[j][(p >> (8 * j)) & 255u];
    return v;
  };

  std::vector<Node> made = {{-1, 0, 0}, {-1, 1, 1}};
  std::vector<std::unordered_map<std::uint64_t, int>> unique(n);
  auto makeNode = [&](int level, int absent, int present) {
    if (absent == present) return absent;
    const std::uint64_t key =
        (static_cast<std::uint64_t>(absent) << 32) | static_cast<std::uint32_t>(present);
    auto [it, fresh] = unique[level].try_emplace(key, static_cast<int>(made.size()));
    if (fresh) made.push_back({order[level], absent, present});
    return it->second;
  };

  // Level n - 1 straight from the truth table, then upward.
  std::vector<int> below(std::size_t{1} << (n - 1));
  for (std::uint32_t p = 0; p < below.size(); ++p)
    below[p] = makeNode(n - 1, bitOf(truth, valueOf(2 * p)), bitOf(truth, valueOf(2 * p + 1)));
  for (int level = n - 2; level >= 0; --level) {
    std::vector<int> above(std::size_t{1} << level);
    for (std::size_t p = 0; p < above.size(); ++p)
      above[p] = makeNode(level, below[2 * p], below[2 * p + 1]);
    below.swap(above);
  }
  const int root = below[0];
  if (root < 2) fail("the function is constant");

  // Breadth-first numbering from the root, absent successor first.
  std::vector<int> number(made.size(), -1);
  number[0] = 0;
  number[1] = 1;
  Diagram result;
  result.nodes = {made[0], made[1]};
  std::deque<int> queue = {root};
  number[root] = 2;
  while (!queue.empty()) {
    const int k = queue.front();
    queue.pop_front();
    result.nodes.push_back(made[k]);
    for (int s : {made[k].ifAbsent, made[k].ifPresent})
      if (number[s] < 0) {
        number[s] = static_cast<int>(result.nodes.size() + queue.size());
        queue.push_back(s);
      }
  }
  for (std::size_t i = 2; i < result.nodes.size(); ++i) {
    result.nodes[i].ifAbsent = number[result.nodes[i].ifAbsent];
    result.nodes[i].ifPresent = number[result.nodes[i].ifPresent];
  }
  for (int level = 0; level < n; ++level)
    result.perLevel.push_back(static_cast<int>(unique[level].size()));
  return result;
}

int decisionNodes(const Diagram& g) { return static_cast<int>(g.nodes.size()) - 2; }

// One diagram to write: its name in the library, dimension and order, and
// the figures it must reproduce.
struct Target {
  const char* name;
  const char* what;
  int d;
  std::vector<int> order;
  int nodes;
  std::vector<int> perLevel;  // empty: not checked
};

std::vector<int> naturalOrder(int count) {
  std::vector<int> order(count);
  for (int i = 0; i < count; ++i) order[i] = i;
  return order;
}

void writeTable(std::ostream& out, const Target& t, const Diagram& g) {
  out << "// " << t.what << ": " << decisionNodes(g)
      << " decision nodes; neighbours asked in the order\n//";
  for (int neighbour : t.order) out << " " << neighbour;
  out << "\nconst diagramNode " << t.name << "Nodes[] = {\n    {-1, 0, 0},\n    {-1, 1, 1},\n";
  for (std::size_t i = 2; i < g.nodes.size(); ++i)
    out << "    {" << g.nodes[i].neighbour << ", " << g.nodes[i].ifAbsent << ", "
        << g.nodes[i].ifPresent << "},  // " << i << "\n";
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: diagramgen <output file, e.g. homology/diagramtables.cc>");
  const std::vector<Target> targets = {
      {"dimension1", "Dimension 1", 1, {0, 1}, 3, {1, 2}},
      {"dimension2", "Dimension 2", 2, naturalOrder(8), 23, {}},
      {"dimension3First",
       "Dimension 3, first order",
       3,
       {0,  2, 3,  5,  8,  9,  11, 12, 1,  10, 14, 4,  13,
        20, 7, 16, 22, 19, 17, 15, 6,  21, 18, 23, 24, 25},
       514,
       {1,  2,  1,  5,  10, 6,  10, 2,  36, 26, 38, 37, 14,
        67, 53, 19, 21, 61, 49, 7,  17, 7,  14, 6,  3,  2}},
      {"dimension3Second",
       "Dimension 3, second order",
       3,
       {5, 0, 17, 23, 18, 6, 24, 2, 20, 1,  19, 3,  21,
        9, 7, 25, 15, 14, 8, 22, 4, 12, 11, 16, 10, 13},
       513,
       {1,  2,  4,  2,  3,  5,  1, 19, 14, 48, 38, 37, 14,
        67, 53, 19, 21, 61, 49, 7, 17, 7,  14, 3,  5,  2}},
  };
  const long long acyclicCounts[] = {0, 2, 116, 25985144};

  std::vector<std::vector<std::uint64_t>> truth(4);
  for (int d = 1; d <= 3; ++d) {
    const Boundary b(d);
    checkBoundarySquaresToZero(b);
    truth[d] = TruthTable(b).all();
    long long acyclic = 0;
    for (std::uint64_t word : truth[d]) acyclic += std::popcount(word);
    std::cerr << "d = " << d << ": " << acyclic << " acyclic of " << (1ll << b.count) << "\n";
    if (acyclic != acyclicCounts[d]) fail("unexpected number of acyclic configurations");
  }
  std::cerr << "d = 3 in the natural order: "
            << decisionNodes(buildDiagram(truth[3], naturalOrder(26))) << " decision nodes\n";

  std::ofstream out(argv[1]);
  out << "// Generated by homology/generate/diagramgen.cc from its own homology\n"
         "// computation; do not edit. Regenerate with\n"
         "//   cmake --build build --target diagramgen\n"
         "//   build/homology/generate/diagramgen homology/diagramtables.cc\n"
         "#include \"homology/diagramtables.h\"\n\n"
         "namespace tessel::homology {\n\nnamespace {\n\n";
  std::vector<Diagram> diagrams;
  for (const Target& t : targets) {
    diagrams.push_back(buildDiagram(truth[t.d], t.order));
    const Diagram& g = diagrams.back();
    std::cerr << t.what << ": " << decisionNodes(g) << " decision nodes, per level";
    for (int c : g.perLevel) std::cerr << " " << c;
    std::cerr << "\n";
    if (decisionNodes(g) != t.nodes) fail(std::string("unexpected node count: ") + t.what);
    if (!t.perLevel.empty() && g.perLevel != t.perLevel)
      fail(std::string("unexpected level counts: ") + t.what);
    writeTable(out, t, g);
  }
  out << "}  // namespace\n\n";
  for (std::size_t i = 0; i < targets.size(); ++i)
    out << "const diagramTable " << targets[i].name << "Diagram = {" << targets[i].name << "Nodes, "
        << diagrams[i].nodes.size() << "};\n";
  out << "\n}  // namespace tessel::homology\n";
  out.close();
  if (!out) fail(std::string("cannot write ") + argv[1]);
  return 0;
}
