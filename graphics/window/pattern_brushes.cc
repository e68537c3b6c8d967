/*
 * Keeps one bitmap and one brush per kernel pattern in two parallel global arrays.
 */
#include "graphics/window/pattern_brushes.h"

#include <wx/bitmap.h>
#include <wx/brush.h>

namespace rigo::fenra {

wxBitmap* pattern_bitmaps[pattern_count] = {};
wxBrush* fill_patterns[pattern_count] = {};

void make_patterns() {
  free_patterns();
  for (int i = 0; i < pattern_count; ++i) {
    pattern_bitmaps[i] = new wxBitmap(reinterpret_cast<const char*>(pattern_bits[i]), 8, 8, 1);
    // The bitmap takes ownership of the mask. It is set before the brush is made, so the stipple
    // comes from the masked bitmap.
    pattern_bitmaps[i]->SetMask(new wxMask(*pattern_bitmaps[i]));
    fill_patterns[i] = new wxBrush(*pattern_bitmaps[i]);
  }
}

void free_patterns() {
  for (int i = 0; i < pattern_count; ++i) {
    delete fill_patterns[i];
    fill_patterns[i] = nullptr;
    delete pattern_bitmaps[i];
    pattern_bitmaps[i] = nullptr;
  }
}

}  // namespace rigo::fenra
