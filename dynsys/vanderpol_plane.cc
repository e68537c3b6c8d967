/*
 * Refuses both planar maps by throwing a plain C string, which a std::exception handler does not
 * catch.
 */
#include "dynsys/vanderpol_plane.h"

namespace {

const char* const wrongDimension = "The RIGO library must be compiled with DIM=2.";

}  // namespace

int vanderpolPlaneBox(const std::int16_t*, double*, double*) { throw wrongDimension; }

int reversedVanderpolPlaneBox(const std::int16_t*, double*, double*) { throw wrongDimension; }
