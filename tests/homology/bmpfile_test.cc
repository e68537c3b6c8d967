// New images: the bytes of the file, pixel packing, the row cache and its
// traffic, the pen and lines, and what create refuses. Expected files are
// written out by hand from the layout of the format.
#include "homology/bmpfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/cubes/file_size_limit.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/bmp_files.h"

namespace {

using bmptest::hexBytes;
using bmptest::toHex;
using filetest::fileSizeLimit;
using tessel::homology::bitmapFile;
namespace fs = std::filesystem;

// Makes images with create and compares the results with values worked out beforehand: the bytes
// on disk, the text from messages(), the return values, and the counters readCount and writeCount
// that expose the row cache. A changed row reaches the file when its slot is needed, on flush or
// when the bitmapFile is destroyed, so tests that look at the bytes flush or close an inner scope
// first. messages() hands over the text gathered since its last call, so one check does not see
// what an earlier one has read.
class BmpCreate : public bmptest::BmpFolder {};

// One putPixel call and what it must return: the colour stored, the index itself when the palette
// has no such entry, or -1 for a refusal.
struct put {
  int x, y, value;
  bool isIndex;
  int result;
};

// Header fields after the magic, as hex: file size, reserved, data offset,
// 40, width, height, 1, depth, no compression, image size, resolutions, 0, 0.
std::string header(const std::string& fields) { return hexBytes("42 4d" + fields); }

TEST_F(BmpCreate, WritesByteExactFilesAtEveryDepth) {
  // Colours are 0xRRGGBB here, but the palette in the file holds blue, green, red and a zero byte:
  // 0x102030 becomes 30 20 10 00.
  const std::uint32_t fourBit[] = {0x102030, 0x405060, 0x708090};
  const std::uint32_t eightBit[] = {0x0000FF, 0x00FF00};
  struct row {
    const char* name;
    int width, height, depth, colours;
    const std::uint32_t* palette;
    // The summary turns pixels per metre into dots per inch: 3937 x 0.0254 is 99.9998, shown as
    // 100, and 1000 gives 25.4, shown as 25. Equal resolutions appear once, zero ones not at all.
    // With topDown 1, pixel row 0 comes first in the file.
    int xPpm, yPpm, topDown;
    std::vector<put> puts;
    std::string file, summary;
  };
  // Both resolutions and the last two fields, for the cases that set no resolution.
  const std::string zeros16 = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  // The sizes follow from rows padded to 4 bytes. In the first case 2 pixels take 6 bytes, padded
  // to 8, so two rows are 16 (0x10) and the file is 54 + 16 = 70 (0x46). In the 1-bit case 92 7f
  // is 1001 0010 0111 1111: pixels 0, 3, 6 and 9 are 1, and the six bits after pixel 9 keep the
  // fill. In the 4-bit case 12 0f holds the indices 1, 2 and 0 and one nibble of fill.
  const row rows[] = {
      {"24-bit, rows bottom-up, padding and untouched pixels the fill byte",
       2, 2, 24, 0, nullptr, 0, 0, 0,
       {{0, 0, 0x112233, false, 0x112233}, {1, 0, 0x445566, false, 0x445566},
        {0, 1, 0x778899, true, 0x778899}},
       header(" 46 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 02 00 00 00 02 00 00 00 01 00 18 00"
              " 00 00 00 00 10 00 00 00" + zeros16) +
           hexBytes("99 88 77 ff ff ff ff ff  33 22 11 66 55 44 ff ff"),
       "* Write BitMaP: 24-bit, 2x2 (70 bytes).\n"},
      {"24-bit, top-down rows and two resolutions", 1, 2, 24, 0, nullptr, 3937, 1000, 1,
       {{0, 0, 0x010203, false, 0x010203}},
       header(" 3e 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 01 00 00 00 02 00 00 00 01 00 18 00"
              " 00 00 00 00 08 00 00 00 61 0f 00 00 e8 03 00 00 00 00 00 00 00 00 00 00") +
           hexBytes("03 02 01 ff  ff ff ff ff"),
       "* Write BitMaP: 24-bit, 1x2 with 100x25 dpi (62 bytes).\n"},
      {"24-bit, untouched: all white", 10, 1, 24, 0, nullptr, 0, 0, 0, {},
       header(" 56 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 0a 00 00 00 01 00 00 00 01 00 18 00"
              " 00 00 00 00 20 00 00 00" + zeros16) +
           std::string(32, '\xff'),
       "* Write BitMaP: 24-bit, 10x1 (86 bytes).\n"},
      {"1-bit, the black and white palette, leftmost pixel in the top bit",
       10, 2, 1, 0, nullptr, 0, 0, 0,
       {{0, 0, 5, false, 5}, {1, 0, 0, false, 0}, {2, 0, 0, true, 0}, {3, 0, 1, false, 1},
        {4, 0, 0, false, 0}, {5, 0, 0, false, 0}, {6, 0, -1, false, -1}, {7, 0, 0, false, 0},
        {8, 0, 0, false, 0}, {9, 0, 1, false, 1}},
       header(" 46 00 00 00 00 00 00 00 3e 00 00 00 28 00 00 00 0a 00 00 00 02 00 00 00 01 00 01 00"
              " 00 00 00 00 08 00 00 00" + zeros16) +
           hexBytes("00 00 00 00 ff ff ff 00  ff ff ff ff  92 7f ff ff"),
       "* Write BitMaP: 1-bit, 10x2 (70 bytes). 2 colors.\n"},
      {"4-bit, high nibble first; bad indices change nothing", 3, 1, 4, 3, fourBit, 0, 0, 0,
       {{0, 0, 1, true, 0x405060}, {1, 0, 2, true, 0x708090}, {1, 0, 2, false, -1},
        {2, 0, 15, true, 15}, {2, 0, 0, true, 0x102030}, {2, 0, 16, true, -1}, {2, 0, -1, true, -1}},
       header(" 46 00 00 00 00 00 00 00 42 00 00 00 28 00 00 00 03 00 00 00 01 00 00 00 01 00 04 00"
              " 00 00 00 00 04 00 00 00" + zeros16) +
           hexBytes("30 20 10 00 60 50 40 00 90 80 70 00  12 0f ff ff"),
       "* Write BitMaP: 4-bit, 3x1 (70 bytes). 3 colors.\n"},
      {"8-bit, indices beyond the palette, one resolution", 5, 1, 8, 2, eightBit, 2835, 2835, 0,
       {{0, 0, 0, true, 0x0000FF}, {1, 0, 1, true, 0x00FF00}, {2, 0, 7, true, 7}, {3, 0, 200, true, 200},
        {4, 0, 256, true, -1}, {4, 0, -1, true, -1}, {4, 0, 3, false, -1}},
       header(" 46 00 00 00 00 00 00 00 3e 00 00 00 28 00 00 00 05 00 00 00 01 00 00 00 01 00 08 00"
              " 00 00 00 00 08 00 00 00 13 0b 00 00 13 0b 00 00 00 00 00 00 00 00 00 00") +
           hexBytes("ff 00 00 00 00 ff 00 00  00 01 07 c8 ff ff ff ff"),
       "* Write BitMaP: 8-bit, 5x1 with 72 dpi (70 bytes). 2 colors.\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string p = path("a.bmp");
    {
      // The inner scope destroys f, which writes the cached rows and completes the file before its
      // bytes are compared.
      bitmapFile f;
      // Set before create, because create already writes the header and prints the summary with
      // the resolutions.
      f.xPixelsPerMetre = r.xPpm;
      f.yPixelsPerMetre = r.yPpm;
      f.topDown = r.topDown;
      ASSERT_EQ(f.create(p.c_str(), r.width, r.height, r.depth, r.colours, r.palette, false), 0);
      EXPECT_EQ(messages(), r.summary);
      EXPECT_EQ(f.bitsPerPixel(), r.depth);
      EXPECT_EQ(f.rowLength() % 4, 0);
      // Order matters: the 4-bit case puts 15 and then 0 at the same pixel, and the later one
      // stays.
      for (const put& q : r.puts) EXPECT_EQ(f.putPixel(q.x, q.y, q.value, q.isIndex), q.result) << q.x;
    }
    // Compared as hex so that a mismatch can be read in the failure text.
    EXPECT_EQ(toHex(file("a.bmp")), toHex(r.file));
    EXPECT_EQ(messages(), "");
  }
}

TEST_F(BmpCreate, ReadsBackWhatWasPutAndTheFillOfUntouchedPixels) {
  std::uint32_t palette[16];
  // No byte carries into the next, since 15 x 3 is 45, so the 16 colours are distinct; entry 3 is
  // 0x030609.
  for (int k = 0; k < 16; ++k) palette[k] = 0x010203u * k;
  bitmapFile f;
  ASSERT_EQ(f.create(path("a.bmp").c_str(), 7, 3, 8, 16, palette, true), 0);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(f.getPixel(6, 2, false), 255);  // the fill index, beyond the palette
  EXPECT_EQ(f.putPixel(6, 2, 3, true), static_cast<int>(palette[3]));
  // At 8 bits a value must be passed as an index; as a colour it is refused.
  EXPECT_EQ(f.putPixel(5, 2, 3, false), -1);
  EXPECT_EQ(f.getPixel(6, 2, false), static_cast<int>(palette[3]));
  EXPECT_EQ(f.getPixel(6, 2, true), 3);
  // One step past each edge, then the extremes of int, for which a computed offset would overflow.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {7, 0}, {0, -1}, {0, 3}, {INT_MIN, INT_MAX}}) {
    EXPECT_EQ(f.getPixel(x, y, false), -1);
    EXPECT_EQ(f.putPixel(x, y, 1, true), -1);
  }
  // The row pointer shows the stored bytes of pixel row 2, the bottom one.
  const unsigned char* bottom = f.rowPointer(2);
  // At 8 bits a pixel is one byte, so the column is the offset into the row.
  EXPECT_EQ(bottom[6], 3);
  EXPECT_EQ(bottom[0], 255);
  // A bad row throws here, while getPixel and putPixel answer -1 for it.
  for (int y : {-1, 3, INT_MAX}) EXPECT_EQ(tessel::homology::thrownText([&] { f.rowPointer(y); }), "Row not found.");
}

TEST_F(BmpCreate, ASingleSlotWritesTheChangedRowBackBeforeEachReload) {
  bitmapFile f(1);
  ASSERT_EQ(f.create(path("a.bmp").c_str(), 2, 3, 24, 0, nullptr, true), 0);
  struct step {
    // Both counts are totals since create, not the traffic of one step.
    int y, value, reads, writes;
  };
  // Row 0 then row 1 are blank (never written: no read); from then on each
  // change of row writes the other back and reads this one.
  const step steps[] = {{0, 0x000001, 0, 0}, {0, 0x000002, 0, 0}, {1, 0x000003, 0, 1},
                        {0, 0x000004, 1, 2}, {1, 0x000005, 2, 3}};
  for (const step& s : steps) {
    EXPECT_EQ(f.putPixel(1, s.y, s.value, false), s.value);
    EXPECT_EQ(f.readCount, s.reads) << s.value;
    EXPECT_EQ(f.writeCount, s.writes) << s.value;
  }
  // Row 1 is in the only slot and changed, so this read first has to write it back; the value
  // shows that row 0 survived its own eviction.
  EXPECT_EQ(f.getPixel(1, 0, false), 0x000004);
  EXPECT_EQ(f.getPixel(1, 1, false), 0x000005);
  // Row 2 was never put or written, so its pixels are the white fill.
  EXPECT_EQ(f.getPixel(1, 2, false), 0xFFFFFF);
}

TEST_F(BmpCreate, TheVictimIsAFreeSlotElseTheSlotAfterTheCurrentOne) {
  bitmapFile f(2);
  ASSERT_EQ(f.create(path("a.bmp").c_str(), 1, 3, 8, 0, nullptr, true), 0);
  struct step {
    int y, writes;
  };
  // Slots: y0 -> 0, y1 -> 1 (free), y2 evicts slot 0 (after slot 1), y1 is
  // cached, y0 evicts slot 0 again (after slot 1), y1 is still cached.
  const step steps[] = {{0, 0}, {1, 0}, {2, 1}, {1, 1}, {0, 2}, {1, 2}};
  // The arrival of y2 writes y0 out, and the return of y0 writes y2 out. The slot of y1 is left
  // alone both times, so its steps add no write.
  for (const step& s : steps) {
    EXPECT_EQ(f.putPixel(0, s.y, s.y, true), s.y);
    EXPECT_EQ(f.writeCount, s.writes) << s.y;
  }
  EXPECT_EQ(f.readCount, 1);  // y0 came back from the file
}

TEST_F(BmpCreate, AWriteBeyondTheEndFillsTheRowsBeforeIt) {
  const std::string p = path("a.bmp");
  bitmapFile f;
  ASSERT_EQ(f.create(p.c_str(), 4, 4, 8, 0, nullptr, true), 0);
  // So far only the header is on disk; with 0 colours at 8 bits no palette follows it.
  EXPECT_EQ(fs::file_size(p), 54u);
  // Stored row 3 begins at 54 + 3 x 4 = 66, so the 12 bytes before it have to be filled for the
  // file to have no gap.
  ASSERT_EQ(f.putPixel(0, 0, 7, true), 7);  // the top row: stored row 3
  ASSERT_EQ(f.flush(), 0);
  EXPECT_EQ(toHex(file("a.bmp").substr(54)), toHex(std::string(12, '\xff') + hexBytes("07 ff ff ff")));
}

TEST_F(BmpCreate, DestructionCompletesTheFileToTheSizeOfItsHeader) {
  const std::string p = path("a.bmp");
  {
    bitmapFile f;
    ASSERT_EQ(f.create(p.c_str(), 100, 50, 24, 0, nullptr, false), 0);
    EXPECT_EQ(messages(), "* Write BitMaP: 24-bit, 100x50 (15054 bytes).\n");
    // Rows are 100 x 3 = 300 bytes without padding, so the last pixel takes bytes 297 to 299 of
    // the stored row.
    EXPECT_EQ(f.putPixel(99, 49, 0, false), 0);  // the bottom row: stored row 0
  }
  const std::string bytes = file("a.bmp");
  ASSERT_EQ(bytes.size(), 15054u);
  EXPECT_EQ(toHex(bytes.substr(54, 300)), toHex(std::string(297, '\xff') + std::string(3, '\0')));
  // The other 49 rows were never touched and must hold nothing but the fill.
  EXPECT_EQ(bytes.find_first_not_of('\xff', 54 + 300), std::string::npos);
}

// The pixels of a w x h 24-bit image that are not white.
std::set<std::pair<int, int>> marked(bitmapFile& f, int w, int h) {
  std::set<std::pair<int, int>> s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (f.getPixel(x, y, false) != 0xFFFFFF) s.insert({x, y});
  return s;
}

TEST_F(BmpCreate, DotsAreSquaresWithoutCornersClippedToTheImage) {
  using cells = std::set<std::pair<int, int>>;
  // Size 2 reaches one pixel from the centre and size 3 reaches two, so a dot of size n spans 2n -
  // 1 pixels.
  cells plus = {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}};
  cells big;  // 5 x 5 around (2, 2) without its corners
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      if (!((x == 0 || x == 4) && (y == 0 || y == 4))) big.insert({x, y});
  // Size 3 around (0, 0): of the 5 x 5 square only columns and rows 0 to 2 are inside, and (2, 2)
  // is one of its missing corners.
  cells corner = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}};
  cells all;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) all.insert({x, y});
  struct row {
    // Sizes of 1 or less act as a single putPixel and return its result, here the colour 0, or -1
    // outside the image. Larger dots return 1 even when no pixel lands inside.
    int x, y, size, result;
    cells expected;
  };
  // With INT_MAX the reach is INT_MAX - 1. Around (2, 2) that covers the image, its missing
  // corners far outside; from column INT_MIN it ends at column -2, so nothing is marked.
  const row rows[] = {{2, 2, 2, 1, plus},        {2, 2, 3, 1, big},     {0, 0, 3, 1, corner},
                      {2, 2, 1, 0, {{2, 2}}},    {2, 2, -7, 0, {{2, 2}}}, {7, 2, 1, -1, {}},
                      {2, 2, INT_MAX, 1, all},   {INT_MIN, INT_MAX, INT_MAX, 1, {}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.size);
    bitmapFile f;
    ASSERT_EQ(f.create(path("a.bmp").c_str(), 5, 5, 24, 0, nullptr, true), 0);
    EXPECT_EQ(f.putDot(r.x, r.y, r.size, 0, false), r.result);
    EXPECT_EQ(marked(f, 5, 5), r.expected);
  }
}

