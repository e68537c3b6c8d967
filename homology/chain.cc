/*
 * Keeps sparse linear combinations as term lists sorted by element number, so that a lookup is a
 * binary search and a sum is a single merge. The length alone tells which member of the union is
 * in use, so length and storage must change together. addTerm and dropTerm find a position and,
 * when the number of terms changes, rebuild the list one term longer or shorter. addScaled merges
 * two whole lists and then uses those two methods to mirror its changes in the transposed chains.
 */
#include "homology/chain.h"

#include <memory>
#include <new>
#include <utility>

namespace tessel::homology {

namespace {
bool isZero(modInteger x) { return static_cast<int>(x) == 0; }
}  // namespace

chain::chain(const chain& other) : len_(0) {
  if (other.len_ <= 1) {
    s_.one = other.s_.one;
    len_ = other.len_;
    return;
  }
  term* t = new (std::nothrow) term[other.len_];
  if (!t) throw "Not enough memory to create a chain copy.";
  for (int i = 0; i < other.len_; ++i) t[i] = other.s_.many[i];
  s_.many = t;
  len_ = other.len_;
}

chain::chain(chain&& other) noexcept : len_(other.len_), s_(other.s_) {
  other.len_ = 0;
  other.s_.many = nullptr;
}

chain& chain::operator=(const chain& other) {
  // The copy is complete before the old terms are released, so a failed allocation leaves this
  // chain intact.
  if (this != &other) *this = chain(other);
  return *this;
}

chain& chain::operator=(chain&& other) noexcept {
  if (this != &other) {
    freeArray();
    len_ = other.len_;
    s_ = other.s_;
    other.len_ = 0;
    other.s_.many = nullptr;
  }
  return *this;
}

chain::~chain() { freeArray(); }

void chain::freeArray() noexcept {
  if (len_ > 1) delete[] s_.many;
  len_ = 0;
  s_.many = nullptr;
}

// The old storage is released before the union is refilled, so t must not be the array this chain
// already owns.
void chain::adopt(term* t, int count) noexcept {
  freeArray();
  if (count > 1) {
    s_.many = t;
  } else {
    if (count == 1) s_.one = t[0];
    delete[] t;
  }
  len_ = count;
}

// With elements 2, 5 and 9, n = 6 narrows [0, 3) to [2, 3) and then gives 2; n = 10 gives 3, the
// length, so callers check the result before reading a term.
int chain::lowerBound(int n) const {
  const term* t = terms();
  int low = 0, high = len_;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (t[mid].number < n)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

int chain::positionOf(int n) const {
  const int pos = lowerBound(n);
  return pos < len_ && terms()[pos].number == n ? pos : -1;
}

modInteger chain::coefficientOf(int n) const {
  if (n < 0) return len_ ? terms()[0].coef : modInteger(0);
  const int pos = positionOf(n);
  return pos < 0 ? modInteger(0) : terms()[pos].coef;
}

void chain::insertAt(int pos, term t) {
  if (len_ == 0) {
    s_.one = t;
    len_ = 1;
    return;
  }
  term* grown = new (std::nothrow) term[len_ + 1];
  if (!grown) throw "Cannot add an element to a chain.";
  const term* old = terms();
  for (int i = 0; i < pos; ++i) grown[i] = old[i];
  grown[pos] = t;
  for (int i = pos; i < len_; ++i) grown[i + 1] = old[i];
  adopt(grown, len_ + 1);
}

void chain::removeAt(int pos) {
  if (len_ == 1) {
    freeArray();
    return;
  }
  if (len_ == 2) {
    // The remaining term moves back in place.
    const term kept = terms()[1 - pos];
    // The term had to be copied out first, because this call deletes the array it came from.
    freeArray();
    s_.one = kept;
    len_ = 1;
    return;
  }
  term* shrunk = new (std::nothrow) term[len_ - 1];
  if (!shrunk) throw "Cannot remove a pair from a chain.";
  const term* old = terms();
  for (int i = 0, j = 0; i < len_; ++i)
    if (i != pos) shrunk[j++] = old[i];
  adopt(shrunk, len_ - 1);
}

void chain::addTerm(int n, modInteger c) {
  if (isZero(c)) return;
  const int pos = lowerBound(n);
  if (pos < len_ && terms()[pos].number == n) {
    const modInteger sum = terms()[pos].coef + c;
    if (isZero(sum))
      removeAt(pos);
    else
      terms()[pos].coef = sum;
    return;
  }
  insertAt(pos, term{n, c});
}

void chain::dropTerm(int n) {
  const int pos = positionOf(n);
  if (pos >= 0) removeAt(pos);
}

void chain::addScaled(const chain& other, modInteger c, int selfIndex, chain* transposed) {
  if (isZero(c) || other.len_ == 0) return;
  // The pass over transposed reads other again after adopt has replaced this chain's terms, so a
  // chain added to itself needs a separate copy.
  if (&other == this) {
    const chain copy(other);
    addScaled(copy, c, selfIndex, transposed);
    return;
  }
  std::unique_ptr<term[]> merged(new (std::nothrow) term[len_ + other.len_]);
  if (!merged) throw "Not enough memory to add chains.";
  const term* a = terms();
  const term* b = other.terms();
  // In plain integers, adding -3 times {4: 1, 6: 5} to {1: 2, 4: 3} copies element 1, cancels
  // element 4 and appends -15 at element 6: two terms in room for four.
  int i = 0, j = 0, count = 0;
  while (i < len_ || j < other.len_) {
    if (j == other.len_ || (i < len_ && a[i].number < b[j].number)) {
      merged[count++] = a[i++];
      continue;
    }
    const modInteger amount = c * b[j].coef;
    if (i < len_ && a[i].number == b[j].number) {
      const modInteger sum = a[i].coef + amount;
      if (!isZero(sum)) merged[count++] = term{a[i].number, sum};
      ++i;
    } else if (!isZero(amount)) {
      merged[count++] = term{b[j].number, amount};
    }
    ++j;
  }

  // Cancelled or merged terms leave spare room, which is trimmed here. Both allocations come
  // before adopt, so a failure in either leaves this chain and transposed untouched.
  if (count > 1 && count < len_ + other.len_) {
    term* exact = new (std::nothrow) term[count];
    if (!exact) throw "Cannot shorten a sum of chains.";
    for (int k = 0; k < count; ++k) exact[k] = merged[k];
    merged.reset(exact);
  }
  adopt(merged.release(), count);

  if (!transposed) return;
  // The elements of other are the ones that changed: those still present
  // gained the amount, the others dropped out.
  const term* result = terms();
  // Both lists are sorted, so k only moves forward and one pass finds every match.
  int k = 0;
  for (int m = 0; m < other.len_; ++m) {
    const int e = other.terms()[m].number;
    const modInteger amount = c * other.terms()[m].coef;
    if (isZero(amount)) continue;
    while (k < len_ && result[k].number < e) ++k;
    if (k < len_ && result[k].number == e)
      transposed[e].addTerm(selfIndex, amount);
    else
      transposed[e].dropTerm(selfIndex);
  }
}

}  // namespace tessel::homology
