// A combinatorial multivalued map: a numbered domain and, for domain
// element number k, its image set images[k]. The image sets live in a paged
// table, so a reference to one stays valid while the map grows.
#pragma once

#include "cubes/multitable.h"
#include "cubes/numberedset.h"

namespace tessel::homology {

template <class T>
struct setMap {
  // Every set of an allocated piece exists (empty) before its domain
  // element does.
  numberedSet<T> domain;
  multitable<numberedSet<T>> images{32};

  // The image of domain element number n.
  const numberedSet<T>& imageOfNumber(int n) const {
    if (n < 0 || n >= domain.count) throw "Domain element number out of range.";
    return images.elementAt(n);
  }
};

}  // namespace tessel::homology
