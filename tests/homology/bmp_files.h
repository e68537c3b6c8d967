// What the BMP tests share: byte strings written as hex, files in a fresh
// folder per test, and the message channel's text while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program_folder.h"
#include "tests/cubes/channel_capture.h"

namespace bmptest {

// "42 4d 0a" -> the bytes 0x42 0x4d 0x0a; blanks are ignored.
inline std::string hexBytes(const std::string& hex) {
  std::string bytes, digits;
  for (char c : hex) {
    if (c == ' ' || c == '\n') continue;
    digits += c;
    if (digits.size() == 2) {
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return bytes;
}

inline std::string toHex(const std::string& bytes) {
  std::string hex;
  char two[4];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x ", c);
    hex += two;
  }
  return hex;
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Bytes stored least significant first at offset k of a byte string.
inline void put32(std::string& bytes, std::size_t k, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[k + i] = static_cast<char>(v >> (8 * i));
}
inline void put16(std::string& bytes, std::size_t k, std::uint16_t v) {
  bytes[k] = static_cast<char>(v);
  bytes[k + 1] = static_cast<char>(v >> 8);
}

// A fresh folder and the text msgOut shows, for each test.
class BmpFolder : public programrun::FolderTest {
 protected:
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string file(const std::string& name) const { return programrun::readFile(dir / name); }
  // The messages so far; forgets them.
  std::string messages() {
    const std::string text = capture.text.str();
    capture.text.str("");
    return text;
  }

  tessel::homology::capturedChannel capture{tessel::homology::msgOut};
};

}  // namespace bmptest
