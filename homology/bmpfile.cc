/*
 * Reads and writes uncompressed BMP images by rows, holding a fixed number of them in memory
 * slots. create or open sets up one image per object, and pixel calls work only after it has
 * succeeded. Pixel access goes through slotFor, which finds a row in the slots or brings it in,
 * first writing out a changed row whose slot it takes. Changed rows reach the file at that point,
 * on flush or in the destructor, which also fills in rows after the last one written. Write
 * failures are remembered in writeFailed_.
 */
#include "homology/bmpfile.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "cubes/channels.h"
#include "homology/bmpbytes.h"

namespace tessel::homology {

namespace {

constexpr int headerSize = 54;       // file header and information header
constexpr int fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr int maxColours = 256;
constexpr std::int64_t maxNewFileSize = INT_MAX;  // created files stay below 2^31 bytes

// Black for index 0 and white for index 1: the palette of a 1-bit image
// created without one.
constexpr std::uint32_t blackAndWhite[2] = {0x000000, 0xFFFFFF};

bool isSupportedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// Bytes per stored row: the pixels' bytes padded to a multiple of 4.
std::int64_t strideOf(std::int64_t width, int bits) {
  // The sums are taken in 64 bits, since three bytes per pixel can pass the int range. A width of
  // 5 gives 5 bytes padded to 8 at 8 bits per pixel, and 15 padded to 16 at 24 bits.
  switch (bits) {
    case 1: return ((width + 7) / 8 + 3) / 4 * 4;
    case 4: return ((width + 1) / 2 + 3) / 4 * 4;
    case 8: return (width + 3) / 4 * 4;
    default: return (3 * width + 3) / 4 * 4;
  }
}

// The largest palette an image of the given depth can use; depths that
// open refuses later are held to the size of any palette.
int maxColoursOf(int bits) { return bits >= 1 && bits <= 8 ? 1 << bits : maxColours; }

std::int32_t signed32(const unsigned char* bytes) { return static_cast<std::int32_t>(loadLE32(bytes)); }

bool seekTo(std::FILE* file, std::int64_t offset) { return fseeko(file, offset, SEEK_SET) == 0; }

}  // namespace

// Members are initialised in the order the class declares them, so slotCount_ has to be declared
// before the arrays sized by it. A failed allocation leaves a null pointer, which create and open
// answer with -6. Row -1 marks an empty slot.
bitmapFile::bitmapFile(int slots)
    : slotCount_(slots < 1 ? 1 : slots),
      slotRows_(new (std::nothrow) int[slotCount_]),
      slotBuffers_(new (std::nothrow) std::unique_ptr<unsigned char[]>[slotCount_]),
      slotChanged_(new (std::nothrow) unsigned char[slotCount_]()) {
  if (slotRows_) std::fill_n(slotRows_.get(), slotCount_, -1);
}

bitmapFile::~bitmapFile() {
  if (ready_) {
    flush();
    // The file must hold every row its header announces, also those never
    // written.
    if ((mode_ & 2) && rowsWritten_ != height_) {
      // flush has just written the changed rows, and writeRow fills the gap before a row, so
      // unless a write failed only the tail is absent. With 10 rows and only stored row 3 written,
      // rows 0 to 2 are already fill and rows 4 to 9 are added here.
      const std::int64_t end = dataOffset_ + std::int64_t{height_} * rowLength_;
      if (end > endOffset_) {
        if (writeFill(endOffset_, end))
          endOffset_ = end;
        else
          writeFailed_ = true;
      }
      if (std::fflush(file_) != 0) writeFailed_ = true;
    }
  }
  if (file_ && std::fclose(file_) != 0 && (mode_ & 2)) writeFailed_ = true;
  if (ready_ && writeFailed_ && !quiet_) msgOut << "Can't write to the BMP file '" << path_.c_str() << "'.\n";
}

// mode_ is set before the checks, so an attempt that fails after that uses up the object, and a
// later create or open returns -1. Size and palette are checked before fopen, because opening with
// "wb+" empties an existing file: refused parameters leave it untouched.
int bitmapFile::create(const char* path, int width, int height, int bitsPerPixel, int colourCount,
                       const std::uint32_t* palette, bool quiet) {
  if (!slotRows_ || !slotBuffers_ || !slotChanged_) return -6;
  if (!path) return -1;  // refused before anything changes, without a message
  if (mode_ != 0) return -1;
  mode_ = 3;
  quiet_ = quiet;
  path_ = path;
  if (!isSupportedDepth(bitsPerPixel)) {
    if (!quiet_) msgOut << "No idea how to manage a " << bitsPerPixel << "-bit picture.\n";
    return -4;
  }
  if (bitsPerPixel == 1 && colourCount == 0 && !palette) {
    palette = blackAndWhite;
    colourCount = 2;
  } else if (bitsPerPixel == 24) {
    // At 24 bits a pixel holds its colour itself, so a palette passed in is dropped and the rows
    // start right after the 54 header bytes.
    palette = nullptr;
    colourCount = 0;
  }
  if (const int code = checkNewImage(width, height, bitsPerPixel, colourCount, palette)) return code;

  header_.reset(new (std::nothrow) unsigned char[headerSize]);
  if (!header_) {
    if (!quiet_) msgOut << "Can't allocate memory for the header.\n";
    return -6;
  }
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  rowsWritten_ = 0;
  colourCount_ = colourCount;
  // Only the pointer is kept: the caller's array must live as long as getPixel or putPixel may
  // look up colours in it.
  palette_ = palette;
  dataOffset_ = headerSize + 4 * colourCount_;
  rowLength_ = static_cast<int>(strideOf(width_, bitsPerPixel_));

  const std::size_t flagBytes = (static_cast<std::size_t>(height_) + 7) / 8;
  rowWrittenBits_.reset(new (std::nothrow) unsigned char[flagBytes]());
  if (!rowWrittenBits_) {
    if (!quiet_) msgOut << "Can't allocate " << static_cast<long long>(flagBytes) << " bytes row defined for flags.\n";
    return -6;
  }
  file_ = std::fopen(path, "wb+");
  if (!file_) {
    if (!quiet_) msgOut << "Can't create the BMP file '" << path << "'.\n";
    return -1;
  }
  // Whole rows are the unit of transfer: without a stream buffer every
  // failed write shows at once, in the call that made it.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (writeHeader() != 0) {
    if (!quiet_) msgOut << "Can't write the header to the new BMP file '" << path << "'.\n";
    return -2;
  }
  if (!allocateSlots()) return -6;
  writeSummary("* Write BitMaP: ");
  // Set last, since the pixel methods and the destructor take it to mean that the file, the row
  // length and the slots are all in place.
  ready_ = true;
  return 0;
}

