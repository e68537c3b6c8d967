// Uncompressed Windows bitmaps (a 14-byte file header and a 40-byte
// information header; 1, 4, 8 or 24 bits per pixel) read and written pixel
// by pixel. The image never sits in memory as a whole: a few stored rows,
// the slots, are cached and travel between the cache and the file on
// demand, so an image of any height is handled row by row. Messages go to
// msgOut unless the caller asks for quiet operation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tessel::homology {

class bitmapFile {
 public:
  static constexpr int defaultSlotCount = 8;

  // A cache of the given number of rows (at least 1); no file yet.
  explicit bitmapFile(int slots = defaultSlotCount);
  // Writes back the changed rows, completes a created file up to the size
  // its header announces, and closes the file; a write that failed at any
  // time is reported on msgOut (unless quiet).
  ~bitmapFile();
  bitmapFile(const bitmapFile&) = delete;
  bitmapFile& operator=(const bitmapFile&) = delete;

  // Result codes of create and open: 0 success; -1 a null path (the object
  // stays as it was), a file is open already (also after a failed create or
  // open) or the file cannot be created or opened; -2 the header cannot be
  // written or read; -3 the palette cannot be read; -4 an image create
  // cannot make, not a bitmap, an empty bitmap or one whose rows lie beyond
  // the end of the file; -5 a compressed bitmap or an unsupported depth on
  // open; -6 memory cannot be had.

  // A new image, every pixel the fill byte until put. palette holds
  // colourCount entries 0x00RRGGBB and is kept by pointer, not copied; a
  // 1-bit image without a palette and with colourCount 0 gets black and
  // white. 24-bit images have no palette.
  int create(const char* path, int width, int height, int bitsPerPixel, int colourCount,
             const std::uint32_t* palette, bool quiet);
  // An existing image, for reading pixels only; forUpdate opens the file
  // for reading and writing but changes nothing else.
  int open(const char* path, bool forUpdate, bool quiet);

  // Pixel (x, y), y = 0 the top row (or the first stored row when topDown
  // is set): 0xRRGGBB at 24 bits; else the palette colour of the index, or
  // the index itself when raw is set, there is no palette or the index lies
  // beyond it. -1 outside the image or when pixels cannot be read.
  int getPixel(int x, int y, bool raw);
  // Stores value at (x, y): at 1 bit non-zero sets the pixel (the result is
  // value); at 4 and 8 bits value must be an index (isIndex) within the
  // depth, and the result is its palette colour or the index; at 24 bits the
  // three low bytes (the result is value). -1 outside the image, when pixels
  // cannot be written or the value cannot be stored.
  int putPixel(int x, int y, int value, bool isIndex);
  // size < 2: putPixel. Otherwise a square of side 2 size - 1 without its
  // four corners, centred at (x, y); the result is 1.
  int putDot(int x, int y, int size, int value, bool isIndex);
  // Dots along the segment, one per unit step of the longer coordinate.
  void drawLine(int x1, int y1, int x2, int y2, int size, int value, bool isIndex);
  // The cached bytes of pixel row y; null before the cache exists. Throws
  // "Row not found." for a row outside the image or when pixels cannot be
  // read.
  unsigned char* rowPointer(int y);
  // Writes back every changed row of a created image and flushes the file.
  // -1 when any write to the file has failed so far, else 0.
  int flush();

  int rowLength() const { return rowLength_; }
  int bitsPerPixel() const { return bitsPerPixel_; }

  int xPixelsPerMetre = 0;  // written by create, read by open
  int yPixelsPerMetre = 0;
  int readCount = 0;   // row reads from the file
  int writeCount = 0;  // row writes to the file
  int topDown = 0;     // non-zero: pixel row y is stored row y

 private:
  // The stored row of pixel row y.
  int storedRow(int y) const { return topDown ? y : height_ - 1 - y; }
  // The slot that holds stored row r, brought in from the file when needed.
  int slotFor(int r);
  int writeRow(int slot);
  int readRow(int slot);
  int writeHeader();
  // Writes fill bytes over [from, to) of the file.
  bool writeFill(std::int64_t from, std::int64_t to);
  bool allocateSlots();
  void writeSummary(const char* prefix) const;
  // Width, height, depth and palette of a new image; their message and -4
  // when create cannot make it, else 0.
  int checkNewImage(int width, int height, int bitsPerPixel, int colourCount,
                    const std::uint32_t* palette) const;
  // The palette between the information header and the pixels; -3 when it
  // is out of range or cannot be read.
  int readPalette(const unsigned char* header);
  // The stride from width and depth; -4 unless every row lies in the file.
  int checkRowsInFile();

  std::unique_ptr<unsigned char[]> header_;  // the 54 header bytes
  int colourCount_ = 0;
  const std::uint32_t* palette_ = nullptr;  // null for 24-bit images
  std::unique_ptr<std::uint32_t[]> ownedPalette_;  // the palette read by open
  int slotCount_;
  std::unique_ptr<int[]> slotRows_;  // stored row per slot, -1 free
  std::unique_ptr<std::unique_ptr<unsigned char[]>[]> slotBuffers_;
  std::unique_ptr<unsigned char[]> slotChanged_;
  // Bit r set once stored row r is in the file; created images only.
  std::unique_ptr<unsigned char[]> rowWrittenBits_;
  int currentSlot_ = 0;
  std::int64_t dataOffset_ = 0;  // file offset of stored row 0
  int rowLength_ = 0;            // bytes per stored row, a multiple of 4
  int bitsPerPixel_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::FILE* file_ = nullptr;
  int mode_ = 0;  // 0 none, 1 opened (pixels read), 3 created (read and write)
  int rowsWritten_ = 0;           // one more than the highest stored row written
  std::int64_t endOffset_ = 0;   // the file holds data up to here
  unsigned char fillByte_ = 255;  // rows never written, and gaps in the file
  bool quiet_ = false;
  bool ready_ = false;        // create or open succeeded: pixels may be used
  bool writeFailed_ = false;  // some write to the file failed; never cleared
  std::string path_;
};

}  // namespace tessel::homology
