// Elementary collapses of a geometric complex, level by level.
#include <cstdint>

#include "cubes/channels.h"
#include "homology/cellfaces.h"
#include "homology/geometriccomplex.h"
#include "homology/random.h"

namespace tessel::homology {

namespace {

// A face counter of 13 marks a face that must never be taken as free: one
// of its cells or the face itself is kept, or it belongs to A. Decrements
// never bring such a counter down to 1.
constexpr int neverFree = 13;

bool holds(const geometricComplex::cellSet* s, const cubicalCell& c) {
  return s && s->numberOf(c) >= 0;
}

}  // namespace

int findValueRandomly(const multitable<int>& table, int value, int n) {
  if (n < 1) return -1;
  const std::uint32_t size = static_cast<std::uint32_t>(n);
  std::uint32_t s = randomNumber() % size;
  std::uint32_t t = (randomNumber() + 17) % size;
  if (t <= 16) t = 17;
  if (t > size) t = size / 2;
  if (t == 0) t = 1;
  // s + t < 2n stays inside 32 bits.
  for (int k = 0; k < n / 2; ++k) {
    if (table.elementAt(static_cast<int>(s)) == value) return static_cast<int>(s);
    s += t;
    if (s >= size) s -= size;
  }
  for (int i = 0; i < n; ++i)
    if (table.elementAt(i) == value) return i;
  return -1;
}

int geometricComplex::collapseFaces(geometricComplex& A, geometricComplex& K, bool addBoundaries,
                                    bool recordMaps, bool relative,
                                    const std::vector<int>* limits, bool quiet) {
  // The lowest level that keeps its cells: 0, or the level below the first
  // one with a limit when the limit of vertices is 0.
  int b = 0;
  if (limits && dimensions() >= 2) {
    auto limit = [limits](int k) {
      return k < static_cast<int>(limits->size()) ? (*limits)[k] : 0;
    };
    if (limit(0) == 0) {
      b = dimensions() - 1;
      for (int k = 1; k <= dimensions() - 2; ++k)
        if (limit(k)) {
          b = k;
          break;
        }
      if (b != 0 && limit(b) != 0) --b;
    }
  }

  // K is closed under faces down to X's top level; A is lowered one level.
  while (K.dimensions() > dimensions()) {
    const int top = K.dimensions() - 1;
    K.addFaces(top);
    K.dropLevel(top);
  }
  if (A.dimensions() > dimensions()) {
    const int top = A.dimensions() - 1;
    A.addFaces(top);
    A.dropLevel(top);
  }

  int total = 0;
  for (int q = dimensions() - 1; q > b; --q) {
    K.addFaces(q);
    total += collapseLevel(q, A, K, addBoundaries, recordMaps, relative, quiet);
    if (relative) A.dropLevel(q);
    K.dropLevel(q);
  }

  if (!relative && b < dimensions() && b < A.dimensions()) {
    cellSet& Ab = A.levelRef(b);
    const cellSet& Xb = level(b);
    int n = 0;
    while (n < Ab.count) {
      const cubicalCell c = Ab[n];
      if (Xb.numberOf(c) < 0)
        Ab.exclude(c);  // the last cell takes number n and is looked at next
      else
        ++n;
    }
  }
  if (!K.isEmpty()) K = geometricComplex();
  if (!quiet) conOut << ' ';
  return total;
}

int geometricComplex::collapseLevel(int q, geometricComplex& A, geometricComplex& K,
                                    bool addBoundaries, bool recordMaps, bool relative,
                                    bool quiet) {
  if (q < 1 || q >= dimensions()) return 0;
  const bool tracing = !quiet && seqOut.writesAnywhere();
  cellSet& T = levelRef(q);
  cellSet& F = levelRef(q - 1);
  // The levels of A and K that exist; a missing level is null and is never
  // written, so that one empty complex may serve as both.
  cellSet* Aq = q < A.dimensions() ? &A.levelRef(q) : nullptr;
  cellSet* Af = q - 1 < A.dimensions() ? &A.levelRef(q - 1) : nullptr;
  const cellSet* Kq = q < K.dimensions() ? &K.levelRef(q) : nullptr;
  const cellSet* Kf = q - 1 < K.dimensions() ? &K.levelRef(q - 1) : nullptr;

  if (!quiet) {
    if (q < 10)
      conOut << static_cast<char>('0' + q) << '\b';
    else
      conOut << "#\b";
  }

  if (addBoundaries) {
    if (!quiet) seqOut << "\"Adding boundaries of cells in A...\"\n" << "D 0\n";
    if (Aq && Aq->count) {
      for (int n = 0; n < Aq->count; ++n) {
        const cellFaces faces((*Aq)[n]);
        for (int j = 0; j < faces.count(); ++j) {
          const cubicalCell f = faces.face(j);
          Af->include(f);
          if (tracing) seqOut << '2' << f << '\n';
        }
      }
    }
    if (!quiet) seqOut << "D 100\n";
  }

  if (relative && Af) F.excludeAll(*Af);

  // count[v]: how many remaining cells of T have face v (neverFree and up
  // for faces that may not go); cofaces[v]: those cells.
  multitable<int> count(32);
  multitable<cellSet> cofaces(32);
  count.fillFirst(0, F.count);
  if (!quiet) seqOut << "\"Adding boundaries of cells of dimension " << q << "\"\nD 0\n";

  int n = 0;
  while (n < T.count) {
    const cubicalCell c = T[n];
    if (holds(Aq, c) && (relative || q == dimensions() - 1)) {
      Aq->exclude(c);
      T.exclude(c);  // the last cell takes number n and is visited next
      continue;
    }
    const bool keptCell = holds(Kq, c);
    const cellFaces faces(c);
    for (int j = 0; j < faces.count(); ++j) {
      const cubicalCell f = faces.face(j);
      const bool inA = holds(Af, f);
      if (relative && inA) continue;
      const int before = F.count;
      const int v = addBoundaries ? F.include(f) : F.numberOf(f);
      if (v < 0) continue;
      // A face new to F has an uncleared counter; it is set, not read.
      if (v < before && count.elementAt(v) != 0) {
        ++count[v];
      } else {
        if (tracing && !inA) seqOut << '1' << f << '\n';
        count[v] = !keptCell && !holds(Kf, f) && !inA ? 1 : neverFree;
      }
      cofaces[v].include(c);
    }
    ++n;
  }

  if (!quiet) {
    seqOut << "D 100\n";
    conOut << "*\b";
    seqOut << "\"Collapsing free faces...\"\n";
  }

  cellSet removedCells, removedFaces;
  int collapses = 0;
  for (;;) {
    const int v = findValueRandomly(count, 1, F.count);
    if (v < 0) break;
    const cubicalCell c = cofaces.elementAt(v)[0];
    count[v] = 0;
    const cellFaces faces(c);
    for (int j = 0; j < faces.count(); ++j) {
      const int w = F.numberOf(faces.face(j));
      if (w >= 0 && count.elementAt(w) >= 1) {
        cofaces[w].exclude(c);
        --count[w];
      }
    }
    const cubicalCell face = F[v];
    if (tracing) seqOut << '0' << face << '\n' << '0' << c << '\n';
    removedCells.include(c);
    removedFaces.include(face);
    cofaces[v] = cellSet();
    ++collapses;
  }

  if (recordMaps) {
    cellMap& map = *maps_[q - 1];
    for (int w = 0; w < F.count; ++w) {
      const cubicalCell face = F[w];
      if (removedFaces.numberOf(face) >= 0) continue;
      cellSet& remaining = cofaces[w];
      remaining.excludeAll(removedCells);
      if (remaining.count) map.images[map.domain.include(face)].includeAll(remaining);
    }
  }

  // Faces first: dropping level q may take an emptied level q - 1 with it.
  if (collapses) F.excludeAll(removedFaces);
  if (removedCells.count == T.count) {
    dropLevel(q);
    A.dropLevel(q);
  } else {
    T.excludeAll(removedCells);
  }
  trimEmptyLevels();

  if (!quiet) conOut << '.';
  return collapses;
}

}  // namespace tessel::homology
