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
// MXCSR's control bits at start-up: every exception masked, no flushing of
// subnormals to zero, rounding to nearest.
constexpr std::uint32_t startupControl = 0x1f80u;
// The whole control word of upward rounding, in memory for ldmxcsr.
inline constexpr std::uint32_t upwardControl = startupControl | towardPlus;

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
[[gnu::always_inline]] inline double add(double a, double b) {
  barrier(a, b);
  double r = a + b;
  barrier(r);
  return r;
}
[[gnu::always_inline]] inline double sub(double a, double b) {
  barrier(a, b);
  double r = a - b;
  barrier(r);
  return r;
}
[[gnu::always_inline]] inline double mul(double a, double b) {
  barrier(a, b);
  double r = a * b;
  barrier(r);
  return r;
}
[[gnu::always_inline]] inline double div(double a, double b) {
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

// Policy of the interval class: sets the SSE rounding field only (the x87
// unit is left to NearestGuard, for glibc's decimal conversions); never
// restores round-to-nearest.
struct DoubleRounding {
  static void setDownward() { detail::setMxcsrRounding(detail::towardMinus); }
  static void setUpward() { detail::setMxcsrRounding(detail::towardPlus); }
  static void setNearest() { detail::setMxcsrRounding(0u); }
  // Upward rounding in force, whatever direction was left before. The
  // control word is written whole, without reading it first: writing the
  // value already in force costs next to nothing, while reading the
  // register or changing its control bits costs tens of cycles. It holds the
  // start-up control bits (every exception masked, subnormals kept), which
  // nothing in the system changes; the exception flags, which nothing
  // reads, are cleared. The write is a volatile asm of its own: the
  // compiler keeps volatile asms in their order, and the operations after
  // it take their operands from barriers, which are volatile asms too, so
  // none moves above the write. It clobbers no memory, which would make the
  // compiler store and reload the values around every operation.
  [[gnu::always_inline]] static void keepUpward() {
    asm volatile("ldmxcsr %0" : : "m"(detail::upwardControl));
  }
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

namespace detail {
// The operation rounded downward by switching there and back: for the NaN
// results of the negated forms below, whose sign bit negation would flip.
[[gnu::cold, gnu::noinline]] inline double switchedDownward(double (*op)(double, double), double a,
                                                           double b) {
  DoubleRounding::setDownward();
  const double r = op(a, b);
  DoubleRounding::setUpward();
  return r;
}

// r, the negated form of op(a, b) below, or op(a, b) switched when r is a
// NaN.
[[gnu::always_inline]] inline double negatedOrSwitched(double r, double (*op)(double, double), double a,
                                                      double b) {
  if (r != r) [[unlikely]] return switchedDownward(op, a, b);
  return r;
}
}  // namespace detail

// One operation rounded downward while upward rounding is in force, without
// a switch: rounding down is negated rounding up of the negated exact
// result, and (-a) - b, (-a) + b, (-a) * b, (-a) / b are the exact
// negations of a + b, a - b, a * b, a / b. The identity holds bit for bit for every number, zeros
// with their signs, infinities and overflow included; only the sign of a
// NaN would differ, so a NaN is computed again under downward rounding.
[[gnu::always_inline]] inline double addDownward(double a, double b) {
  return detail::negatedOrSwitched(-sub(-a, b), add, a, b);
}
[[gnu::always_inline]] inline double subDownward(double a, double b) {
  return detail::negatedOrSwitched(-add(-a, b), sub, a, b);
}
[[gnu::always_inline]] inline double mulDownward(double a, double b) {
  return detail::negatedOrSwitched(-mul(-a, b), mul, a, b);
}
[[gnu::always_inline]] inline double divDownward(double a, double b) {
  return detail::negatedOrSwitched(-div(-a, b), div, a, b);
}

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
