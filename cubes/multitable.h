// A growable array stored in pieces of a fixed power-of-two length.
// Pieces are allocated when an element in them is first written and never
// move afterwards, so a reference to an element stays valid while the
// table grows (only the table of piece pointers is reallocated).
// The table does not know how many elements are in use; its owner does.
#pragma once

#include <cstdint>
#include <new>

namespace tessel::homology {

namespace multitable_detail {
// The failures of read access, kept out of line so that the access itself
// stays a few instructions that the compiler inlines.
[[noreturn, gnu::cold, gnu::noinline]] inline void missingElement(int n) {
  if (n < 0) throw "Negative index of an element in a table used.";
  throw "Non-existent table entry requested.";
}
}  // namespace multitable_detail

template <class T>
class multitable {
 public:
  // Pieces hold the smallest power of two >= requested (at least 2);
  // a request below 1 means 32.
  explicit multitable(int requested = 0);
  multitable(const multitable& src);
  ~multitable();
  multitable& operator=(const multitable& src);

  // Write access: allocates the piece (and grows the piece table) on need.
  T& operator[](int n) {
    if (n >= 0) {
      const int p = n >> shift;
      if (p < pieceCount && pieces[p]) [[likely]] return pieces[p][n & mask];
    }
    return placeOf(n);
  }
  // Read access: never allocates; throws for an element in a missing piece.
  const T& elementAt(int n) const {
    if (n >= 0) {
      const int p = n >> shift;
      if (p < pieceCount && pieces[p]) [[likely]] return pieces[p][n & mask];
    }
    multitable_detail::missingElement(n);
  }
  // Enlarges the piece table to exactly newCount slots.
  void growPieces(int newCount);
  // Sets elements 0 to n-1 to value, allocating exactly the pieces needed.
  void fillFirst(const T& value, int n);

  // The layout is public: callers address element n directly as
  // pieces[n >> shift][n & mask].
  std::int32_t pieceCount = 0;
  std::int32_t shift = 0;
  std::int32_t mask = 0;
  T** pieces = nullptr;

