// The buffered text of cube and map files: a reader that takes the
// characters of an input stream straight from the stream's buffer, and a
// writer that gathers text in a buffer of its own and hands it to an
// output stream in large pieces. Both do per call what the stream does per
// character (a sentry, a state check, a locale, a call into the library).
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <ios>
#include <istream>
#include <ostream>
#include <streambuf>

namespace tessel::homology {

// The characters of an input stream with one character of look-ahead, as
// the stream's peek and get give them. The stream's state is kept here
// while reading, as the stream would set it (eofbit at the end of the
// input, failbit for a look after that or at a stream that was not good,
// badbit when its buffer fails), and is handed to the stream by finish.
class streamReader {
 public:
  static constexpr int end = std::istream::traits_type::eof();

  explicit streamReader(std::istream& in) : in_(in), buffer_(in.rdbuf()), state_(in.rdstate()) {
    if (!buffer_) state_ |= std::ios::badbit;
    if (state_ == std::ios::goodbit && in.tie()) in.tie()->flush();
  }
  streamReader(const streamReader&) = delete;
  streamReader& operator=(const streamReader&) = delete;

  // The next character, not taken; end at the end of the input.
  int peek() {
    if (state_ != std::ios::goodbit) return refused();
    int c;
    try {
      c = buffer_->sgetc();
    } catch (...) {
      return lost();
    }
    if (c == end) state_ |= std::ios::eofbit;
    return c;
  }

  // Takes the character the last peek gave.
  void take() {
    try {
      buffer_->sbumpc();
    } catch (...) {
      lost();
    }
  }

  // Drops the rest of the line with its line feed.
  void skipLine() {
    if (state_ != std::ios::goodbit) {
      refused();
      return;
    }
    try {
      for (int c = buffer_->sbumpc(); c != '\n'; c = buffer_->sbumpc()) {
        if (c == end) {
          state_ |= std::ios::eofbit;
          return;
        }
      }
    } catch (...) {
      lost();
    }
  }

  // Runs read, then gives the stream its state, also when read throws. A
  // stream whose exception mask asks for it throws its failure from here.
  template <class F>
  void run(F read) {
    try {
      read();
    } catch (...) {
      finish();
      throw;
    }
    finish();
  }

 private:
  int refused() {
    state_ |= std::ios::failbit;
    return end;
  }
  int lost() {
    state_ |= std::ios::badbit;
    return end;
  }
  void finish() {
    if (state_ != in_.rdstate()) in_.setstate(state_);
  }

  std::istream& in_;
  std::streambuf* buffer_;
  std::ios::iostate state_;
};

// Text gathered in a buffer and handed to an output stream whenever the
// buffer is full and at the end; a write that fails leaves the stream bad,
// as writing it character by character does. Integers are written by
// std::to_chars: plain decimal digits whatever the stream's locale.
class streamWriter {
 public:
  static constexpr std::size_t size = std::size_t{1} << 14;

  explicit streamWriter(std::ostream& out) : out_(out) {}
  streamWriter(const streamWriter&) = delete;
  streamWriter& operator=(const streamWriter&) = delete;

  // A place for n characters (n at most size); done marks the end of what
  // was written there.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(buffer_ + size - next_) < n) flush();
    return next_;
  }
  void done(char* end) { next_ = end; }

  void put(char c) {
    char* p = room(1);
    *p = c;
    next_ = p + 1;
  }
  void put(const char* text) {
    const std::size_t n = std::strlen(text);
    if (n > size) {
      flush();
      out_.write(text, static_cast<std::streamsize>(n));
      return;
    }
    std::memcpy(room(n), text, n);
    next_ += n;
  }
  void put(int n) {
    constexpr std::size_t digits = 11;  // "-2147483648"
    next_ = std::to_chars(room(digits), next_ + digits, n).ptr;
  }

  // The stream itself, with everything gathered before handed to it.
  std::ostream& stream() {
    flush();
    return out_;
  }

  // Runs write, then hands the text to the stream, also the text before a
  // throw from write.
  template <class F>
  void run(F write) {
    try {
      write();
    } catch (...) {
      flush();
      throw;
    }
    flush();
  }

 private:
  void flush() {
    if (next_ != buffer_) out_.write(buffer_, next_ - buffer_);
    next_ = buffer_;
  }

  std::ostream& out_;
  char buffer_[size];
  char* next_ = buffer_;
};

}  // namespace tessel::homology
