// Pixels both ways through an independent reader and writer, Debian's PIL
// (python3-pil under /usr/bin/python3): files written here must show PIL the
// pixels put, and files PIL writes must show here the pixels it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "homology/bmpfile.h"
#include "tests/homology/bmp_files.h"

namespace {

using tessel::homology::bitmapFile;
namespace fs = std::filesystem;

// Sends random images at 1, 4, 8 and 24 bits through bitmapFile and a Python script, in both
// directions. One test draws them with putPixel, has the script dump each file as text and
// compares the numbers; the other writes such text, has the script turn it into BMP files and
// reads those with getPixel. Both gather the file names in pairs, input before output, and pass
// the whole list to runPil once, so the output for image i is files[2 * i + 1].
const char* const python = "/usr/bin/python3";

// Found beside this source through __FILE__, so a relative compile path needs the tests to run
// from the same directory.
std::string script() { return (fs::path(__FILE__).parent_path() / "bmp_pil.py").string(); }

struct image {
  int depth, width, height;
  std::vector<std::uint32_t> palette;  // empty at 24 bits
  std::vector<int> pixels;             // top row first: indices, or 0xRRGGBB at 24 bits
  // Below 24 bits the pixel is an index, so the palette must have an entry for it; randomImage
  // makes 1 << depth of them, 16 entries for the values 0 to 15 at 4 bits.
  int colour(std::size_t k) const { return depth == 24 ? pixels[k] : static_cast<int>(palette[pixels[k]]); }
};

image randomImage(int depth, int width, int height, std::mt19937& rng) {
  image im{depth, width, height, {}, {}};
  std::uniform_int_distribution<int> rgb(0, 0xFFFFFF);
  if (depth != 24)
    for (int k = 0; k < (1 << depth); ++k) im.palette.push_back(static_cast<std::uint32_t>(rgb(rng)));
  std::uniform_int_distribution<int> value(0, depth == 24 ? 0xFFFFFF : (1 << depth) - 1);
  for (int k = 0; k < width * height; ++k) im.pixels.push_back(value(rng));
  return im;
}

// One random image per depth and size, with widths that leave every kind
// of row padding at some depth.
std::vector<image> randomImages(std::mt19937& rng) {
  // Width 67 takes 34 bytes at 4 bits, 67 at 8 and 201 at 24, which leaves 2, 1 and 3 bytes of
  // padding; width 32 leaves none.
  const int sizes[][2] = {{1, 1}, {13, 6}, {32, 3}, {67, 5}};
  std::vector<image> images;
  for (int depth : {1, 4, 8, 24})
    for (const auto& size : sizes) images.push_back(randomImage(depth, size[0], size[1], rng));
  return images;
}

class BmpPil : public bmptest::BmpFolder {
 protected:
  void SetUp() override {
    BmpFolder::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so a missing interpreter fails
    // the test instead of skipping it.
    ASSERT_TRUE(fs::exists(python)) << python << " is missing (Debian's python3; scripts/install-deps)";
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null"), 0)
        << "PIL is missing from " << python << " (Debian's python3-pil; scripts/install-deps)";
  }

  // Runs the script on pairs of file names.
  void runPil(const std::string& command, const std::vector<std::string>& files) {
    // The names stand in single quotes for the shell, so they must not contain one themselves.
    std::string line = std::string(python) + " '" + script() + "' " + command;
    for (const std::string& f : files) line += " '" + f + "'";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
  }

  // The pixel indices 0 .. n - 1 in a shuffled order, so that rows come and
  // go through the cache.
  std::vector<int> shuffled(int n) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    return order;
  }

  // The seed is fixed and each test gets its own fixture, so both tests start from the same
  // images.
  std::mt19937 rng{20250119};
};

TEST_F(BmpPil, FilesWrittenHereShowPilTheirPixels) {
  std::vector<image> images = randomImages(rng);
  std::vector<std::string> files;
  for (image& im : images) {
    const bool blackAndWhite = im.depth == 1 && im.width == 1;  // the built-in palette
    if (blackAndWhite) im.palette = {0x000000, 0xFFFFFF};
    const std::string name = path("ours" + std::to_string(files.size()));
    // With two slots the taller images keep evicting rows. The object dies at the end of each
    // turn, which completes its file before the script reads it.
    bitmapFile f(2);
    ASSERT_EQ(f.create(name.c_str(), im.width, im.height, im.depth,
                       blackAndWhite ? 0 : static_cast<int>(im.palette.size()),
                       blackAndWhite ? nullptr : im.palette.data(), true),
              0);
    // k counts from the top left along the rows: at width 13, k = 30 is column 4 of row 2.
    for (int k : shuffled(im.width * im.height))
      ASSERT_NE(f.putPixel(k % im.width, k / im.width, im.pixels[k], true), -1);
    files.push_back(name);
    files.push_back(name + ".txt");
  }
  runPil("read", files);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const image& im = images[i];
    SCOPED_TRACE(::testing::Message() << im.depth << " bits, " << im.width << "x" << im.height);
    std::istringstream in(programrun::readFile(files[2 * i + 1]));
    int w = 0, h = 0;
    in >> w >> h;
    ASSERT_EQ(w, im.width);
    ASSERT_EQ(h, im.height);
    for (std::size_t k = 0; k < im.pixels.size(); ++k) {
      // If the text runs out early, this stays -1, which is no colour.
      int seen = -1;
      in >> seen;
      ASSERT_EQ(seen, im.colour(k)) << "pixel " << k;
    }
  }
}

TEST_F(BmpPil, FilesPilWritesShowHereTheirPixels) {
  std::vector<image> images = randomImages(rng);
  std::vector<std::string> files;
  for (image& im : images) {
    if (im.depth == 1) im.palette = {0x000000, 0xFFFFFF};  // what PIL writes for 1-bit images
    const std::string name = path("pil" + std::to_string(files.size()));
    // Closed at the end of each turn, so the text is on disk before the script starts.
    std::ofstream picture(name + ".txt");
    picture << im.depth << " " << im.width << " " << im.height << "\n" << im.palette.size();
    for (std::uint32_t c : im.palette) picture << " " << c;
    picture << "\n";
    for (int p : im.pixels) picture << p << " ";
    picture << "\n";
    files.push_back(name + ".txt");
    files.push_back(name);
  }
  runPil("write", files);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const image& im = images[i];
    SCOPED_TRACE(::testing::Message() << im.depth << " bits, " << im.width << "x" << im.height);
    bitmapFile f;
    ASSERT_EQ(f.open(files[2 * i + 1].c_str(), false, true), 0);
    ASSERT_EQ(f.bitsPerPixel(), im.depth);
    for (int k : shuffled(im.width * im.height)) {
      ASSERT_EQ(f.getPixel(k % im.width, k / im.width, false), im.colour(k)) << "pixel " << k;
      if (im.depth != 24) {
        ASSERT_EQ(f.getPixel(k % im.width, k / im.width, true), im.pixels[k]) << "pixel " << k;
      }
    }
    // The first column past the right edge.
    EXPECT_EQ(f.getPixel(im.width, 0, false), -1);
  }
}

}  // namespace
