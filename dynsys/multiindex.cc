#include "dynsys/multiindex.h"

#include <stdexcept>
#include <utility>

namespace rigo::dynsys {

std::vector<std::vector<Partition>> subIndexTable;
int subIndexRowCount = 0;

Multipointer mergeIndexLists(const Multipointer& a, const Multipointer& b) {
  Multipointer result(a.length() + b.length());
  int i = 0, j = 0, at = 0;
  while (i < a.length() && j < b.length()) result[at++] = a[i] < b[j] ? a[i++] : b[j++];
  while (i < a.length()) result[at++] = a[i++];
  while (j < b.length()) result[at++] = b[j++];
  return result;
}

namespace {

int entryIndex(int n, int k) { return n * (n - 1) / 2 + k - 1; }

// The positions 0..n-1 as one block.
Multipointer allPositions(int n) {
  Multipointer block(n);
  for (int p = 0; p < n; ++p) block[p] = p;
  return block;
}

Multipointer singleton(int p) { return Multipointer(1, &p); }

// Row N = K + 1 from row K, by the recursion of the Stirling numbers of the
// second kind: position K either forms a block of its own (added to a
// partition into k-1 blocks) or joins one of the k blocks of a partition of
// 0..K-1. The row is built aside and moved in whole, so a failed allocation
// leaves the table as it was.
void buildNextRow() {
  const int K = subIndexRowCount;
  const int N = K + 1;
  std::vector<std::vector<Partition>> row(N);
  row[0].push_back(Partition{allPositions(N)});
  const Multipointer last = singleton(K);
  for (int k = 2; k <= K; ++k) {
    std::vector<Partition>& entry = row[k - 1];
    for (const Partition& p : subIndexTable[entryIndex(K, k - 1)]) {
      entry.push_back(p);
      entry.back().push_back(last);
    }
    for (const Partition& p : subIndexTable[entryIndex(K, k)]) {
      for (int j = 0; j < k; ++j) {
        entry.push_back(p);
        entry.back()[j] = mergeIndexLists(p[j], last);
      }
    }
  }
  if (N > 1) {
    Partition singletons;
    for (int p = 0; p < N; ++p) singletons.push_back(singleton(p));
    row[N - 1].push_back(std::move(singletons));
  }
  for (int k = 1; k <= N; ++k) subIndexTable[entryIndex(N, k)] = std::move(row[k - 1]);
  subIndexRowCount = N;
}

}  // namespace

const std::vector<Partition>& subIndices(int n, int k) {
  if (n < 1 || k < 1 || k > n) {
    throw std::runtime_error("subIndices: wrong arguments! Call with 1<= second <= first");
  }
  if (n > subIndexRowCount) {
    subIndexTable.resize(static_cast<std::size_t>(n) * (n + 1) / 2);
    while (subIndexRowCount < n) buildNextRow();
  }
  return subIndexTable[entryIndex(n, k)];
}

void allIndexLists(int dimension, int maxLength, std::vector<std::vector<Multipointer>>& table) {
  table.resize(maxLength);
  if (maxLength < 1) return;
  for (int i = 0; i < dimension; ++i) table[0].push_back(singleton(i));
  for (int L = 2; L <= maxLength; ++L) {
    // Element L-2 is read by index: element L-1 grows in the same vector of
    // vectors, but never element L-2 itself.
    const std::vector<Multipointer>& shorter = table[L - 2];
    const std::size_t count = shorter.size();
    for (std::size_t q = 0; q < count; ++q) {
      for (int i = 0; i < dimension; ++i) {
        Multipointer list(L);
        for (int p = 0; p < L - 1; ++p) list[p] = shorter[q][p];
        list[L - 1] = i;
        table[L - 1].push_back(std::move(list));
      }
    }
  }
}

}  // namespace rigo::dynsys
