// A multi-index: the non-decreasing list of the variables a partial
// derivative is taken by, as an owned array of ints with its length (0 for
// the value itself); and its exponent form, the count of each variable.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "numerics/linalg/vector.h"

namespace rigo::map {

namespace multiindex_detail {

// product * factor in 64 bits; past the int range the factorial products
// of multi-indices are refused rather than wrapped.
inline std::int64_t checkedProduct(std::int64_t product, std::int64_t factor, const char* who) {
  product *= factor;
  if (product > std::numeric_limits<int>::max()) {
    throw std::overflow_error(std::string(who) + " - result does not fit in an int");
  }
  return product;
}

}  // namespace multiindex_detail

class MultiExponent;

class Multipointer : public Vector<int, 0> {
 public:
  // length entries left for the caller to fill.
  explicit Multipointer(int length) : Vector<int, 0>(length) {}
  // length entries copied from values.
  Multipointer(int length, const int* values) : Vector<int, 0>(length, values) {}
  // Variable k written e[k] times, k ascending.
  inline explicit Multipointer(const MultiExponent& e);

  int length() const { return dimension(); }

  // The product of (run length)! over the maximal runs of equal adjacent
  // entries: alpha! for a non-decreasing list, 1 for an empty one.
  int multiplicityFactorial() const {
    std::int64_t product = 1;
    int run = 1;
    for (int i = 1; i < length(); ++i) {
      if ((*this)[i] == (*this)[i - 1]) {
        ++run;
        product = multiindex_detail::checkedProduct(product, run, "Multipointer::multiplicityFactorial");
      } else {
        run = 1;
      }
    }
    return static_cast<int>(product);
  }

  // The entries at the given positions, in their order: the sub-multi-index
  // that one block of a partition picks out.
  Multipointer selectEntries(const Multipointer& positions) const {
    Multipointer result(positions.length());
    for (int i = 0; i < positions.length(); ++i) result[i] = (*this)[positions[i]];
    return result;
  }
};

// Entry k: how many times variable k occurs; the length is the dimension.
class MultiExponent : public Vector<int, 0> {
 public:
  // The exponents of m over dimension variables (entries of m in
  // 0..dimension-1).
  MultiExponent(int dimension, const Multipointer& m) : Vector<int, 0>(dimension) {
    for (int k = 0; k < dimension; ++k) (*this)[k] = 0;
    for (int v : m) ++(*this)[v];
  }

  // The derivative level.
  int sumEntries() const {
    int sum = 0;
    for (int e : *this) sum += e;
    return sum;
  }

  // alpha!: the product of the factorials of the entries.
  int exponentFactorial() const {
    std::int64_t product = 1;
    for (int e : *this) {
      for (int t = 2; t <= e; ++t) {
        product = multiindex_detail::checkedProduct(product, t, "MultiExponent::exponentFactorial");
      }
    }
    return static_cast<int>(product);
  }
};

inline Multipointer::Multipointer(const MultiExponent& e) : Vector<int, 0>(e.sumEntries()) {
  int at = 0;
  for (int k = 0; k < e.dimension(); ++k) {
    for (int c = 0; c < e[k]; ++c) (*this)[at++] = k;
  }
}

}  // namespace rigo::map