int bitmapFile::checkNewImage(int width, int height, int bitsPerPixel, int colourCount,
                              const std::uint32_t* palette) const {
  if (colourCount < 0 || colourCount > maxColoursOf(bitsPerPixel)) {
    if (!quiet_) msgOut << "Can't use " << colourCount << " colors in a picture of " << bitsPerPixel
                          << " bits per pixel.\n";
    return -4;
  }
  if (colourCount > 0 && !palette) {
    if (!quiet_) msgOut << "No palette given for " << colourCount << " colors.\n";
    return -4;
  }
  // Header, palette and rows must stay below 2^31 bytes.
  const std::int64_t fixedBytes = headerSize + 4 * colourCount;
  // Dividing the room left by the height avoids a product that could overflow, and height is
  // tested first because it is the divisor. At 24 bits a width of 1000 has rows of 3000 bytes:
  // 715827 rows still fit, while 715828 bring the quotient down to 2999 and are refused.
  if (width < 1 || height < 1 || strideOf(width, bitsPerPixel) > (maxNewFileSize - fixedBytes) / height) {
    if (!quiet_)
      msgOut << "Can't create a " << width << "x" << height << " picture of " << bitsPerPixel
             << " bits per pixel.\n";
    return -4;
  }
  return 0;
}

// Returns 0 or a negative code: -1 for a null path, a used object or a file that cannot be opened,
// -2 for an unreadable header or file length, -3 for the palette, -4 for contents that make no
// usable bitmap, -5 for compression or an unsupported depth, -6 for memory.
int bitmapFile::open(const char* path, bool forUpdate, bool quiet) {
  if (!slotRows_ || !slotBuffers_ || !slotChanged_) return -6;
  if (!path) return -1;
  if (mode_ != 0) return -1;
  mode_ = 1;
  quiet_ = quiet;
  path_ = path;
  header_.reset(new (std::nothrow) unsigned char[headerSize]);
  if (!header_) {
    if (!quiet_) msgOut << "Can't allocate memory for the header.\n";
    return -6;
  }
  file_ = std::fopen(path, forUpdate ? "rb+" : "rb");
  if (!file_) {
    if (!quiet_) msgOut << "Can't open the BMP file '" << path << "'.\n";
    return -1;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
  unsigned char* h = header_.get();
  if (!seekTo(file_, 0) || std::fread(h, 1, headerSize, file_) != headerSize) {
    if (!quiet_) msgOut << "Can't read the header from the BMP file '" << path << "'.\n";
    return -2;
  }
  // Shorter information headers lay out their fields differently.
  if (h[0] != 'B' || h[1] != 'M' || loadLE32(h + 14) < infoHeaderSize) {
    if (!quiet_) msgOut << "The file '" << path << "' does not contain a Windows bitmap.\n";
    return -4;
  }
  dataOffset_ = loadLE32(h + 10);
  // dataOffset_ has to be set by now, because readPalette takes the palette's size from the space
  // before the pixels.
  if (const int code = readPalette(h)) return code;
  if (loadLE32(h + 30) != 0) {
    if (!quiet_) msgOut << "The file '" << path << "' contains a compressed bitmap.\n";
    return -5;
  }
  xPixelsPerMetre = signed32(h + 38);
  yPixelsPerMetre = signed32(h + 42);
  // A negative height (rows stored top-down) counts as empty too.
  width_ = signed32(h + 18);
  height_ = signed32(h + 22);
  // All rows count as present. rowWrittenBits_ is not made here, and without it slotFor reads a
  // row from the file instead of blanking it.
  rowsWritten_ = height_;
  if (width_ <= 0 || height_ <= 0) {
    if (!quiet_) msgOut << "Oh dear, the bitmap in '" << path << "' is empty!\n";
    return -4;
  }
  bitsPerPixel_ = loadLE16(h + 28);
  if (!isSupportedDepth(bitsPerPixel_)) {
    if (!quiet_) msgOut << "The bitmap in '" << path << "' contains " << bitsPerPixel_ << " bits per pixel.\n";
    return -5;
  }
  if (const int code = checkRowsInFile()) return code;
  if (!allocateSlots()) return -6;
  writeSummary("* Read BitMaP: ");
  ready_ = true;
  return 0;
}

int bitmapFile::readPalette(const unsigned char* header) {
  // The palette fills the space between the information header and the
  // pixels.
  const std::int64_t infoSize = loadLE32(header + 14);
  const std::int64_t bytes = dataOffset_ - fileHeaderSize - infoSize;
  const std::int64_t count = bytes / 4;
  unsigned char entries[4 * maxColours];
  // Division truncates toward zero, so an offset 3 bytes too small would still give a count of 0;
  // hence the separate test of bytes. The limit on count keeps the read inside entries. An offset
  // of 62 with a 40-byte information header leaves 8 bytes, so 2 colours.
  bool ok = bytes >= 0 && count <= maxColoursOf(loadLE16(header + 28));
  if (ok && count > 0) {
    ownedPalette_.reset(new (std::nothrow) std::uint32_t[count]);
    ok = ownedPalette_ && seekTo(file_, fileHeaderSize + infoSize) &&
         std::fread(entries, 4, count, file_) == static_cast<std::size_t>(count);
  }
  if (!ok) {
    if (!quiet_) msgOut << "Can't read the palette from '" << path_.c_str() << "'.\n";
    return -3;
  }
  colourCount_ = static_cast<int>(count);
  if (count > 0) {
    // The fourth byte of an entry is reserved, not part of the colour.
    for (int k = 0; k < colourCount_; ++k) ownedPalette_[k] = loadLE32(entries + 4 * k) & 0xFFFFFF;
    palette_ = ownedPalette_.get();
  }
  return 0;
}

int bitmapFile::checkRowsInFile() {
  std::int64_t fileLength = -1;
  if (fseeko(file_, 0, SEEK_END) == 0) fileLength = ftello(file_);
  if (fileLength < 0) {
    if (!quiet_) msgOut << "Can't read the header from the BMP file '" << path_.c_str() << "'.\n";
    return -2;
  }
  const std::int64_t stride = strideOf(width_, bitsPerPixel_);
  // With the stride held to the int range, its product with the height stays below 2^62 and
  // rowLength_ can take it.
  if (stride > INT_MAX) {
    if (!quiet_) msgOut << "The rows of the bitmap in '" << path_.c_str() << "' are too long.\n";
    return -4;
  }
  if (dataOffset_ > fileLength || stride * height_ > fileLength - dataOffset_) {
    if (!quiet_) msgOut << "The file '" << path_.c_str() << "' is too short for its bitmap.\n";
    return -4;
  }
  endOffset_ = fileLength;
  rowLength_ = static_cast<int>(stride);
  return 0;
}

bool bitmapFile::allocateSlots() {
  for (int k = 0; k < slotCount_; ++k) {
    slotBuffers_[k].reset(new (std::nothrow) unsigned char[rowLength_]);
    if (!slotBuffers_[k]) {
      if (!quiet_)
        msgOut << "Can't allocate " << rowLength_ << " bytes to store a row of pixels no. " << k + 1
               << " out of " << slotCount_ << ".\n";
      return false;
    }
    fillBytes(slotBuffers_[k].get(), fillByte_, rowLength_);
  }
  return true;
}

void bitmapFile::writeSummary(const char* prefix) const {
  if (quiet_) return;
  msgOut << prefix << bitsPerPixel_ << "-bit, " << width_ << "x" << height_;
  if (xPixelsPerMetre || yPixelsPerMetre) {
    msgOut << " with " << roundToInt(xPixelsPerMetre * 0.0254);
    if (xPixelsPerMetre != yPixelsPerMetre) msgOut << "x" << roundToInt(yPixelsPerMetre * 0.0254);
    msgOut << " dpi";
  }
  const long long bytes = static_cast<long long>(rowLength_) * height_ + 4 * colourCount_ + headerSize;
  msgOut << " (" << bytes << " bytes).";
  if (colourCount_) msgOut << " " << colourCount_ << " colors.";
  msgOut << "\n";
}

int bitmapFile::writeHeader() {
  if (!header_ || !(mode_ & 2) || !file_) return -1;
  unsigned char* h = header_.get();
  fillBytes(h, 0, headerSize);
  const std::uint32_t imageSize = static_cast<std::uint32_t>(rowLength_) * static_cast<std::uint32_t>(height_);
  h[0] = 'B';
  h[1] = 'M';
  storeLE32(h + 2, imageSize + 4 * colourCount_ + headerSize);
  storeLE32(h + 10, static_cast<std::uint32_t>(dataOffset_));
  storeLE32(h + 14, infoHeaderSize);
  storeLE32(h + 18, width_);
  storeLE32(h + 22, height_);
  storeLE16(h + 26, 1);
  storeLE16(h + 28, static_cast<std::uint16_t>(bitsPerPixel_));
  storeLE32(h + 34, imageSize);
  storeLE32(h + 38, static_cast<std::uint32_t>(xPixelsPerMetre));
  storeLE32(h + 42, static_cast<std::uint32_t>(yPixelsPerMetre));

  unsigned char bytes[headerSize + 4 * maxColours];
  std::copy(h, h + headerSize, bytes);
  for (int k = 0; k < colourCount_; ++k) {
    unsigned char* entry = bytes + headerSize + 4 * k;
    storeLE32(entry, palette_[k] & 0xFFFFFF);  // blue, green, red, then a 0 byte
  }
  const std::size_t n = headerSize + 4 * static_cast<std::size_t>(colourCount_);
  if (!seekTo(file_, 0) || std::fwrite(bytes, 1, n, file_) != n) return -1;
  endOffset_ = std::max<std::int64_t>(endOffset_, n);
  return 0;
}

// Returns the slot that holds stored row r, loading the row if needed, and makes that slot
// current. The other slots are all searched before one is given up, so a row is never held twice;
// two copies could overwrite each other's changes.
int bitmapFile::slotFor(int r) {
  if (slotRows_[currentSlot_] == r) return currentSlot_;
  int freeSlot = slotRows_[currentSlot_] < 0 ? currentSlot_ : -1;
  const auto next = [this](int s) { return s + 1 == slotCount_ ? 0 : s + 1; };
  for (int k = 1, s = next(currentSlot_); k < slotCount_; ++k, s = next(s)) {
    if (slotRows_[s] == r) return currentSlot_ = s;
    if (freeSlot < 0 && slotRows_[s] < 0) freeSlot = s;
  }
  // An empty slot is preferred, else the one after the current slot is reused. With rows 7, 8 and
  // 9 in three slots and slot 0 current, a request for row 5 evicts row 8.
  const int victim = freeSlot >= 0 ? freeSlot : next(currentSlot_);
  if (slotChanged_[victim]) writeRow(victim);
  // The number may change only here: writeRow above needs the old row, and readRow below takes its
  // offset from the new one.
  slotRows_[victim] = r;
  // A row that never reached the file is blank.
  if (!rowWrittenBits_ || (rowWrittenBits_[r >> 3] >> (r & 7) & 1))
    readRow(victim);
  else
    fillBytes(slotBuffers_[victim].get(), fillByte_, rowLength_);
  return currentSlot_ = victim;
}

int bitmapFile::writeRow(int slot) {
  const int r = slotRows_[slot];
  const std::int64_t offset = dataOffset_ + std::int64_t{r} * rowLength_;
  // Cleared even if the write then fails, so the row is not tried again; writeFailed_ keeps the
  // failure.
  slotChanged_[slot] = 0;
  ++writeCount;
  // The file never has a hole: a row beyond its end comes after fill bytes.
  const bool placed = endOffset_ < offset ? writeFill(endOffset_, offset) : seekTo(file_, offset);
  if (!placed || std::fwrite(slotBuffers_[slot].get(), 1, rowLength_, file_) != static_cast<std::size_t>(rowLength_)) {
    writeFailed_ = true;
    return -1;
  }
  if (rowWrittenBits_) rowWrittenBits_[r >> 3] |= static_cast<unsigned char>(1 << (r & 7));
  endOffset_ = std::max(endOffset_, offset + rowLength_);
  rowsWritten_ = std::max(rowsWritten_, r + 1);
  return 0;
}

int bitmapFile::readRow(int slot) {
  unsigned char* buffer = slotBuffers_[slot].get();
  // What a short read leaves unread is blank, not a stale row.
  fillBytes(buffer, fillByte_, rowLength_);
  ++readCount;
  const std::int64_t offset = dataOffset_ + std::int64_t{slotRows_[slot]} * rowLength_;
  // The seek is needed even when the position is already right, because C streams demand a
  // positioning call between a write and a read.
  if (!seekTo(file_, offset) || std::fread(buffer, 1, rowLength_, file_) != static_cast<std::size_t>(rowLength_))
    return -1;
  return 0;
}

bool bitmapFile::writeFill(std::int64_t from, std::int64_t to) {
  if (!seekTo(file_, from)) return false;
  unsigned char block[4096];
  fillBytes(block, fillByte_, sizeof block);
  while (from < to) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(to - from, sizeof block));
    if (std::fwrite(block, 1, n, file_) != n) return false;
    from += static_cast<std::int64_t>(n);
  }
  return true;
}

