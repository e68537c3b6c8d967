// A character reader for hand-written text files: skips white space and
// ";" comments, counts lines for messages, and reads numbers, words and
// expected keywords.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>

namespace tessel::homology {

// The name with its extension replaced by ext (or ext appended if it has
// none), in one process-wide buffer of 2048 characters that every call
// overwrites; the empty text if the result would not fit.
const char* fileNameWithExt(const char* name, const char* ext);

// Tab, line feed, carriage return and space.
bool isWhiteSpaceChar(int c);

class textReader {
 public:
  textReader() = default;
  // Reads a stream that stays the caller's.
  explicit textReader(std::istream& in);
  ~textReader();
  textReader(const textReader&) = delete;
  textReader& operator=(const textReader&) = delete;

  // Opens a file of its own: 0 on success, -1 if it cannot be opened or is
  // a folder, 1 if the reader already has a stream.
  std::int32_t open(const char* fileName);
  void close();

  // The current line, or 0 without a stream.
  std::int32_t lineNumber() const;
  // 1 with its own file, 13 with a stream from outside, 0 without a stream.
  std::int32_t sourceKind() const;

  void skipLine();
  void skipBlanksAndComments();
  // The next significant character, not taken; -1 at the end.
  int peekNext();
  // The next significant character, taken; -1 at the end.
  int readNext();
  // An optional "+", an optional "-" and decimal digits, clamped to the int
  // range; the default if no digit comes. With skipSeparators, ":", "="
  // and "," before the number are passed over.
  int readInt(int defaultValue = 0, bool skipSeparators = false);
  // Up to size - 1 characters before white space or the end, stored with
  // a terminating zero if buffer is given; the count stored plus one.
  int readWord(char* buffer, int size);
  // Matches the text case-insensitively, its blanks matching any white
  // space and comments; 0 on success, else a message on msgOut and -1.
  int expectText(const char* text);

 private:
  void take();

  std::int32_t current_ = -1;  // the stream's next character, or -1
  std::int32_t line_ = 1;
  std::ifstream* ownFile_ = nullptr;
  std::istream* stream_ = nullptr;
};

}  // namespace tessel::homology
