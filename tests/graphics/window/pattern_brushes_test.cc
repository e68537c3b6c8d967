#include "graphics/window/pattern_brushes.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/image.h>

#include "graphics/kernel/primitives.h"
#include "graphics/window/wx_primitives.h"

namespace {

namespace rf = rigo::fenra;

// The bitmaps show the kernel's pattern bits (clear bits white), carry
// their own mask and back stipple brushes; freeing clears every pointer
// and may be repeated.
TEST(PatternBrushes, BitmapsAndBrushesMadeAndFreed) {
  rf::make_patterns();
  rf::make_patterns();  // made again without leaking the first set
  for (int p = 0; p < rf::pattern_count; ++p) {
    ASSERT_NE(rf::pattern_bitmaps[p], nullptr);
    ASSERT_NE(rf::fill_patterns[p], nullptr);
    const wxBitmap& bitmap = *rf::pattern_bitmaps[p];
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 8);
    EXPECT_EQ(bitmap.GetHeight(), 8);
    EXPECT_NE(bitmap.GetMask(), nullptr);
    EXPECT_TRUE(rf::fill_patterns[p]->IsOk());
    EXPECT_TRUE(rf::fill_patterns[p]->GetStipple()->IsOk());
    const wxImage image = bitmap.ConvertToImage();
    for (int row = 0; row < 8; ++row) {
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(image.GetRed(x, row) != 255, (rf::pattern_bits[p][row] >> x & 1) != 0)
            << "pattern " << p << " row " << row << " pixel " << x;
    }
  }
  rf::free_patterns();
  rf::free_patterns();
  for (int p = 0; p < rf::pattern_count; ++p) {
    EXPECT_EQ(rf::pattern_bitmaps[p], nullptr);
    EXPECT_EQ(rf::fill_patterns[p], nullptr);
  }
}

// Outside a run of the front end the window's primitives open no window,
// and so make no brushes.
TEST(PatternBrushes, NoneWithoutAWindow) {
  rigo::fenra::wxWin::use_window_primitives();
  rf::open_window(640, 480, 0, 1, 0, 0);
  EXPECT_FALSE(rf::window_open());
  EXPECT_EQ(rf::fill_patterns[0], nullptr);
  rf::install_primitives(nullptr);
}

}  // namespace
