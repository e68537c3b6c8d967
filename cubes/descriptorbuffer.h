// An output stream buffer that hands everything written to it straight to
// a file descriptor, so that its owner can sync and close the file and see
// whether that worked. A write that fails leaves the stream bad.
#pragma once

#include <ios>
#include <streambuf>

namespace tessel::homology {

class descriptorBuffer : public std::streambuf {
 public:
  // Writes go to fd from now on; the descriptor stays the caller's.
  void attach(int fd) { fd_ = fd; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;

 private:
  bool writeAll(const char* text, std::streamsize n);

  int fd_ = -1;
};

}  // namespace tessel::homology
