#include "cubes/indexpair.h"

#include <limits>

#include "cubes/channels.h"
#include "cubes/digraph.h"
#include "cubes/progress.h"
#include "cubes/pointregistry.h"

namespace tessel::homology {

namespace {

bool meets(const numberedSet<cube>& image, const numberedSet<cube>& set) {
  for (int j = 0; j < image.count; ++j)
    if (set.numberOf(image[j]) >= 0) return true;
  return false;
}

// Adds to target every cube of image that is not in outside.
void includeOutside(const numberedSet<cube>& image, const numberedSet<cube>& outside,
                    numberedSet<cube>& target) {
  for (int j = 0; j < image.count; ++j)
    if (outside.numberOf(image[j]) < 0) target.include(image[j]);
}

}  // namespace

int indexPairByGrowth(lazyCubeMap& F, const numberedSet<cube>& S, numberedSet<cube>& Q1,
                      numberedSet<cube>& Q2) {
  Q1 = S;
  msgOut << "Computing the map on Q1 (" << Q1.count << " cubes)... ";
  for (int i = 0; i < Q1.count; ++i) {
    const cube x = Q1[i];
    includeOutside(F.imageOf(x), Q1, Q2);
  }
  msgOut << Q2.count << " cubes added to Q2.\n";

  msgOut << "Increasing Q1 and Q2 until F(Q2) is disjoint from Q1... ";
  // Cubes moved into Q1 during a pass stay in Q2 until the pass ends, so
  // that the numbers of the cubes still to be visited do not change.
  numberedSet<cube> R;
  std::int64_t visits = 0;
  int i = 0;
  for (;;) {
    if (i >= Q2.count) {
      if (!R.count) break;
      Q2.excludeAll(R);
      R = numberedSet<cube>();
      i = 0;
      continue;
    }
    if (++visits % 373 == 0) showProgress(visits);
    const cube q = Q2[i];
    const numberedSet<cube>& image = F.imageOf(q);
    if (meets(image, Q1)) {
      includeOutside(image, Q1, Q2);
      Q1.include(q);
      R.include(q);
    }
    ++i;
  }
  msgOut << visits << " analyzed.\n";
  return 0;
}

int indexPairByIsolation(lazyCubeMap& F, const numberedSet<cube>& S0, numberedSet<cube>& Q1,
                         numberedSet<cube>& Q2) {
  numberedSet<cube> S(S0);
  numberedSet<cube> N;
  closedNeighbourhood(S, N);
  msgOut << "Starting with " << S.count << " cubes in S_0, " << N.count << " cubes in N.\n";
  for (;;) {
    msgOut << "S := Inv(N)... ";
    conOut << "(computing)\b\b\b\b\b\b\b\b\b\b\b";
    S = numberedSet<cube>();
    maxInvariantSubset(N, F, S);
    msgOut << S.count << " cubes; o(S) has ";
    numberedSet<cube> O;
    closedNeighbourhood(S, O);
    msgOut << O.count << " cubes.\n";
    if (O.isSubsetOf(N)) break;
    msgOut << "Set N := o(S). ";
    N = O;
  }
  Q1 = S;
  collectExitCubes(N, S, F, Q2);
  return 0;
}

int closedNeighbourhood(const numberedSet<cube>& S, numberedSet<cube>& result) {
  constexpr int lowest = std::numeric_limits<std::int16_t>::min();
  constexpr int highest = std::numeric_limits<std::int16_t>::max();
  // Read once: when result is S itself, the cubes added are not expanded.
  const int n = S.count;
  for (int i = 0; i < n; ++i) {
    const cube x = S[i];
    const int d = x.dimension();
    const std::int16_t* c = x.coordinates();
    if (!c) throw "Trying to find the neighbours of a cube of unknown coordinates.";
    // The corners in int: a neighbour beyond the 16-bit range must be
    // refused, not wrapped around to the other end of the grid.
    int low[maxSpaceDimension];
    for (int k = 0; k < d; ++k) {
      low[k] = c[k] - 1;
      if (low[k] < lowest || c[k] + 1 > highest)
        throw "A neighbour of a cube lies outside the range of 16-bit coordinates.";
    }
    // The 3^d corners low + offset, offsets 0..2, first coordinate fastest.
    int offset[maxSpaceDimension] = {};
    std::int16_t p[maxSpaceDimension];
    for (;;) {
      for (int k = 0; k < d; ++k) p[k] = static_cast<std::int16_t>(low[k] + offset[k]);
      result.include(cube(p, d));
      int k = 0;
      while (k < d && ++offset[k] == 3) offset[k++] = 0;
      if (k == d) break;
    }
  }
  return 0;
}

void collectExitCubes(const numberedSet<cube>& N, const numberedSet<cube>& S, lazyCubeMap& F,
                      numberedSet<cube>& Q2) {
  const int n = S.count;
  // Q2 grows while it is walked: every exit cube found is visited in turn.
  for (int i = 0; i < n + Q2.count; ++i) {
    const cube x = i < n ? S[i] : Q2[i - n];
    const numberedSet<cube>& image = F.imageOf(x);
    for (int j = 0; j < image.count; ++j) {
      const cube y = image[j];
      if (N.numberOf(y) >= 0 && S.numberOf(y) < 0) Q2.include(y);
    }
  }
}

}  // namespace tessel::homology
