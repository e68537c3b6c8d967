/*
 * Evaluates both components on intervals from start to finish, so rounding widens the returned
 * rectangle instead of cutting off image points.
 */
#include "app/henon.h"

#include "numerics/intervals/interval_exp.h"

using rigo::intervals::Interval;

const Interval<double>& henonA() {
  static const Interval<double> a = divide(Interval<double>(7.0), 5.0);
  return a;
}

const Interval<double>& henonB() {
  static const Interval<double> b = divide(Interval<double>(1.0), 5.0);
  return b;
}

int henonBox(const std::int16_t* c, double* left, double* right) {
  const Interval<double>& a = henonA();
  const Interval<double>& b = henonB();
  // c + 1 fits: the coordinates are 16-bit, the sum is computed in int.
  const Interval<double> x = divide(Interval<double>(double(c[0]), double(c[0] + 1)), henonGrid);
  const Interval<double> y = divide(Interval<double>(double(c[1]), double(c[1] + 1)), henonGrid);

  // For c = (0, 0), x and y are [0, 1/64]; scaled back by 64, first is about [63.978, 64.2].
  Interval<double> first = (divide(y, 5.0) + Interval<double>(1.0)) - a * pow(x, 2);
  // b * 5 encloses 1 but is not exactly 1, so c[0] = 3 yields slightly more than [3, 4].
  Interval<double> second = (b * Interval<double>(5.0)) * x;
  first = first * Interval<double>(henonGrid);
  second = second * Interval<double>(henonGrid);

  left[0] = first.left();
  right[0] = first.right();
  left[1] = second.left();
  right[1] = second.right();
  return 0;
}
