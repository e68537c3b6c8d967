/*
 * Collects text in a fixed block and passes it to the descriptor when the block fills or the
 * stream is flushed.
 */
#include "cubes/descriptorbuffer.h"

#include <unistd.h>

#include <cerrno>

namespace tessel::homology {

descriptorBuffer::descriptorBuffer() { setp(block_, block_ + sizeof block_); }

descriptorBuffer::int_type descriptorBuffer::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  // An eof argument brings no character to store; not_eof turns it into a success value.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int descriptorBuffer::sync() {
  const std::streamsize n = pptr() - pbase();
  if (!writeAll(fd_, pbase(), static_cast<std::size_t>(n))) return -1;
  setp(block_, block_ + sizeof block_);
  return 0;
}

bool writeAll(int fd, const char* text, std::size_t n) {
  if (fd < 0) return false;
  while (n > 0) {
    const ssize_t written = ::write(fd, text, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a partial write the loop goes on where it stopped: 4 of 10 bytes taken leaves 6.
    text += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace tessel::homology
