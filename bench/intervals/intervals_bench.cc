// The cost of +, -, *, /, exp, log and sin on intervals with directed
// rounding, beside the same work on plain doubles and on Boost.Interval.
#include <benchmark/benchmark.h>

#include <boost/numeric/interval.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "numerics/intervals/interval.h"

namespace {

using rigo::Interval;
using rigo::rounding::DoubleRounding;

namespace bi = boost::numeric::interval_lib;
using BoostInterval = boost::numeric::interval<
    double, bi::policies<bi::save_state<bi::rounded_transc_std<double>>, bi::checking_base<double>>>;

constexpr int count = 1024;

// Arguments in [lo, hi], narrow intervals around them.
std::vector<double> arguments(double lo, double hi) {
  // The fixed seed gives each number type the same arguments, so their times can be compared.
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<double> v(count);
  for (double& x : v) x = d(gen);
  return v;
}

template <typename T>
std::vector<T> intervals(const std::vector<double>& v) {
  std::vector<T> r;
  // The width is taken from the absolute value so that the upper end is not below the lower one
  // for negative x: -100 gives [-100, -99.9999999].
  for (double x : v) r.emplace_back(x, x + 1e-9 * std::fabs(x));
  return r;
}

// The numeric values serve as benchmark arguments; operations() runs from add to sinOp, so these
// two must stay first and last.
enum Op { add, sub, mul, quot, expOp, logOp, sinOp };

// The using-declaration serves plain doubles, while interval types find their own functions
// through argument-dependent lookup.
template <typename T>
T apply(Op op, const T& a, const T& b) {
  using std::exp, std::log, std::sin;
  switch (op) {
    case add: return a + b;
    case sub: return a - b;
    case mul: return a * b;
    case quot: return a / b;
    case expOp: return exp(a);
    case logOp: return log(a);
    default: return sin(a);
  }
}

// The ranges keep log away from 0 and below, and exp from overflow (exp(30) is about 1.07e13). The
// second operand is drawn from [0.5, 4], so no divisor comes near 0.
std::vector<double> argumentsFor(Op op) {
  switch (op) {
    case expOp: return arguments(-30, 30);
    case logOp: return arguments(1e-3, 1e6);
    case sinOp: return arguments(-100, 100);
    default: return arguments(0.5, 4);
  }
}

// The switch in apply runs for each element, so its cost is part of the figures of all three
// number types.
template <typename T>
void run(benchmark::State& state, Op op, const std::vector<T>& a, const std::vector<T>& b) {
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      T r = apply(op, a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void Doubles(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  const std::vector<double> a = argumentsFor(op), b = arguments(0.5, 4);
  // Plain doubles are measured in round-to-nearest, whatever mode was in force before.
  DoubleRounding::setNearest();
  run(state, op, a, b);
}

void Intervals(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  run(state, op, intervals<Interval>(argumentsFor(op)), intervals<Interval>(arguments(0.5, 4)));
  // Puts the rounding mode back for whatever runs next in this process.
  DoubleRounding::setNearest();
}

void BoostIntervals(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  run(state, op, intervals<BoostInterval>(argumentsFor(op)), intervals<BoostInterval>(arguments(0.5, 4)));
}

void operations(benchmark::internal::Benchmark* b) {
  b->ArgName("op");
  for (int op = add; op <= sinOp; ++op) b->Arg(op);
}

BENCHMARK(Doubles)->Apply(operations);
BENCHMARK(Intervals)->Apply(operations);
BENCHMARK(BoostIntervals)->Apply(operations);

}  // namespace

// Defines main, so this benchmark is a program of its own and cannot be linked with another file
// that defines main.
BENCHMARK_MAIN();