// From (0, 2) to (3, 0) the row at column 1 is 2 + (-2 / 3) = 2, and at column 2 it is 2 + (-4 /
// 3) = 1. Swapped ends must give the same cells, so the steps start at the end with the smaller
// coordinate: counted from (4, 2), the line to (0, 0) would pass (3, 2) instead of (3, 1).
TEST_F(BmpCreate, LinesStepAlongTheLongerCoordinateTruncatingTowardZero) {
  using cells = std::set<std::pair<int, int>>;
  struct row {
    int x1, y1, x2, y2;
    cells expected;
  };
  // The lines between INT_MIN and INT_MAX are 2^32 - 1 long, which no int holds, and only five of
  // their pixels are inside the image.
  const row rows[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}},
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {0, 2, 3, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 0}}},  // floor would give (1, 1)
      {2, 3, 2, 3, {{2, 3}}},
      {INT_MIN, 1, INT_MAX, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2);
    bitmapFile f;
    ASSERT_EQ(f.create(path("a.bmp").c_str(), 5, 5, 24, 0, nullptr, true), 0);
    f.drawLine(r.x1, r.y1, r.x2, r.y2, 1, 0, false);
    EXPECT_EQ(marked(f, 5, 5), r.expected);
  }
}

TEST_F(BmpCreate, RefusesImagesItCannotMakeWithCodeAndMessage) {
  // The contents don't matter, only that the pointer isn't null. The case with 257 colours has to
  // be refused before the palette is read, as there are only 256 entries.
  const std::uint32_t palette[256] = {};
  struct row {
    int width, height, depth, colours;
    const std::uint32_t* palette;
    int code;
    std::string message;
  };
  // The size limit is on the whole file: 30000 x 30000 at 24 bits needs 2700000000 bytes, more
  // than 2^31 - 1.
  const row rows[] = {
      {4, 4, 2, 0, nullptr, -4, "No idea how to manage a 2-bit picture.\n"},
      {4, 4, 32, 0, nullptr, -4, "No idea how to manage a 32-bit picture.\n"},
      {0, 4, 24, 0, nullptr, -4, "Can't create a 0x4 picture of 24 bits per pixel.\n"},
      {4, -1, 8, 0, nullptr, -4, "Can't create a 4x-1 picture of 8 bits per pixel.\n"},
      {30000, 30000, 24, 0, nullptr, -4, "Can't create a 30000x30000 picture of 24 bits per pixel.\n"},
      {INT_MAX, INT_MAX, 24, 0, nullptr, -4,
       "Can't create a 2147483647x2147483647 picture of 24 bits per pixel.\n"},
      // 54 + 4 h reaches 2^31 with h = 536870899.
      {1, 536870899, 8, 0, nullptr, -4, "Can't create a 1x536870899 picture of 8 bits per pixel.\n"},
      {4, 4, 1, 3, palette, -4, "Can't use 3 colors in a picture of 1 bits per pixel.\n"},
      {4, 4, 4, 17, palette, -4, "Can't use 17 colors in a picture of 4 bits per pixel.\n"},
      {4, 4, 8, 257, palette, -4, "Can't use 257 colors in a picture of 8 bits per pixel.\n"},
      {4, 4, 8, -1, palette, -4, "Can't use -1 colors in a picture of 8 bits per pixel.\n"},
      {4, 4, 8, 4, nullptr, -4, "No palette given for 4 colors.\n"},
      {4, 4, 4, 1, nullptr, -4, "No palette given for 1 colors.\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    {
      bitmapFile f;
      EXPECT_EQ(f.create(path("a.bmp").c_str(), r.width, r.height, r.depth, r.colours, r.palette, false), r.code);
      EXPECT_EQ(messages(), r.message);
      // Without an image the pixel calls answer -1, while flush has nothing to write and succeeds.
      EXPECT_EQ(f.putPixel(0, 0, 0, true), -1);
      EXPECT_EQ(f.getPixel(0, 0, false), -1);
      EXPECT_EQ(f.flush(), 0);
      // The failed create keeps the object busy.
      EXPECT_EQ(f.create(path("b.bmp").c_str(), 4, 4, 24, 0, nullptr, false), -1);
      EXPECT_EQ(f.open(path("b.bmp").c_str(), false, false), -1);
      EXPECT_EQ(messages(), "");
    }
    // The checks come before the file is opened, so a refused create leaves none behind.
    EXPECT_FALSE(fs::exists(dir / "a.bmp"));
    EXPECT_EQ(messages(), "");
  }
  // A 24-bit image ignores the palette arguments; a 1-bit one given a palette
  // keeps a count of 0.
  bitmapFile f24, f1;
  EXPECT_EQ(f24.create(path("c.bmp").c_str(), 1, 1, 24, -5, nullptr, false), 0);
  // 54 bytes of header and one 4-byte row make 58. The built-in palette would add 8 more, but it
  // is used only when the palette pointer is null.
  EXPECT_EQ(f1.create(path("d.bmp").c_str(), 1, 1, 1, 0, palette, false), 0);
  EXPECT_EQ(messages(), "* Write BitMaP: 24-bit, 1x1 (58 bytes).\n* Write BitMaP: 1-bit, 1x1 (58 bytes).\n");
}

