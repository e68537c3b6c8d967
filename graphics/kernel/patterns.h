// The 17 two-colour 8 by 8 fill patterns of the graphics kernel: set bits
// take the pattern colour, clear bits the current background colour.
#pragma once

class wxBitmap;
class wxBrush;

namespace rigo::fenra {

constexpr int pattern_count = 17;

// One byte per row from the top, in XBM order: bit 0 is the leftmost pixel.
extern const unsigned char pattern_bits[pattern_count][8];

// One-bit bitmaps of the patterns, masked by themselves, and the stipple
// brushes made from them; all null until make_patterns.
extern wxBitmap* pattern_bitmaps[pattern_count];
extern wxBrush* fill_patterns[pattern_count];

// The pattern that a pattern index names: the index taken modulo 17.
int pattern_index(int pattern);

// Makes the bitmaps and brushes (again, after releasing earlier ones).
void make_patterns();
// Releases the bitmaps and brushes and clears the pointers; at shut-down.
void free_patterns();

}  // namespace rigo::fenra
