// 3x3 matrix-vector and matrix-matrix products: interval vectors and
// matrices, plain doubles, and Boost.Interval with its default policies.
#include <benchmark/benchmark.h>

#include <boost/numeric/interval.hpp>

#include "numerics/linalg/matrix_ops.h"

namespace {

using Interval = rigo::Interval;
using IVector = Vector<Interval, 3>;
using IMatrix = Matrix<Interval, 3, 3>;
using DVector = Vector<double, 3>;
using DMatrix = Matrix<double, 3, 3>;
using BoostInterval = boost::numeric::interval<double>;

// Entries of mixed signs, some straddling 0, so the products take several
// of their sign cases.
double entry(int k) { return (k % 3 == 0 ? -1.0 : 1.0) * (0.1 + 0.37 * k); }

// k runs through the matrix row by row: k = 5 is row 1, column 2. Entries 0, 4 and 8, the
// diagonal, get a width of about 1 and the others 0.002; entry 0 is [-1.1, -0.099].
IMatrix intervalMatrix() {
  IMatrix a;
  for (int k = 0; k < 9; ++k) a[k / 3][k % 3] = Interval(entry(k) - (k % 4 == 0 ? 1.0 : 1e-3), entry(k) + 1e-3);
  return a;
}

// One interval straddles 0, one is positive and one is negative. In the matrix, column 0 is
// negative and the other two are positive, so each column meets a different sign case in the
// matrix-vector product.
IVector intervalVector() { return IVector(Interval(-0.5, 0.25), Interval(0.1, 0.2), Interval(-3.0, -2.0)); }

DMatrix doubleMatrix() {
  DMatrix a;
  for (int k = 0; k < 9; ++k) a[k / 3][k % 3] = entry(k);
  return a;
}

// Plain holders that give the Boost intervals an operator* of their own, so the timing templates
// below can treat them like the library's types.
struct BoostMatrix {
  BoostInterval e[3][3];
};
struct BoostVector {
  BoostInterval e[3];
};

// The ends are copied from intervalMatrix, so both interval types multiply the same numbers.
BoostMatrix boostMatrix() {
  const IMatrix a = intervalMatrix();
  BoostMatrix b;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) b.e[i][j] = BoostInterval(a[i][j].left(), a[i][j].right());
  }
  return b;
}

BoostVector boostVector() {
  const IVector v = intervalVector();
  BoostVector b;
  for (int i = 0; i < 3; ++i) b.e[i] = BoostInterval(v[i].left(), v[i].right());
  return b;
}

// The same summation order as the library's products.
BoostVector operator*(const BoostMatrix& a, const BoostVector& u) {
  BoostVector r;
  for (int i = 0; i < 3; ++i) {
    BoostInterval acc(0.0);
    for (int j = 0; j < 3; ++j) acc = acc + a.e[i][j] * u.e[j];
    r.e[i] = acc;
  }
  return r;
}

// Entry (i, j) is row i of a times column j of b, summed from [0, 0] with k rising.
BoostMatrix operator*(const BoostMatrix& a, const BoostMatrix& b) {
  BoostMatrix r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      BoostInterval acc(0.0);
      for (int k = 0; k < 3; ++k) acc = acc + a.e[i][k] * b.e[k][j];
      r.e[i][j] = acc;
    }
  }
  return r;
}

// Passing the operands through DoNotOptimize in each iteration makes the compiler assume that they
// may have changed; otherwise it could compute the product once and move it out of the loop. The
// operands are copies built before timing starts.
template <typename M, typename V>
void matrixVector(benchmark::State& state, M a, V u) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(u);
    V r = a * u;
    benchmark::DoNotOptimize(r);
  }
}

// The product is stored in an M again, so this works only for square matrices.
template <typename M>
void matrixMatrix(benchmark::State& state, M a, M b) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    M r = a * b;
    benchmark::DoNotOptimize(r);
  }
}

void BM_IntervalMatrixVector(benchmark::State& s) { matrixVector(s, intervalMatrix(), intervalVector()); }
// The vector holds the upper ends of the entries of intervalVector.
void BM_DoubleMatrixVector(benchmark::State& s) { matrixVector(s, doubleMatrix(), DVector(0.25, 0.2, -2.0)); }
void BM_BoostMatrixVector(benchmark::State& s) { matrixVector(s, boostMatrix(), boostVector()); }
void BM_IntervalMatrixMatrix(benchmark::State& s) { matrixMatrix(s, intervalMatrix(), intervalMatrix()); }
void BM_DoubleMatrixMatrix(benchmark::State& s) { matrixMatrix(s, doubleMatrix(), doubleMatrix()); }
void BM_BoostMatrixMatrix(benchmark::State& s) { matrixMatrix(s, boostMatrix(), boostMatrix()); }

BENCHMARK(BM_IntervalMatrixVector);
BENCHMARK(BM_DoubleMatrixVector);
BENCHMARK(BM_BoostMatrixVector);
BENCHMARK(BM_IntervalMatrixMatrix);
BENCHMARK(BM_DoubleMatrixMatrix);
BENCHMARK(BM_BoostMatrixMatrix);

}  // namespace

// Defines main for this benchmark program, which therefore has to be linked on its own.
BENCHMARK_MAIN();
