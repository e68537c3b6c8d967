// The Henon map (x, y) -> (1 - 1.4 x^2 + 0.2 y, x) as a box function on a
// grid of 64 cells per unit: the image of the cube [c/64, (c+1)/64] is
// enclosed in interval arithmetic and returned in grid units.
#pragma once

#include <cstdint>

#include "numerics/intervals/interval.h"

// Reads c[0], c[1]; writes left[0..1] <= right[0..1]. Always 0.
int henonBox(const std::int16_t* c, double* left, double* right);

// The coefficients 7/5 and 1/5, each enclosed between its two neighbouring
// doubles; built on first use (henonBox builds a before b).
const rigo::intervals::Interval<double>& henonA();
const rigo::intervals::Interval<double>& henonB();

// Cells per unit of the grid.
constexpr double henonGrid = 64.0;