TEST_F(BmpCreate, ReportsFilesThatCannotBeCreatedOrWritten) {
  {
    bitmapFile f;
    // The parent folder doesn't exist, so opening the file fails.
    const std::string p = path("no/such/folder.bmp");
    EXPECT_EQ(f.create(p.c_str(), 4, 4, 24, 0, nullptr, false), -1);
    EXPECT_EQ(messages(), "Can't create the BMP file '" + p + "'.\n");
    EXPECT_EQ(f.putPixel(0, 0, 0, false), -1);
  }
  {
    bitmapFile f;
    EXPECT_EQ(f.create(path("q.bmp").c_str(), 4, 4, 24, 0, nullptr, true), 0);
    // The object already holds an image, so it refuses a second one without a message.
    EXPECT_EQ(f.create(path("q.bmp").c_str(), 4, 4, 24, 0, nullptr, false), -1);
    EXPECT_EQ(messages(), "");
  }
  // Every write to /dev/full fails for lack of space, so create must push the header out itself to
  // notice.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  bitmapFile f;
  EXPECT_EQ(f.create("/dev/full", 4, 4, 24, 0, nullptr, false), -2);
  EXPECT_EQ(messages(), "Can't write the header to the new BMP file '/dev/full'.\n");
  EXPECT_EQ(f.putPixel(0, 0, 0, false), -1);
}

