// The processor's rounding direction, and the barriers that keep the
// optimiser from merging one operation computed under two directions.
#pragma once

#include <cfenv>
#include <cstdint>
#include <xmmintrin.h>

namespace rigo::rounding {

namespace detail {
constexpr std::uint32_t roundingBits = 0x6000u;  // MXCSR RC field
constexpr std::uint32_t towardMinus = 0x2000u;
constexpr std::uint32_t towardPlus = 0x4000u;

inline void setMxcsrRounding(std::uint32_t bits) {
  std::uint32_t csr = _mm_getcsr();
  csr = (csr & ~roundingBits) | bits;
  _mm_setcsr(csr);
  // The compiler treats the intrinsic as an ordinary call without side
  // effects on floating-point values; the empty volatile asm fences it.
  asm volatile("" ::: "memory");
}
}  // namespace detail

// Hides a value from the optimiser: after the barrier the compiler must
// assume the value changed, so a computation on it cannot be shared with
// one under another rounding direction, nor moved across a switch.
inline void barrier(double& x) { asm volatile("" : "+x"(x)); }

template <typename... T>
inline void barrier(T&... xs) {
  (barrier(xs), ...);
}

// One operation in the direction in force, fenced on both sides: the
// operands after the last switch, the result before the next one.
inline double add(double a, double b) {
  barrier(a, b);
  double r = a + b;
  barrier(r);
  return r;
}
inline double sub(double a, double b) {
  barrier(a, b);
  double r = a - b;
  barrier(r);
  return r;
}
inline double mul(double a, double b) {
  barrier(a, b);
  double r = a * b;
  barrier(r);
  return r;
}
inline double div(double a, double b) {
  barrier(a, b);
  double r = a / b;
  barrier(r);
  return r;
}
// The processor's square root (correctly rounded in the direction in
// force); callers pass nonnegative arguments.
inline double squareRoot(double a) {
  barrier(a);
  double r = __builtin_sqrt(a);
  barrier(r);
  return r;
}

// Policy of the interval class: sets the SSE rounding field only; never
// restores round-to-nearest.
struct DoubleRounding {
  static void setDownward() { detail::setMxcsrRounding(detail::towardMinus); }
  static void setUpward() { detail::setMxcsrRounding(detail::towardPlus); }
  static void setNearest() { detail::setMxcsrRounding(0u); }
  // The SSE rounding field as one of FE_TONEAREST, FE_DOWNWARD, FE_UPWARD,
  // FE_TOWARDZERO (fegetround on x86-64 reads the x87 unit instead).
  static int current() {
    switch (_mm_getcsr() & detail::roundingBits) {
      case detail::towardMinus: return FE_DOWNWARD;
      case detail::towardPlus: return FE_UPWARD;
      case 0u: return FE_TONEAREST;
      default: return FE_TOWARDZERO;
    }
  }
};

// Round-to-nearest for the lifetime of the guard, in both the SSE unit
// (arithmetic) and the x87 unit (which glibc consults when it converts
// decimals); the previous directions come back at the end of the scope.
// Every decimal text written for a person or read from a file goes through
// one of these.
class NearestGuard {
 public:
  NearestGuard() : savedCsr_(_mm_getcsr()), savedX87_(std::fegetround()) {
    asm volatile("" ::: "memory");
    std::fesetround(FE_TONEAREST);
    asm volatile("" ::: "memory");
  }
  ~NearestGuard() {
    asm volatile("" ::: "memory");
    std::fesetround(savedX87_);
    std::uint32_t csr = _mm_getcsr();
    _mm_setcsr((csr & ~detail::roundingBits) | (savedCsr_ & detail::roundingBits));
    asm volatile("" ::: "memory");
  }
  NearestGuard(const NearestGuard&) = delete;
  NearestGuard& operator=(const NearestGuard&) = delete;

 private:
  std::uint32_t savedCsr_;
  int savedX87_;
};

}  // namespace rigo::rounding
