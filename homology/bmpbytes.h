// Byte-level helpers of the BMP file class: little-endian header fields,
// rounding of resolutions for people, and the shape of the square pen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessel::homology {

inline void storeLE32(unsigned char* bytes, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(value >> (8 * k));
}

inline void storeLE16(unsigned char* bytes, std::uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value);
  bytes[1] = static_cast<unsigned char>(value >> 8);
}

inline std::uint32_t loadLE32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// Two bytes, least significant first, as a signed 16-bit number.
inline std::int16_t loadLE16(const unsigned char* bytes) {
  return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

inline void fillBytes(unsigned char* bytes, unsigned char value, std::size_t count) {
  std::memset(bytes, value, count);
}

// The nearest integer, halves away from zero; x must lie well inside the
// range of int.
inline int roundToInt(double x) {
  return x >= 0 ? static_cast<int>(x + 0.5) : -static_cast<int>(0.5 - x);
}

// |a - b| without overflow for any two ints.
inline std::int64_t absDifference(std::int64_t a, std::int64_t b) { return a < b ? b - a : a - b; }

// Whether offset (i, j) is one of the four corners that the square pen of
// the given size leaves out.
inline bool isBrushCorner(std::int64_t i, std::int64_t j, std::int64_t size) {
  return absDifference(i, 0) == size - 1 && absDifference(j, 0) == size - 1;
}

}  // namespace tessel::homology