// Unlike a refused size or depth, a null path doesn't keep the object busy: the same object can
// create an image afterwards.
TEST_F(BmpCreate, ANullPathIsRefusedAndLeavesTheObjectUnused) {
  bitmapFile f;
  EXPECT_EQ(f.create(nullptr, 4, 4, 24, 0, nullptr, false), -1);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(f.putPixel(0, 0, 0, false), -1);
  EXPECT_EQ(f.create(path("a.bmp").c_str(), 4, 4, 24, 0, nullptr, true), 0);
}

TEST_F(BmpCreate, AFailedWriteBackIsReportedByFlushAndAtTheClose) {
  const std::string p = path("a.bmp");
  {
    bitmapFile f(1);
    ASSERT_EQ(f.create(p.c_str(), 8, 4, 24, 0, nullptr, false), 0);  // rows of 24 bytes
    // Discards the summary that create printed, so that the later checks see only error messages.
    messages();
    {
      // Room for the header and one stored row, 78 bytes; a second row would pass the limit.
      fileSizeLimit limit(54 + 24);
      ASSERT_TRUE(limit.ok);
      EXPECT_EQ(f.putPixel(0, 3, 0x000001, false), 0x000001);  // stored row 0
      EXPECT_EQ(f.putPixel(0, 2, 0x000002, false), 0x000002);  // writes stored row 0
      EXPECT_EQ(f.flush(), -1);                                 // stored row 1 does not fit
      // The failed write counts as well.
      EXPECT_EQ(f.writeCount, 2);
    }
    // The limit is gone and this row can be written, yet the next flush still reports the earlier
    // failure.
    EXPECT_EQ(f.putPixel(0, 0, 0x000003, false), 0x000003);
    EXPECT_EQ(f.flush(), -1);  // the error stays
    EXPECT_EQ(f.getPixel(0, 3, false), 0x000001);
    // The row whose write failed never reached the file: it reads blank.
    EXPECT_EQ(f.getPixel(0, 2, false), 0xFFFFFF);
    EXPECT_EQ(messages(), "");
  }
  // Reported once, when the object is destroyed, although two flushes failed.
  EXPECT_EQ(messages(), "Can't write to the BMP file '" + p + "'.\n");
  // The file still gets its full size of 150 bytes at the close.
  EXPECT_EQ(fs::file_size(p), 54u + 4 * 24);
}

}  // namespace
