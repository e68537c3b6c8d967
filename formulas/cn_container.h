// Items of a map R^d -> R^d indexed by component and multi-index: for each
// component one block of C(d+r, d) items, the value first, then the
// multi-indices of level 1, 2, ..., r, each level in lexicographic order.
// Node pointers are held without owning the nodes: whoever fills the
// container takes and releases the references.
#pragma once

#include <stdexcept>
#include <utility>

#include "formulas/binomial.h"
#include "formulas/multipointer.h"

namespace rigo::map {

template <typename T>
class CnContainer {
 public:
  // Public: the C^n integrators allocate, fill and free the arrays of their
  // own containers directly.
  T* m_elements;
  int m_dimension;  // d: components and variables
  int m_rank;       // r: highest level held

  // d * C(d+r, d) value-initialised elements (null pointers, empty texts).
  CnContainer(int dimension, int rank)
      : m_elements(new T[elementCount(dimension, rank)]()), m_dimension(dimension), m_rank(rank) {}
  CnContainer(const CnContainer& other)
      : m_elements(new T[other.size()]), m_dimension(other.m_dimension), m_rank(other.m_rank) {
    copyElements(other);
  }
  CnContainer(CnContainer&& other) noexcept
      : m_elements(std::exchange(other.m_elements, nullptr)), m_dimension(other.m_dimension),
        m_rank(other.m_rank) {
    other.m_dimension = 0;
    other.m_rank = 0;
  }
  ~CnContainer() { delete[] m_elements; }

  // In place when the shapes agree, otherwise into a new array of other's
  // shape. Node pointers are copied as plain pointers.
  CnContainer& operator=(const CnContainer& other) {
    if (this == &other) return *this;
    if (m_dimension != other.m_dimension || m_rank != other.m_rank) {
      T* fresh = new T[other.size()];
      delete[] m_elements;
      m_elements = fresh;
      m_dimension = other.m_dimension;
      m_rank = other.m_rank;
    }
    copyElements(other);
    return *this;
  }
  CnContainer& operator=(CnContainer&& other) noexcept {
    std::swap(m_elements, other.m_elements);
    std::swap(m_dimension, other.m_dimension);
    std::swap(m_rank, other.m_rank);
    return *this;
  }

  static int elementCount(int dimension, int rank) {
    return dimension * binomial(dimension + rank, dimension);
  }
  int size() const { return elementCount(m_dimension, m_rank); }
  // Items per component: C(d+r, d).
  int blockSize() const { return binomial(m_dimension + m_rank, m_dimension); }
  // Position within a block of the first multi-index of a level: the number
  // of multi-indices of the lower levels.
  int levelStart(int level) const {
    return level == 0 ? 0 : binomial(m_dimension + level - 1, m_dimension);
  }

  // Advances m to the next multi-index of its level: the last entry grows;
  // an entry that reaches d carries into the one before it, and the entries
  // after the one that grew take its value. False when m was the last one
  // (m is then spent) or is empty.
  bool nextMultipointer(Multipointer& m) const {
    for (int i = m.length() - 1; i >= 0; --i) {
      const int v = ++m[i];
      if (v < m_dimension) {
        for (int j = i + 1; j < m.length(); ++j) m[j] = v;
        return true;
      }
    }
    return false;
  }

  // Position of m within its level, in the order of nextMultipointer: for
  // each position where the entry rises from prev to m[i], the multi-indices
  // whose entry there lies in prev..m[i]-1, the rest free.
  int index(const Multipointer& m) const {
    const int length = m.length();
    if (length < 1) return 0;
    if (length > m_rank) {
      throw std::range_error("CnContainer::index(Multipointer): requested level is to large");
    }
    int sum = 0;
    int prev = 0;
    for (int i = 0; i < length; ++i) {
      const int q = length - i;
      if (m[i] != prev) {
        sum += binomial(m_dimension + q - prev - 1, q) - binomial(m_dimension + q - m[i] - 1, q);
        prev = m[i];
      }
    }
    return sum;
  }

  // Position of the item of component c and multi-index m.
  int position(int c, const Multipointer& m) const {
    return c * blockSize() + levelStart(m.length()) + index(m);
  }

 private:
  void copyElements(const CnContainer& other) {
    const int n = size();
    for (int i = 0; i < n; ++i) m_elements[i] = other.m_elements[i];
  }
};

}  // namespace rigo::map
