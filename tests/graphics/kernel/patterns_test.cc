/*
 * Checks the fill patterns against one table of pictures, at two stages: the raw bytes, and the
 * bitmaps built by make_patterns once they are converted back to images. Because both tests
 * compare with the same table, a changed pattern needs its picture changed too. The index mapping
 * is tested apart from the pictures. The made objects live in global arrays, so the last test
 * frees them before it ends.
 */
#include "graphics/kernel/patterns.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/image.h>

#include <climits>
#include <string>

namespace {

namespace rf = rigo::fenra;

using picture = const char* [8];

// The patterns as pictures, rows from the top, left pixel first; # is a set
// bit.
constexpr picture pictures[17] = {
    {"........", "........", "........", "........", "........", "........", "........", "........"},
    {"########", "########", "########", "########", "########", "########", "########", "########"},
    {"........", "########", "........", "########", "........", "########", "........", "########"},
    {"#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#."},
    {"........", "........", "########", "########", "........", "........", "########", "########"},
    {"##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##.."},
    {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."},
    {"..##..##", "..##..##", "##..##..", "##..##..", "..##..##", "..##..##", "##..##..", "##..##.."},
    {"...#...#", "........", "........", "........", "...#...#", "........", "........", "........"},
    {"........", "........", "..##....", "..##....", "........", "........", "........", "........"},
    {"...#...#", "#...#...", ".#...#..", "..#...#.", "...#...#", "#...#...", ".#...#..", "..#...#."},
    {"#...#...", "...#...#", "..#...#.", ".#...#..", "#...#...", "...#...#", "..#...#.", ".#...#.."},
    {".###.###", "........", "........", "........", "###.###.", "........", "........", "........"},
    {"....####", "....####", "........", "........", "........", "........", "........", "........"},
    {"########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#."},
    {"########", "########", "##..##..", "##..##..", "########", "########", "##..##..", "##..##.."},
    {".###.###", "#...#...", "#...#...", "#...#...", ".###.###", "#...#...", "#...#...", "#...#..."},
};

TEST(Patterns, BytesAreTheRowPicturesInXbmOrder) {
  for (int p = 0; p < 17; ++p) {
    for (int row = 0; row < 8; ++row) {
      std::string drawn;
      // Bit 0 is the leftmost pixel, so a picture reads as its byte's bits in reverse: "....####"
      // in pattern 13 has bits 4 to 7 set, which is 0xF0, not 0x0F.
      for (int bit = 0; bit < 8; ++bit) drawn += (rf::pattern_bits[p][row] >> bit & 1) != 0 ? '#' : '.';
      EXPECT_EQ(drawn, pictures[p][row]) << "pattern " << p << " row " << row;
    }
  }
}

TEST(Patterns, AnyIndexNamesAPattern) {
  // The result is the remainder by 17 brought into 0 to 16, also for negative input, where C++'s %
  // gives zero or a negative value: -1 becomes 16. INT_MIN leaves -9, which becomes 8, and INT_MAX
  // leaves 8 directly.
  const int cases[][2] = {{0, 0}, {16, 16}, {17, 0}, {35, 1}, {-1, 16}, {-17, 0}, {INT_MIN, 8}, {INT_MAX, 8}};
  for (const auto& c : cases) EXPECT_EQ(rf::pattern_index(c[0]), c[1]) << c[0];
}

// The bitmaps show the pictures (clear bits white), carry their own mask and
// back stipple brushes; freeing clears every pointer and may be repeated.
TEST(Patterns, BitmapsAndBrushesMadeAndFreed) {
  rf::make_patterns();
  rf::make_patterns();  // made again without leaking the first set
  for (int p = 0; p < 17; ++p) {
    // These assertions end the test on a null pointer, before the dereferences below can crash the
    // run.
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
      std::string drawn;
      // Clear pixels are white, so a red value of 255 reads as clear and anything else as set.
      for (int x = 0; x < 8; ++x) drawn += image.GetRed(x, row) != 255 ? '#' : '.';
      EXPECT_EQ(drawn, pictures[p][row]) << "pattern " << p << " row " << row;
    }
  }
  rf::free_patterns();
  rf::free_patterns();
  // Bitmaps and brushes sit in separate arrays, so each slot of both must be null.
  for (int p = 0; p < 17; ++p) {
    EXPECT_EQ(rf::pattern_bitmaps[p], nullptr);
    EXPECT_EQ(rf::fill_patterns[p], nullptr);
  }
}

}  // namespace
