/*
 * Reads text one character ahead: current_ holds the character that stream_ will deliver next, and
 * take() moves both on together. The number, word and keyword readers first pass over white space
 * and comments through skipBlanksAndComments. Line feeds are counted where they are skipped, not
 * in take(), so that line_ fits the position named in messages. Public reading calls return at
 * once without a stream, and close() deletes only a stream that open() created. Separately,
 * fileNameWithExt builds names in one static buffer shared by its callers.
 */
#include "cubes/textreader.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "cubes/channels.h"

namespace tessel::homology {

namespace {
constexpr std::size_t nameBufferSize = 2048;
char nameBuffer[nameBufferSize];

bool isDigit(int c) { return c >= '0' && c <= '9'; }
int foldCase(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

const char* skipWhite(const char* t) {
  while (*t && isWhiteSpaceChar(static_cast<unsigned char>(*t))) ++t;
  return t;
}
}  // namespace

const char* fileNameWithExt(const char* name, const char* ext) {
  nameBuffer[0] = '\0';
  if (!name) return nameBuffer;
  const std::size_t n = std::strlen(name);
  const std::size_t e = ext ? std::strlen(ext) : 0;
  // The 2 leaves room for an added dot and the terminating zero, so n + e may be at most 2046.
  if (n + e + 2 > nameBufferSize) return nameBuffer;
  std::memcpy(nameBuffer, name, n + 1);
  if (!e) return nameBuffer;

  // The old extension starts at the last dot after the last separator; a
  // dot that begins the name starts no extension.
  std::size_t pos = n;
  // Index 0 is not examined, so ".rc" with "txt" becomes ".rc.txt". In "a.b/c" the slash ends the
  // search before the dot is reached, giving "a.b/c.txt".
  for (std::size_t i = n; i-- > 1;) {
    const char c = name[i];
    if (c == '.') {
      pos = i;
      break;
    }
    if (c == '/' || c == ':' || c == '\\') break;
  }
  char* p = nameBuffer + pos;
  if (ext[0] != '.') *p++ = '.';
  std::memcpy(p, ext, e + 1);
  return nameBuffer;
}

bool isWhiteSpaceChar(int c) { return c == 9 || c == 10 || c == 13 || c == 32; }

textReader::textReader(std::istream& in) : current_(in.peek()), stream_(&in) {}

textReader::~textReader() { close(); }

std::int32_t textReader::open(const char* fileName) {
  if (stream_) return 1;
  if (!fileName) return -1;
  // A folder opens as a stream that reads nothing; it is no file to read.
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) return -1;
  auto* file = new std::ifstream(fileName);
  if (!*file) {
    delete file;
    return -1;
  }
  ownFile_ = file;
  stream_ = file;
  line_ = 1;
  current_ = stream_->peek();
  return 0;
}

void textReader::close() {
  if (ownFile_) {
    ownFile_->close();
    delete ownFile_;
    ownFile_ = nullptr;
  }
  stream_ = nullptr;
}

std::int32_t textReader::lineNumber() const { return stream_ ? line_ : 0; }

std::int32_t textReader::sourceKind() const {
  if (!stream_) return 0;
  return ownFile_ ? 1 : 13;
}

void textReader::take() {
  stream_->get();
  current_ = stream_->peek();
}

void textReader::skipLine() {
  if (!stream_) return;
  while (current_ != -1) {
    const int c = current_;
    take();
    if (c == '\n') {
      ++line_;
      return;
    }
  }
}

void textReader::skipBlanksAndComments() {
  if (!stream_) return;
  for (;;) {
    if (current_ == ';') {
      skipLine();
    } else if (current_ != -1 && isWhiteSpaceChar(current_)) {
      if (current_ == '\n') ++line_;
      take();
    } else {
      return;
    }
  }
}

int textReader::peekNext() {
  if (!stream_) return -1;
  skipBlanksAndComments();
  return current_;
}

int textReader::readNext() {
  const int c = peekNext();
  if (c != -1) take();
  return c;
}

int textReader::readInt(int defaultValue, bool skipSeparators) {
  if (!stream_) return 0;
  if (skipSeparators)
    while (peekNext() == ':' || peekNext() == '=' || peekNext() == ',') take();
  bool negative = false;
  if (peekNext() == '+') take();
  if (peekNext() == '-') {
    take();
    negative = true;
  }
  // Signs and separators already taken are not put back when the default is returned.
  if (!isDigit(peekNext())) return defaultValue;

  // Wider than int and held at 2^31, so that no number overflows.
  constexpr std::int64_t limit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  // Tests current_ rather than peekNext(), so a blank ends the number: "12 34" gives 12 and leaves
  // " 34".
  while (isDigit(current_)) {
    magnitude = magnitude * 10 + (current_ - '0');
    if (magnitude > limit) magnitude = limit;
    take();
  }
  // "-2147483648" is held exactly as 2^31 and negated before narrowing, while "2147483648" becomes
  // 2147483647.
  if (negative) return static_cast<int>(-magnitude);
  return static_cast<int>(magnitude < limit ? magnitude : limit - 1);
}

int textReader::readWord(char* buffer, int size) {
  if (!stream_) return 0;
  skipBlanksAndComments();
  int n = 0;
  // Comments are skipped only before the word, so a ";" inside it is kept. With size 4, "abcdef"
  // stores "abc", returns 4 and leaves "def" for the next call.
  while (current_ != -1 && !isWhiteSpaceChar(current_) && n < size - 1) {
    if (buffer) buffer[n] = static_cast<char>(current_);
    ++n;
    take();
  }
  if (buffer && size > 0) buffer[n] = '\0';
  return n + 1;
}

int textReader::expectText(const char* text) {
  if (!stream_) return 0;
  const char* t = skipWhite(text);
  while (*t) {
    // A character that does not match has been taken as well, so the caller cannot try another
    // text from the same place.
    const int c = foldCase(readNext());
    if (c != foldCase(static_cast<unsigned char>(*t))) {
      msgOut << "Error (line " << line_ << "): " << '"' << text << '"' << " expected." << '\n';
      msgOut << "Letter '";
      if (c != -1) msgOut << static_cast<char>(c);  // nothing at the end of input
      msgOut << "' found instead." << '\n';
      return -1;
    }
    t = skipWhite(t + 1);
  }
  return 0;
}

}  // namespace tessel::homology
