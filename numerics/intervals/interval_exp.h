// Interval exponential, logarithm, powers and roots, and the exit time of a
// moving point. Each left end comes from lower bounds computed rounding
// downward, each right end from upper bounds computed rounding upward;
// exp and log compute their left end last and leave downward rounding in
// force. sqrt and the integer powers round their lower bounds downward
// without a switch, as the arithmetic does, and leave upward rounding in
// force.
#pragma once

#include "numerics/intervals/interval.h"

namespace rigo::intervals {

Interval<double> exp(const Interval<double>& x);
// Throws std::range_error "log(): domain error.\n" when the left end <= 0.
Interval<double> log(const Interval<double>& x);
// Throws IntervalError when the left end < 0.
Interval<double> sqrt(const Interval<double>& x);
// exp(B * log(A)); throws IntervalError when A's left end < 0.
Interval<double> pow(const Interval<double>& a, const Interval<double>& b);
// x^n by squaring; a negative n gives 1 / x^|n|, which throws IntervalError
// when x^|n| contains 0; n = 0 gives [1, 1].
Interval<double> pow(const Interval<double>& x, int n);
// A fractional exponent must be an interval: refuse the silent conversion
// of a double to int.
Interval<double> pow(const Interval<double>& x, double n) = delete;

// [t, t], t a lower bound of the time at which a point of x moving with a
// velocity in v leaves b (x must lie in b); side is 1 when it leaves
// through the right end of b, -1 through the left end.
Interval<double> exitTime(const Interval<double>& x, const Interval<double>& v, const Interval<double>& b);
Interval<double> exitTime(const Interval<double>& x, const Interval<double>& v, const Interval<double>& b,
                          int& side);

// Helpers computing in the direction in force (set by the caller); for
// nonnegative arguments every step is monotone, so rounding down (up)
// throughout gives a lower (upper) bound.
double powerBySquaring(double x, unsigned n);
// Sum of x^k / k! for k = 0 .. n.
double expTaylorSum(double x, int n);
// Partial sums of ln(1 + x) ending with the negative term -x^n/n (a lower
// bound) and with the positive term x^(n+1)/(n+1) (an upper bound), for
// 0 <= x < 1 and an even n >= 2.
double logSeriesLower(const double& x, int n);
double logSeriesUpper(const double& x, int n);

// An upper bound of e / 21!, the remainder of the exponential series after
// the term of degree 20 on [0, 1]; sets its own directions.
double expRemainderBound();

}  // namespace rigo::intervals
