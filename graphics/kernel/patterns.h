// The 17 two-colour 8 by 8 fill patterns of the graphics kernel: set bits
// take the pattern colour, clear bits the current background colour. The
// window front end makes its brushes from them (pattern_brushes.h).
#pragma once

namespace rigo::fenra {

constexpr int pattern_count = 17;

// One byte per row from the top, in XBM order: bit 0 is the leftmost pixel.
extern const unsigned char pattern_bits[pattern_count][8];

// The pattern that a pattern index names: the index taken modulo 17.
int pattern_index(int pattern);

}  // namespace rigo::fenra
