// An output stream buffer that hands what is written to it to a file
// descriptor in blocks, so that its owner can sync and close the file and
// see whether that worked. A write that fails leaves the stream bad.
#pragma once

#include <cstddef>
#include <ios>
#include <streambuf>

namespace tessel::homology {

// Writes all n bytes to the descriptor, a part at a time where the system
// takes less, again after an interruption. False when a write fails.
bool writeAll(int fd, const char* text, std::size_t n);

class descriptorBuffer : public std::streambuf {
 public:
  descriptorBuffer();
  // Writes go to fd from now on; the descriptor stays the caller's.
  void attach(int fd) { fd_ = fd; }

 protected:
  int_type overflow(int_type c) override;
  // Hands the block held so far to the descriptor; -1 when that fails.
  int sync() override;

 private:
  int fd_ = -1;
  // One system call per block, not per piece of text.
  char block_[1 << 16];
};

}  // namespace tessel::homology