// A refused call gives -1. Indexed depths give the palette's colour, or the index itself when raw
// is set or the palette has no such entry; at 24 bits raw makes no difference.
int bitmapFile::getPixel(int x, int y, bool raw) {
  if (!ready_ || !(mode_ & 1) || x < 0 || x >= width_ || y < 0 || y >= height_) return -1;
  const unsigned char* row = slotBuffers_[slotFor(storedRow(y))].get();
  const std::size_t ux = static_cast<std::size_t>(x);
  int index;
  switch (bitsPerPixel_) {
    case 24: return row[3 * ux] | row[3 * ux + 1] << 8 | row[3 * ux + 2] << 16;
    case 1: index = row[ux / 8] >> (7 - ux % 8) & 1; break;
    case 4: index = ux % 2 ? row[ux / 2] & 0x0F : row[ux / 2] >> 4; break;
    case 8: index = row[ux]; break;
    default: return -1;
  }
  if (raw || !palette_ || index >= colourCount_) return index;
  return static_cast<int>(palette_[index]);
}

int bitmapFile::putPixel(int x, int y, int value, bool isIndex) {
  if (!ready_ || !(mode_ & 2) || x < 0 || x >= width_ || y < 0 || y >= height_) return -1;
  const int slot = slotFor(storedRow(y));
  slotChanged_[slot] = 1;
  unsigned char* row = slotBuffers_[slot].get();
  const std::size_t ux = static_cast<std::size_t>(x);
  switch (bitsPerPixel_) {
    case 1: {
      const unsigned char bit = static_cast<unsigned char>(0x80 >> ux % 8);
      row[ux / 8] = value ? row[ux / 8] | bit : row[ux / 8] & ~bit;
      return value;
    }
    case 4: {
      // An index beyond the nibble would spill into the neighbouring pixel.
      if (!isIndex || value < 0 || value > 15) return -1;
      unsigned char& pair = row[ux / 2];
      // With value 5, a byte 0xAB becomes 0x5B for an even x and 0xA5 for an odd one.
      pair = static_cast<unsigned char>(ux % 2 ? (pair & 0xF0) | value : (pair & 0x0F) | value << 4);
      break;
    }
    case 8:
      if (!isIndex || value < 0 || value > 255) return -1;
      row[ux] = static_cast<unsigned char>(value);
      break;
    case 24: {
      // Shifting an unsigned copy is well defined for negative values too. 0x112233 is stored as
      // the bytes 33, 22, 11, and the top byte is dropped.
      const auto v = static_cast<std::uint32_t>(value);
      row[3 * ux] = static_cast<unsigned char>(v);
      row[3 * ux + 1] = static_cast<unsigned char>(v >> 8);
      row[3 * ux + 2] = static_cast<unsigned char>(v >> 16);
      return value;
    }
    default: return -1;
  }
  return value < colourCount_ ? static_cast<int>(palette_[value]) : value;
}

