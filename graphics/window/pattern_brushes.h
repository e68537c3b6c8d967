// The kernel's fill patterns (patterns.h) as the toolkit's one-bit bitmaps
// and stipple brushes. The window's primitives make them when the window
// is opened, and the front end releases them when the window has gone.
#pragma once

#include "graphics/kernel/patterns.h"

class wxBitmap;
class wxBrush;

namespace rigo::fenra {

// One-bit bitmaps of the patterns, masked by themselves, and the stipple
// brushes made from them; all null until make_patterns.
extern wxBitmap* pattern_bitmaps[pattern_count];
extern wxBrush* fill_patterns[pattern_count];

// Makes the bitmaps and brushes (again, after releasing earlier ones).
void make_patterns();
// Releases the bitmaps and brushes and clears the pointers; at shut-down.
void free_patterns();

}  // namespace rigo::fenra
