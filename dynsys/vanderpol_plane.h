// The time-t maps of the Van der Pol flow in the plane, forward and
// reversed, as box functions. The vectors and matrices of the numerics are
// built for three dimensions, so neither map can be computed: each one
// reports that as soon as an image is asked for.
#pragma once

#include <cstdint>

// Throw the message text "The RIGO library must be compiled with DIM=2."
// and touch neither array.
int vanderpolPlaneBox(const std::int16_t* c, double* left, double* right);
int reversedVanderpolPlaneBox(const std::int16_t* c, double* left, double* right);