int bitmapFile::putDot(int x, int y, int size, int value, bool isIndex) {
  if (size < 2) return putPixel(x, y, value, isIndex);
  // Offsets that leave the image would each be refused; skipping them keeps
  // a huge pen cheap and the coordinates within int.
  const std::int64_t reach = size - 1;
  // Size 2 at (0, 0) runs both offsets from 0 to 1 and, with the corner (1, 1) left out, sets
  // three pixels. When the centre lies farther outside than the pen reaches, the range is empty.
  const std::int64_t iFrom = std::max(-reach, -std::int64_t{x});
  const std::int64_t iTo = std::min(reach, std::int64_t{width_} - 1 - x);
  const std::int64_t jFrom = std::max(-reach, -std::int64_t{y});
  const std::int64_t jTo = std::min(reach, std::int64_t{height_} - 1 - y);
  for (std::int64_t i = iFrom; i <= iTo; ++i)
    for (std::int64_t j = jFrom; j <= jTo; ++j)
      if (!isBrushCorner(i, j, size)) putPixel(static_cast<int>(x + i), static_cast<int>(y + j), value, isIndex);
  return 1;
}

void bitmapFile::drawLine(int x1, int y1, int x2, int y2, int size, int value, bool isIndex) {
  if (x1 == x2 && y1 == y2) {
    putDot(x1, y1, size, value, isIndex);
    return;
  }
  // Steps along the longer coordinate a from a1 to a2; b follows by
  // truncated division, in 128 bits since the product can pass 2^63.
  const bool alongX = absDifference(x1, x2) >= absDifference(y1, y2);
  // Since a is the longer direction, b changes by at most one per step, which leaves no gaps in
  // the line.
  std::int64_t a1 = alongX ? x1 : y1, b1 = alongX ? y1 : x1;
  std::int64_t a2 = alongX ? x2 : y2, b2 = alongX ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  // Dots farther than the pen reaches from the image change nothing.
  const std::int64_t reach = size < 2 ? 0 : std::int64_t{size} - 1;
  const std::int64_t from = std::max(a1, -reach);
  const std::int64_t to = std::min(a2, std::int64_t{alongX ? width_ : height_} - 1 + reach);
  for (std::int64_t a = from; a <= to; ++a) {
    // The distance is taken from a1 and not from the clipped start, so clipping does not shift the
    // line. The divisor is not 0, since equal points returned early and a is the longer direction.
    // From (0, 0) to (3, 2), b runs 0, 0, 1, 2.
    const auto b = static_cast<int>(b1 + static_cast<__int128>(a - a1) * (b2 - b1) / (a2 - a1));
    if (alongX)
      putDot(static_cast<int>(a), b, size, value, isIndex);
    else
      putDot(b, static_cast<int>(a), size, value, isIndex);
  }
}

// The pointer leads into a slot buffer and holds good only until another row is brought into that
// slot, which a later call for a different row may do.
unsigned char* bitmapFile::rowPointer(int y) {
  if (!slotBuffers_) return nullptr;
  if (!ready_ || !(mode_ & 1) || y < 0 || y >= height_) throw "Row not found.";
  return slotBuffers_[slotFor(storedRow(y))].get();
}

// The result covers every failed write so far, not just those of this call, as writeFailed_ is not
// reset.
int bitmapFile::flush() {
  if (ready_ && (mode_ & 2)) {
    for (int s = 0; s < slotCount_; ++s)
      if (slotBuffers_[s] && slotChanged_[s]) writeRow(s);
    if (std::fflush(file_) != 0) writeFailed_ = true;
  }
  return writeFailed_ ? -1 : 0;
}

}  // namespace tessel::homology
