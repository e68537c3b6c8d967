// Square-root and power nodes. u is the series of the argument or base
// (m_left), v that of the exponent (m_right), c the node's own. Both use the
// recurrence of u^a: c_k = (sum_{i<k} (a(k-i) - i) c_i u_(k-i)) / (k u_0).
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "formulas/node.h"
#include "formulas/operation_node.h"
#include "formulas/node_scalar.h"

namespace rigo::map {

// s = sqrt(u); needs u_0 > 0 (for intervals: a left end above 0).
template <typename T>
class SqrtNode : public OperationNode<T> {
 public:
  SqrtNode(Node<T>* argument, int order)
      : OperationNode<T>(argument, nullptr, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      using std::sqrt;
      const T& uk = this->m_left->coefficient(k);
      if (k == 0) {
        if (!scalar::isPositive(uk))
          throw std::runtime_error("function error: ScalarType sqrt error: nonpositive argument " +
                                   scalar::text(uk));
        return T(sqrt(uk));
      }
      const T* u = this->m_left->m_coefficients;
      const T* s = this->m_coefficients;
      const T half = T(0.5);
      T sum = scalar::fromInt<T>(0);
      for (int i = 0; i < k; ++i)
        sum = sum + ((half * scalar::fromInt<T>(k - 3 * i)) * s[i]) * u[k - i];
      return T(sum / (scalar::fromInt<T>(k) * u[0]));
    });
  }
};

// c = u^a with a = coefficient 0 of the exponent. The exponent's tree is
// evaluated at every index; its higher coefficients must be zero (a
// parameter or a constant formula), since the series of u^v for a varying v
// is not what this node computes.
template <typename T>
class PowNode : public OperationNode<T> {
 public:
  PowNode(Node<T>* base, Node<T>* exponent, int order)
      : OperationNode<T>(base, exponent, order) {}
  T& coefficient(int k) override {
    return this->evaluate(k, [&] {
      this->m_left->coefficient(k);
      const T& vk = this->m_right->coefficient(k);
      if (k > 0 && !scalar::isZero(vk))
        throw std::runtime_error(
            "function error: can not compute Taylor series for x^y if y is not constant");
      if constexpr (scalar::isDouble<T>) return doubleCoefficient(k);
      else return intervalCoefficient(k);
    });
  }

 private:
  static std::runtime_error zeroBaseError(const std::string& exponent) {
    return std::runtime_error("function error: can not compute Taylor series for x^(" + exponent +
                              ") if x contains zero");
  }

  // sum_{i<k} ((k a - (a+1) i) c_i) u_(k-i) / (k u_0)
  T recurrence(int k, const T& a) const {
    const T* u = this->m_left->m_coefficients;
    const T* c = this->m_coefficients;
    const T ka = scalar::fromInt<T>(k) * a;
    const T a1 = a + scalar::fromInt<T>(1);
    T sum = scalar::fromInt<T>(0);
    for (int i = 0; i < k; ++i) sum = sum + ((ka - a1 * scalar::fromInt<T>(i)) * c[i]) * u[k - i];
    return sum / (scalar::fromInt<T>(k) * u[0]);
  }

  // Coefficients 0..k of the product of the series p and q: out_j = sum over
  // m = 0..j of p_m q_(j-m), summed from 0 in increasing m.
  static void truncatedProduct(const T* p, const T* q, int k, T* out) {
    for (int j = 0; j <= k; ++j) {
      T sum = scalar::fromInt<T>(0);
      for (int m = 0; m <= j; ++m) sum = sum + p[m] * q[j - m];
      out[j] = sum;
    }
  }

  // Coefficient k of u^n by n-1 truncated products. Used for doubles, where
  // n <= k.
  T powerCoefficient(int k, int n) const {
    const T* u = this->m_left->m_coefficients;
    std::vector<T> a(u, u + k + 1), b(k + 1);
    for (int p = 1; p < n; ++p) {
      truncatedProduct(u, a.data(), k, b.data());
      a.swap(b);
    }
    return a[k];
  }

  // Coefficient k of u^n, n >= 1, by repeated squaring of the series
  // truncated after index k: O(k^2 log n) work for any n. Every product of
  // interval series encloses the exact one, so the result contains the
  // exact coefficient for every base inside the intervals.
  T powerCoefficientBySquaring(int k, int n) const {
    const T* u = this->m_left->m_coefficients;
    std::vector<T> power(u, u + k + 1);  // u^(2^i)
    std::vector<T> result, scratch(k + 1);
    for (;;) {
      if (n % 2 == 1) {
        if (result.empty()) {
          result = power;
        } else {
          truncatedProduct(result.data(), power.data(), k, scratch.data());
          result.swap(scratch);
        }
      }
      n /= 2;
      if (n == 0) return result[k];
      truncatedProduct(power.data(), power.data(), k, scratch.data());
      power.swap(scratch);
    }
  }

  double doubleCoefficient(int k) const {
    const double* u = this->m_left->m_coefficients;
    const double a = this->m_right->m_coefficients[0];
    if (k == 0) return std::pow(u[0], a);
    if (a == 1.0) return u[k];
    if (u[0] != 0.0) return recurrence(k, a);
    // A zero base value has a Taylor series only for a non-negative integer
    // exponent n; then u = t w gives u^n = t^n w^n, zero below index n.
    if (!(std::isfinite(a) && a >= 0.0 && a == std::floor(a))) throw zeroBaseError(scalar::text(a));
    if (a > k) return 0.0;
    const int n = static_cast<int>(a);
    return n == 0 ? 0.0 : powerCoefficient(k, n);
  }

  T intervalCoefficient(int k) const {
    using std::pow;
    const T* u = this->m_left->m_coefficients;
    const T& e = this->m_right->m_coefficients[0];
    if (e.left() == 1.0 && e.right() == 1.0) return u[k];
    const int n = scalar::truncateToInt(e.left());
    const bool pointInteger = e.left() == e.right() && e.left() == static_cast<double>(n);
    if (k == 0) return pointInteger ? T(pow(u[0], n)) : T(pow(u[0], e));
    if (!scalar::containsZero(u[0])) return recurrence(k, e);
    if (n <= 0) throw zeroBaseError(std::to_string(n));
    return powerCoefficientBySquaring(k, n);
  }
};

}  // namespace rigo::map
