// A chain: a finite linear combination of numbered elements with
// coefficients in modInteger. Terms are kept in increasing order of
// element number, each element at most once, no coefficient 0. A chain of
// one term keeps it in place; a longer one owns an array of exactly its
// length. Chains move without copying their arrays.
#pragma once

#include "cubes/modinteger.h"

namespace tessel::homology {

class chain {
 public:
  chain() noexcept {}
  // Throws "Not enough memory to create a chain copy.".
  chain(const chain& other);
  chain(chain&& other) noexcept;
  chain& operator=(const chain& other);
  chain& operator=(chain&& other) noexcept;
  ~chain();

  int length() const { return len_; }
  bool empty() const { return len_ == 0; }
  // Term i, 0 <= i < length(), in increasing order of element number.
  int number(int i) const { return terms()[i].number; }
  modInteger coefficient(int i) const { return terms()[i].coef; }
  // The index of the term of element n, or -1.
  int positionOf(int n) const;
  // The coefficient of element n, 0 when absent; a negative n gives the
  // coefficient of the first term (0 for an empty chain).
  modInteger coefficientOf(int n) const;

  // Adds c times element n; a sum of 0 removes the term. Throws "Cannot add
  // an element to a chain." or "Cannot remove a pair from a chain." when
  // the arrays cannot be reallocated, and the coefficient messages.
  void addTerm(int n, modInteger c);
  // Removes the term of element n when present.
  void dropTerm(int n);
  // this := this + c * other in one merge of the two term lists. When
  // transposed is given, every change of element e is repeated at element
  // selfIndex of transposed[e], so that a row operation keeps the columns
  // right and vice versa. Throws "Not enough memory to add chains.",
  // "Cannot shorten a sum of chains." and the coefficient messages, and
  // then leaves this chain unchanged.
  void addScaled(const chain& other, modInteger c, int selfIndex = -1,
                 chain* transposed = nullptr);

 private:
  struct term {
    int number;
    modInteger coef;
  };
  union storage {
    storage() noexcept : many(nullptr) {}
    term one;    // len <= 1
    term* many;  // len > 1
  };

  const term* terms() const { return len_ > 1 ? s_.many : &s_.one; }
  term* terms() { return len_ > 1 ? s_.many : &s_.one; }
  // The index of the first term whose element is not below n.
  int lowerBound(int n) const;
  void insertAt(int pos, term t);
  void removeAt(int pos);
  // Makes the chain hold the count terms of t (count may be 0); t is an
  // array of new[] that the chain adopts, or frees when count <= 1.
  void adopt(term* t, int count) noexcept;
  void freeArray() noexcept;

  int len_ = 0;
  storage s_;
};

}  // namespace tessel::homology
