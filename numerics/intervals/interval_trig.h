// Interval trigonometric and hyperbolic functions. The sine is the one
// transcendental kernel: the cosine, tangent and cotangent go through it by
// the shift by pi/2, and the hyperbolic functions are quotients of interval
// exponentials. The functions leave the direction of their last step.
#pragma once

#include "numerics/intervals/interval.h"

namespace rigo::intervals {

Interval<double> sin(const Interval<double>& x);
Interval<double> cos(const Interval<double>& x);
// Throw IntervalError when the divisor's enclosure contains 0.
Interval<double> tan(const Interval<double>& x);
Interval<double> cot(const Interval<double>& x);

Interval<double> sinh(const Interval<double>& x);
Interval<double> cosh(const Interval<double>& x);
Interval<double> tanh(const Interval<double>& x);
// Throws IntervalError when x is so close to 0 that exp(x) - exp(-x) may be 0.
Interval<double> coth(const Interval<double>& x);

// The sine of a reduced argument: left end >= 0 and width below 2 pi.
Interval<double> sinKernel(const Interval<double>& y);
// The sine of a point [t, t], 0 <= t <= pi, by the cosine series of t - pi/2.
Interval<double> sinSeries(const Interval<double>& x);
// An upper bound of 1.5708^24 / 24!, the remainder of that series.
double sinRemainderBound();

}  // namespace rigo::intervals