 private:
  int pieceLength() const { return 1 << shift; }
  // A new piece: int elements are left uncleared; class types are
  // default-constructed (zero codes, empty sets).
  T* newPiece() const { return new (std::nothrow) T[pieceLength()]; }
  void copyPiece(T* dst, const T* src) const;
  void freeAllPieces();
  // Write access to an element whose piece is missing: the slow part.
  [[gnu::noinline]] T& placeOf(int n);
};

template <class T>
multitable<T>::multitable(int requested) {
  if (requested < 1) requested = 32;
  shift = 1;
  while (shift < 30 && (1 << shift) < requested) ++shift;
  mask = (1 << shift) - 1;
}

template <class T>
multitable<T>::multitable(const multitable& src)
    : pieceCount(0), shift(src.shift), mask(src.mask), pieces(nullptr) {
  if (src.pieceCount == 0) return;
  pieces = new (std::nothrow) T*[src.pieceCount];
  if (!pieces) throw "Cannot alloc mem in copying constructor of a table.";
  for (int i = 0; i < src.pieceCount; ++i) pieces[i] = nullptr;
  pieceCount = src.pieceCount;
  try {
    for (int i = 0; i < pieceCount; ++i) {
      if (!src.pieces[i]) continue;
      pieces[i] = newPiece();
      if (!pieces[i]) throw "No memory in copying constr.";
      copyPiece(pieces[i], src.pieces[i]);
    }
  } catch (...) {
    // A throwing constructor runs no destructor: release what was made.
    freeAllPieces();
    delete[] pieces;
    throw;
  }
}

template <class T>
multitable<T>::~multitable() {
  freeAllPieces();
  delete[] pieces;
}

template <class T>
void multitable<T>::freeAllPieces() {
  for (int i = 0; i < pieceCount; ++i) {
    delete[] pieces[i];
    pieces[i] = nullptr;
  }
}

template <class T>
void multitable<T>::copyPiece(T* dst, const T* src) const {
  const int len = pieceLength();
  for (int i = 0; i < len; ++i) dst[i] = src[i];
}

template <class T>
multitable<T>& multitable<T>::operator=(const multitable& src) {
  // 1. A different piece length makes every piece useless.
  if (shift != src.shift) {
    freeAllPieces();
    shift = src.shift;
    mask = src.mask;
  }
  // 2. Resize the piece table, keeping the existing pieces packed in front.
  if (pieceCount != src.pieceCount) {
    T** table = nullptr;
    if (src.pieceCount) {
      table = new (std::nothrow) T*[src.pieceCount];
      if (!table) throw "No memory for a table in operator =.";
      for (int i = 0; i < src.pieceCount; ++i) table[i] = nullptr;
    }
    int next = 0;
    for (int i = 0; i < pieceCount; ++i) {
      if (!pieces[i]) continue;
      if (next < src.pieceCount)
        table[next++] = pieces[i];
      else
        delete[] pieces[i];
    }
    delete[] pieces;
    pieces = table;
    pieceCount = src.pieceCount;
  }
  if (pieceCount == 0) return *this;

  // 3. Put a piece exactly where the source has one, reusing spare pieces
  // of the destination before allocating.
  auto firstFrom = [this](int k, bool withPiece) {
    while (k < pieceCount && (pieces[k] != nullptr) != withPiece) ++k;
    return k;
  };
  int spare = firstFrom(0, true);
  int hole = firstFrom(0, false);
  for (int k = 0; k < pieceCount; ++k) {
    if (src.pieces[k]) {
      if (!pieces[k]) {
        if (spare < pieceCount) {
          pieces[k] = pieces[spare];
          pieces[spare] = nullptr;
        } else {
          pieces[k] = newPiece();
          if (!pieces[k]) throw "Error in operator =.";
        }
      }
      copyPiece(pieces[k], src.pieces[k]);
    } else if (pieces[k]) {
      if (hole < pieceCount)
        pieces[hole] = pieces[k];
      else
        delete[] pieces[k];
      pieces[k] = nullptr;
    }
    spare = firstFrom(k + 1, true);
    hole = firstFrom(k + 1, false);
  }
  return *this;
}

template <class T>
T& multitable<T>::placeOf(int n) {
  if (n < 0) throw "Negative index of an element in a table used.";
  const int p = n >> shift;
  if (p >= pieceCount) {
    // Doubling keeps repeated appends to logarithmically many regrowths.
    const std::int64_t doubled = 2 * static_cast<std::int64_t>(pieceCount) + 1;
    growPieces(doubled > p + 1 ? static_cast<int>(doubled) : p + 1);
  }
  if (!pieces[p]) {
    pieces[p] = newPiece();
    if (!pieces[p]) throw "Cannot allocate a piece of a table";
  }
  return pieces[p][n & mask];
}

template <class T>
void multitable<T>::growPieces(int newCount) {
  if (newCount <= pieceCount) throw "Trying to increase a multitable incorrectly.";
  T** table = new (std::nothrow) T*[newCount];
  if (!table) throw "Cannot increase a table.";
  for (int i = 0; i < pieceCount; ++i) table[i] = pieces[i];
  for (int i = pieceCount; i < newCount; ++i) table[i] = nullptr;
  delete[] pieces;
  pieces = table;
  pieceCount = newCount;
}

template <class T>
void multitable<T>::fillFirst(const T& value, int n) {
  if (n < 1) return;
  const int needed = static_cast<int>((static_cast<std::int64_t>(n) + mask) >> shift);
  if (pieceCount < needed) growPieces(needed);
  for (int p = 0; p < needed; ++p) {
    if (!pieces[p]) {
      pieces[p] = newPiece();
      if (!pieces[p]) throw "Too little mem for a piece.";
    }
    const int len = (p == needed - 1 && (n & mask)) ? (n & mask) : pieceLength();
    for (int i = 0; i < len; ++i) pieces[p][i] = value;
  }
}

}  // namespace tessel::homology
