// Existing images: what open reads, and what it makes of malformed files.
// The files are written here byte by byte from the layout of the format.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "homology/bmpfile.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/bmp_files.h"

namespace {

using bmptest::hexBytes;
using bmptest::put16;
using bmptest::put32;
using tessel::homology::bitmapFile;

// An 8-bit 3 x 2 image with the palette red, green; pixel rows (indices)
// y = 0: 0 1 1 and y = 1: 1 0 5, stored bottom-up.
std::string smallImage() {
  // Headers take 14 + 40 = 54 bytes, two palette entries (blue, green, red, reserved) reach offset
  // 62, and two rows of three indices, each padded to four bytes, end at 70. The colour count
  // field is 0, so the two colours follow from (62 - 54) / 4.
  return hexBytes(
      "42 4d 46 00 00 00 00 00 00 00 3e 00 00 00 28 00 00 00 03 00 00 00 02 00 00 00 01 00 08 00"
      " 00 00 00 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 ff 00 00 ff 00 00"
      " 01 00 05 00 00 01 01 00");
}

class BmpOpen : public bmptest::BmpFolder {
 protected:
  // Writes the bytes to a.bmp and opens it.
  int openBytes(bitmapFile& f, const std::string& bytes, bool forUpdate = false) {
    // The stream inside writeBytes is a temporary, closed before open runs, so the whole string is
    // on disk by then; an earlier a.bmp is replaced.
    bmptest::writeBytes(dir / "a.bmp", bytes);
    return f.open(path("a.bmp").c_str(), forUpdate, false);
  }
};

TEST_F(BmpOpen, ReadsPixelsBottomUpOrTopDownAndTheSummary) {
  bitmapFile f;
  std::string bytes = smallImage();
  // Offsets 38 and 42 hold the two resolutions: 2835 pixels per metre * 0.0254 = 72.009, shown as
  // 72 dpi.
  put32(bytes, 38, 2835);
  put32(bytes, 42, 2835);
  ASSERT_EQ(openBytes(f, bytes), 0);
  EXPECT_EQ(messages(), "* Read BitMaP: 8-bit, 3x2 with 72 dpi (70 bytes). 2 colors.\n");
  EXPECT_EQ(f.xPixelsPerMetre, 2835);
  EXPECT_EQ(f.rowLength(), 4);
  EXPECT_EQ(f.bitsPerPixel(), 8);
  const int red = 0xFF0000, green = 0x00FF00;
  const int expected[2][3] = {{red, green, green}, {green, red, 5}};  // 5: beyond the palette
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(f.getPixel(x, y, false), expected[y][x]) << x << "," << y;
  EXPECT_EQ(f.getPixel(1, 0, true), 1);
  EXPECT_EQ(f.getPixel(3, 0, false), -1);
  EXPECT_EQ(f.getPixel(0, 2, false), -1);
  EXPECT_EQ(f.rowPointer(1)[2], 5);
  // The flag changes only which stored row a y selects, even after the open: y = 0 now means the
  // indices 1 0 5, so its first pixel turns from red to green.
  f.topDown = 1;  // now y = 0 is the first stored row
  EXPECT_EQ(f.getPixel(0, 0, false), green);
  EXPECT_EQ(f.getPixel(2, 0, false), 5);
  EXPECT_EQ(f.rowPointer(0)[2], 5);
  EXPECT_EQ(tessel::homology::thrownText([&] { f.rowPointer(2); }), "Row not found.");
  EXPECT_EQ(tessel::homology::thrownText([&] { f.rowPointer(-1); }), "Row not found.");
}

TEST_F(BmpOpen, PixelsCannotBePutEvenWhenOpenedForUpdate) {
  for (bool forUpdate : {false, true}) {
    {
      // The inner block destroys the object before the file is compared, so a write made on
      // closing would show up too.
      bitmapFile f;
      ASSERT_EQ(openBytes(f, smallImage(), forUpdate), 0);
      EXPECT_EQ(f.putPixel(0, 0, 1, true), -1);
      EXPECT_EQ(f.putDot(1, 1, 2, 1, true), 1);
      f.drawLine(0, 0, 2, 1, 1, 1, true);
      EXPECT_EQ(f.getPixel(0, 0, true), 0);
      EXPECT_EQ(f.flush(), 0);
      // An object that already has a file refuses a second open.
      EXPECT_EQ(f.open(path("a.bmp").c_str(), false, false), -1);
    }
    EXPECT_EQ(file("a.bmp"), smallImage());
  }
}

TEST_F(BmpOpen, ThePaletteFollowsALongInformationHeaderAndLosesItsFourthByte) {
  std::string bytes = smallImage();
  // The 84 filler bytes push the palette from offset 54 to 138; a reader that assumed a 40-byte
  // header would take colours from the 0x07 filler.
  bytes.insert(54, std::string(124 - 40, '\x07'));  // a 124-byte information header
  put32(bytes, 14, 124);
  put32(bytes, 10, 14 + 124 + 8);
  bytes[14 + 124 + 3] = '\xff';  // the reserved byte of entry 0
  bitmapFile f;
  ASSERT_EQ(openBytes(f, bytes), 0);
  // The file now has 154 bytes, but its size field still says 70. With both resolutions 0 the
  // message leaves out the dpi.
  EXPECT_EQ(messages(), "* Read BitMaP: 8-bit, 3x2 (70 bytes). 2 colors.\n");
  EXPECT_EQ(f.getPixel(0, 0, false), 0xFF0000);
  EXPECT_EQ(f.getPixel(1, 0, false), 0x00FF00);
}

TEST_F(BmpOpen, ARowCutShortAfterTheOpenReadsBlankNotStale) {
  bitmapFile f(1);
  ASSERT_EQ(openBytes(f, smallImage()), 0);
  EXPECT_EQ(f.getPixel(2, 1, true), 5);  // stored row 0 fills the only slot
  // Cutting at 68 keeps indices 0 and 1 of the row for y = 0 and drops its third pixel and the
  // padding.
  std::filesystem::resize_file(dir / "a.bmp", 62 + 4 + 2);  // half of stored row 1 is left
  EXPECT_EQ(f.getPixel(1, 0, true), 1);
  // The lost pixel reads as 255; a 5 here would be left over from the row that held the slot
  // before.
  EXPECT_EQ(f.getPixel(2, 0, true), 255);
  // One read for each row: the second pixel of y = 0 comes from the slot.
  EXPECT_EQ(f.readCount, 2);
}

TEST_F(BmpOpen, ANullPathIsRefusedAndLeavesTheObjectUnused) {
  bitmapFile f;
  EXPECT_EQ(f.open(nullptr, false, false), -1);
  EXPECT_EQ(f.open(nullptr, true, false), -1);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(f.getPixel(0, 0, true), -1);
  // Unlike a failed open of a real path, the null path does not use up the object, so this open
  // succeeds.
  EXPECT_EQ(openBytes(f, smallImage()), 0);
}

TEST_F(BmpOpen, RefusesMalformedFilesWithCodeAndMessage) {
  const std::string notBitmap = "The file 'P' does not contain a Windows bitmap.\n";
  const std::string compressed = "The file 'P' contains a compressed bitmap.\n";
  const std::string empty = "Oh dear, the bitmap in 'P' is empty!\n";
  const std::string palette = "Can't read the palette from 'P'.\n";
  const std::string tooShort = "The file 'P' is too short for its bitmap.\n";
  const std::string header = "Can't read the header from the BMP file 'P'.\n";
  using edit = std::function<void(std::string&)>;
  // The edits capture k and v by value because they run long after at32 and at16 have returned.
  const auto at32 = [](std::size_t k, std::uint32_t v) -> edit { return [=](std::string& b) { put32(b, k, v); }; };
  const auto at16 = [](std::size_t k, std::uint16_t v) -> edit { return [=](std::string& b) { put16(b, k, v); }; };
  struct row {
    const char* name;
    edit change;
    int code;
    std::string message;
  };
  // Each row spoils a valid image just enough to reach one refusal. With the data offset at 1000
  // the information header is stretched to 986 bytes, so the palette is empty and only the length
  // check can object. A width of 2^31 - 1 needs 2^28 bytes a row at 1 bit, which fits an int, but
  // 2^31 once padded at 8 bits, which does not.
  const row rows[] = {
      {"bad magic", [](std::string& b) { b[1] = 'A'; }, -4, notBitmap},
      {"a 12-byte information header", at32(14, 12), -4, notBitmap},
      {"compression 1", at32(30, 1), -5, compressed},
      {"height 0", at32(22, 0), -4, empty},
      {"height negative (top-down)", at32(22, static_cast<std::uint32_t>(-2)), -4, empty},
      {"width negative", at32(18, static_cast<std::uint32_t>(-3)), -4, empty},
      {"32 bits", at16(28, 32), -5, "The bitmap in 'P' contains 32 bits per pixel.\n"},
      {"0 bits", at16(28, 0), -5, "The bitmap in 'P' contains 0 bits per pixel.\n"},
      {"-1 bits", at16(28, 0xFFFF), -5, "The bitmap in 'P' contains -1 bits per pixel.\n"},
      {"data inside the header", at32(10, 50), -3, palette},
      {"data one byte inside the header", at32(10, 53), -3, palette},
      {"257 colours", at32(10, 54 + 4 * 257), -3, palette},
      {"data offset 2^32 - 1", at32(10, 0xFFFFFFFF), -3, palette},
      {"3 colours at 1 bit", [](std::string& b) { put16(b, 28, 1), put32(b, 10, 54 + 12); }, -3, palette},
      {"information header past the data", at32(14, 0xFFFFFFF0), -3, palette},
      {"palette cut short by the end", at32(10, 54 + 4 * 16), -3, palette},
      {"data offset past the end", [](std::string& b) { put32(b, 14, 1000 - 14), put32(b, 10, 1000); }, -4, tooShort},
      {"one byte short of the rows", [](std::string& b) { b.pop_back(); }, -4, tooShort},
      {"height 2^31 - 1", at32(22, 0x7FFFFFFF), -4, tooShort},
      {"width 2^31 - 1 at 1 bit", [](std::string& b) { put16(b, 28, 1), put32(b, 18, 0x7FFFFFFF); }, -4, tooShort},
      {"width 2^31 - 1 at 8 bits", at32(18, 0x7FFFFFFF), -4, "The rows of the bitmap in 'P' are too long.\n"},
      {"cut inside the header", [](std::string& b) { b.resize(53); }, -2, header},
      {"empty file", [](std::string& b) { b.clear(); }, -2, header},
  };
  const std::string p = path("a.bmp");
  // Puts the real path in place of the first 'P'. Every expected message must contain it, or
  // replace throws.
  const auto named = [&](std::string text) { return text.replace(text.find("'P'"), 3, "'" + p + "'"); };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string bytes = smallImage();
    r.change(bytes);
    // A new object for each row, since a failed open leaves the old one unable to open again.
    bitmapFile f;
    EXPECT_EQ(openBytes(f, bytes), r.code);
    EXPECT_EQ(messages(), named(r.message));
    EXPECT_EQ(f.getPixel(0, 0, false), -1);
    EXPECT_EQ(tessel::homology::thrownText([&] { f.rowPointer(0); }), "Row not found.");
    EXPECT_EQ(f.flush(), 0);
    // The answer is -1 without a message, whatever code the first attempt gave, so the file is not
    // examined again.
    EXPECT_EQ(f.open(p.c_str(), false, false), -1);
    EXPECT_EQ(messages(), "");
  }
  // Nothing or a folder where the file should be.
  bitmapFile missing, folder, quiet;
  const std::string none = path("none.bmp");
  EXPECT_EQ(missing.open(none.c_str(), false, false), -1);
  EXPECT_EQ(messages(), "Can't open the BMP file '" + none + "'.\n");
  // A folder gets past the opening step and fails at the header read, hence -2 where the missing
  // file gives -1.
  EXPECT_EQ(folder.open(dir.c_str(), false, false), -2);
  EXPECT_EQ(messages(), "Can't read the header from the BMP file '" + dir.string() + "'.\n");
  // The last argument silences the message but leaves the code unchanged.
  EXPECT_EQ(quiet.open(none.c_str(), false, true), -1);
  EXPECT_EQ(messages(), "");
}

}  // namespace
