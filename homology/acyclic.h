// Whether a geometric complex has the homology of a point, over the
// coefficients of coefModulus (the integers when it is 0).
#pragma once

#include <vector>

#include "homology/chain.h"
#include "homology/chaincomplex.h"
#include "homology/geometriccomplex.h"

namespace tessel::homology {

// The homology of the chain complex once every boundary matrix is in
// simple form: H_q has a term (j, 1) for every free generator j of level q
// and (j, t) for a torsion generator of order t > 1. "Not enough memory to
// create homology chains." when the chains cannot be made.
std::vector<chain> homologyOfSimpleForm(const chainComplex& c);

// The homology of the complex: its chain complex, brought to simple form
// from the top level down, quietly. The complex is not changed.
std::vector<chain> homologyOf(const geometricComplex& X);

// Whether homology chains are those of a point: nothing above dimension
// 0, and one free generator in dimension 0.
bool isHomologyOfPoint(const std::vector<chain>& H);

// Collapses X in place (adding boundaries, without coboundary maps, not
// relative, quietly) and answers true for a single remaining cell, false
// for none, and otherwise true exactly when the homology is one free
// generator in dimension 0.
bool isAcyclicComplex(geometricComplex& X);

}  // namespace tessel::homology
