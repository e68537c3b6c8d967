/*
 * Stores, compares and edits the kernel's NUL-terminated texts. An edit builds its result in a
 * std::string, or takes another object's text, and hands it to assign_chars, which calls the
 * virtual reserve and copies the characters into the storage reserve has prepared. Because
 * flexstring overrides reserve, the inherited edits follow its inline-or-heap rule without code of
 * their own. reserve releases the old block first, so the characters passed in must live
 * elsewhere. A block that cannot be obtained leads to no_memory, which exits, so callers get no
 * error to check.
 */
#include "graphics/kernel/frstring.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/number_text.h"
#include "graphics/kernel/text_output.h"

namespace rigo::fenra {

namespace {

// Written straight to stderr: the kernel's text output may itself need
// memory.
[[noreturn]] void no_memory() {
  std::fputs("Not enough memory for frstring!\n", stderr);
  std::fflush(stderr);
  std::exit(fatalExitStatus);
}

char* take_block(int len) {
  if (len < 0) no_memory();
  // The cast comes before the + 1, so a length of INT_MAX gains its NUL without overflowing int.
  void* block = std::malloc(static_cast<std::size_t>(len) + 1);
  if (!block) no_memory();
  return static_cast<char*>(block);
}

char* copy_of(const char* s) {
  std::size_t len = std::strlen(s);
  if (len > static_cast<std::size_t>(INT_MAX)) no_memory();
  char* block = take_block(static_cast<int>(len));
  std::memcpy(block, s, len + 1);
  return block;
}

// -1, 0 or 1 as the first differing character of a is below, equal to or
// above that of b, both read as signed 8-bit values.
int signed_compare(const char* a, const char* b) {
  for (std::size_t i = 0;; ++i) {
    // The terminator takes part as 0, so "ab" sorts below "abc" but above "ab" followed by code
    // 128, which reads as -128.
    auto ca = static_cast<signed char>(a[i]);
    auto cb = static_cast<signed char>(b[i]);
    if (ca < cb) return -1;
    if (ca > cb) return 1;
    if (ca == 0) return 0;
  }
}

// The other string of a comparison, or the atom's own fatal comparison.
const frstring* string_of(const atom& other) { return dynamic_cast<const frstring*>(&other); }

// Turns the null of a nothrow new into the same exit as a failed text block.
template <typename T>
T* owned(T* object) {
  if (!object) no_memory();
  return object;
}

}  // namespace

// ---- atom ----

void atom::write_quoted(std::ostream&) const {}

int atom::operator<=(const atom&) const { fatal_error("Do not call functions from class atom"); }
int atom::operator>=(const atom&) const { fatal_error("Do not call functions from class atom"); }
bool atom::operator==(const atom&) const { fatal_error("Do not call functions from class atom"); }

// ---- frstring ----

frstring::frstring() : text_(take_block(0)) { text_[0] = '\0'; }

frstring::frstring(const char* s) : text_(copy_of(s)) {}

frstring::frstring(const frstring& other) : atom(other), text_(copy_of(other.text_)) {}

frstring::frstring(own_storage) : text_(nullptr) {}

frstring::~frstring() { std::free(text_); }

frstring& frstring::operator=(const frstring& other) {
  // Without the self test, reserve would free the very block that assign_chars then copies from.
  if (this != &other) assign_chars(other.text_, std::strlen(other.text_));
  return *this;
}

int frstring::kind() const { return 1; }

// The nothrow form covers the object itself; the copy constructor's text block has its own exit in
// take_block. flexstring and colstring inherit this, so their duplicates are plain too.
frstring* frstring::duplicate() const { return owned(new (std::nothrow) frstring(*this)); }

frstring frstring::describe() const {
  std::string text = std::string("String: ") + text_ + "\n";
  frstring result;
  result.assign_chars(text.data(), text.size());
  return result;
}

void frstring::write_quoted(std::ostream& out) const {
  out << '"';
  for (const char* p = text_; *p; ++p) {
    if (*p == '"') out << '\\';
    out << *p;
  }
  out << '"';
}

int frstring::operator<=(const atom& other) const {
  const frstring* o = string_of(other);
  if (!o) return atom::operator<=(other);
  return signed_compare(text_, o->text_) <= 0;
}

int frstring::operator>=(const atom& other) const {
  const frstring* o = string_of(other);
  if (!o) return atom::operator>=(other);
  return signed_compare(text_, o->text_) >= 0;
}

bool frstring::operator==(const atom& other) const {
  const frstring* o = string_of(other);
  if (!o) return atom::operator==(other);
  return signed_compare(text_, o->text_) == 0;
}

// The cast selects the virtual overload for atoms; without it this function would call itself for
// ever.
bool frstring::operator==(const frstring& other) const { return operator==(static_cast<const atom&>(other)); }

int frstring::operator<(const frstring& other) const { return signed_compare(text_, other.text_) < 0; }

int frstring::operator>(const frstring& other) const { return signed_compare(text_, other.text_) > 0; }

void frstring::reserve(int len) {
  if (len < 0) len = 0;
  std::free(text_);
  // A failing take_block runs std::exit, which destroys static objects. If this string is one of
  // them, its destructor must find null here and not the freed block.
  text_ = nullptr;
  text_ = take_block(len);
  text_[0] = '\0';
  text_[len] = '\0';
}

void frstring::assign_chars(const char* chars, std::size_t count) {
  // Tested while still a size_t, because the cast to int below could turn a huge count into a
  // small or negative length.
  if (count > static_cast<std::size_t>(INT_MAX)) no_memory();
  reserve(static_cast<int>(count));  // the storage rule of the string's own class
  std::memcpy(text_, chars, count);
  text_[count] = '\0';
}

int frstring::length() const { return static_cast<int>(std::strlen(text_)); }

void frstring::delete_char(int pos) {
  int len = length();
  if (pos < 0 || pos >= len) return;
  // The edit works on a copy, since assign_chars frees the current block before it reads its
  // source.
  std::string edited(text_, static_cast<std::size_t>(len));
  edited.erase(static_cast<std::size_t>(pos), 1);
  assign_chars(edited.data(), edited.size());
}

void frstring::insert_char(int pos, char c) {
  if (c == '\0') return;
  int len = length();
  if (pos < 0) pos = 0;
  if (pos > len) pos = len;
  std::string edited(text_, static_cast<std::size_t>(len));
  edited.insert(static_cast<std::size_t>(pos), 1, c);
  assign_chars(edited.data(), edited.size());
}

// Builds the result character by character, with p as the length to reach before the next test.
// For n = 4, "abcdefgh" becomes "abcd", "efg" and "h" on three lines: feeds land at indices 4 and
// 8, and each counts as a character of the line it starts. A text of exactly n characters ends
// with a line feed.
void frstring::wrap(int n) {
  std::string source(text_);
  for (char& c : source) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::string result;
  if (n < 1) {
    result = source;
  } else {
    // Index p - 1 of the growing text is final once it exists: a line
    // feed goes in at index p whenever p is a multiple of n.
    std::size_t next = 0;  // next character of source to take
    for (std::size_t p = 1;; ) {
      while (result.size() < p && next < source.size()) result.push_back(source[next++]);
      // The source is used up before length p was reached, so no further line feed is due.
      if (result.size() < p) break;
      if (p % static_cast<std::size_t>(n) == 0) {
        result.push_back('\n');
        // Steps over the line feed just added. With n = 1 a step of one would test that feed
        // itself and add feeds without end.
        p += 2;
      } else {
        p += 1;
      }
    }
  }
  assign_chars(result.data(), result.size());
}

frstring frstring::substring(int from, int to) const {
  int len = length();
  // With an empty text this makes to equal -1, and the test below then leaves the result empty.
  if (to < 0 || to >= len) to = len - 1;
  if (from < 0) from = 0;
  frstring result;
  // The source may point straight into text_ because result owns a different block. For "hello", 1
  // to 3 copies three characters, "ell".
  if (from < len && from <= to) result.assign_chars(text_ + from, static_cast<std::size_t>(to - from + 1));
  return result;
}

frstring frstring::tail(int from) const { return substring(from < 0 ? 0 : from, -1); }

frstring frstring::head(int n) const {
  if (n < 0) return frstring();
  // n is the last index, not a count: head(2) of "hello" is "hel".
  return substring(0, n);
}

// ---- flexstring ----

flexstring::flexstring() : frstring(own_storage{}) {
  // The base constructor left text_ null, so it must point at the inline array before anything
  // reads the text. The other constructors delegate here first, then assign through this class's
  // reserve.
  inline_text_[0] = '\0';
  text_ = inline_text_;
}

flexstring::flexstring(const char* s) : flexstring() {
  assign_chars(s, std::strlen(s));
}

flexstring::flexstring(const frstring& other) : flexstring() { assign_chars(other.text(), std::strlen(other.text())); }

// Delegates to the copy from a frstring, so the new object gets storage of its own. A memberwise
// copy would share heap_, and both destructors would free it.
flexstring::flexstring(const flexstring& other) : flexstring(static_cast<const frstring&>(other)) {}

flexstring::~flexstring() {
  std::free(heap_);
  // Nothing left for the base to release.
  text_ = nullptr;
}

flexstring& flexstring::operator=(const frstring& other) {
  frstring::operator=(other);
  return *this;
}

// Declared although it only forwards: the implicit assignment would also copy heap_ and leave two
// owners of one block.
flexstring& flexstring::operator=(const flexstring& other) {
  frstring::operator=(other);
  return *this;
}

flexstring& flexstring::operator=(double x) {
  std::string text = number_text(x);
  // At the default six digits the longest text has 13 characters, as in "-1.23457e-100", so a
  // number ends up inline and any earlier heap block is released.
  assign_chars(text.data(), text.size());
  return *this;
}

void flexstring::reserve(int len) {
  if (len < 0) len = 0;
  std::free(heap_);
  heap_ = nullptr;
  // The NUL counts: 19 characters need 20 bytes and stay inline, 20 characters need 21 and go to
  // the heap.
  if (len + 1 > inlineSize) {
    heap_ = take_block(len);
    text_ = heap_;
  } else {
    text_ = inline_text_;
  }
  text_[0] = '\0';
  text_[len] = '\0';
}

// ---- const_string ----

int const_string::kind() const { return 9; }

const_string* const_string::duplicate() const { return owned(new (std::nothrow) const_string(*this)); }

// ---- colstring ----

colstring::colstring(int background, int foreground, const char* s)
    : frstring(s), foreground(foreground), background(background) {}

colstring::colstring(int background, int foreground, const frstring& s)
    : frstring(s), foreground(foreground), background(background) {}

colstring::colstring(const colstring& other)
    : frstring(other), foreground(other.foreground), background(other.background) {}

colstring colstring::operator=(const colstring& other) {
  // Only the text goes through the base assignment, which skips a string assigned to itself; the
  // colours are copied separately.
  frstring::operator=(other);
  background = other.background;
  foreground = other.foreground;
  return *this;
}

}  // namespace rigo::fenra
