// Any bytes as a BMP file: open it, read every pixel and its row, and copy
// the pixels into a new image of the same depth whose pixels must read back
// the same. Byte 6 (reserved in the format, ignored by open) picks the
// number of cached rows, the row order and top-down addressing.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "homology/bmpfile.h"

namespace {

using tessel::homology::bitmapFile;

// An in-memory file, reused for every input, and its name.
struct memoryFile {
  explicit memoryFile(const char* name) : fd(memfd_create(name, 0)), path("/proc/self/fd/" + std::to_string(fd)) {
    if (fd < 0) std::abort();
  }
  int fd;
  std::string path;
};

// Row y of the visit k: in order, or from both ends inwards.
int rowOf(int k, int height, bool alternate) {
  if (!alternate) return k;
  return k % 2 ? height - 1 - k / 2 : k / 2;
}

volatile unsigned sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static memoryFile input("bmp-input"), copy("bmp-copy");
  if (ftruncate(input.fd, 0) != 0 || pwrite(input.fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  const int choice = size > 6 ? data[6] : 0;
  const int slots = 1 + (choice & 3);
  const bool alternate = choice & 4;

  bitmapFile f(slots);
  f.topDown = choice & 8;
  if (f.open(input.path.c_str(), false, true) != 0) {
    if (f.getPixel(0, 0, false) != -1) std::abort();
    return 0;
  }
  // Pixels of an opened file are never -1: -1 marks the edges.
  int width = 0, height = 0;
  while (f.getPixel(width, 0, true) != -1) ++width;
  while (f.getPixel(0, height, true) != -1) ++height;
  if (width == 0 || height == 0) std::abort();
  std::vector<int> raw(static_cast<std::size_t>(width) * height);
  for (int k = 0; k < height; ++k) {
    const int y = rowOf(k, height, alternate);
    const unsigned char* row = f.rowPointer(y);
    unsigned sum = 0;
    for (int b = 0; b < f.rowLength(); ++b) sum += row[b];  // the whole row is there
    sink = sum;
    for (int x = 0; x < width; ++x) {
      raw[static_cast<std::size_t>(y) * width + x] = f.getPixel(x, y, true);
      if (f.getPixel(x, y, false) < 0) std::abort();
    }
    if (f.getPixel(width, y, true) != -1) std::abort();
  }

  // The copy, only for images small enough to keep the run quick.
  if (raw.size() > 1 << 16) return 0;
  bitmapFile out(slots);
  out.topDown = f.topDown;
  if (out.create(copy.path.c_str(), width, height, f.bitsPerPixel(), 0, nullptr, true) != 0) std::abort();
  for (int k = 0; k < height; ++k) {
    const int y = rowOf(height - 1 - k, height, alternate);
    for (int x = 0; x < width; ++x)
      if (out.putPixel(x, y, raw[static_cast<std::size_t>(y) * width + x], true) == -1) std::abort();
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (out.getPixel(x, y, true) != raw[static_cast<std::size_t>(y) * width + x]) std::abort();
  out.putDot(width / 2, height / 2, 1 + (choice >> 4), raw[0], true);
  out.drawLine(0, height - 1, width - 1, 0, 1 + (choice >> 6), raw[0], true);
  if (out.flush() != 0) std::abort();
  return 0;
}
