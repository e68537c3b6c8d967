// The graphics kernel's strings: heap-held, NUL-terminated 8-bit texts with
// value semantics, a variant that keeps short texts inside the object, a
// constant kind and a coloured kind, all printable items of the kernel
// through the abstract atom.
#pragma once

#include <cstddef>
#include <iosfwd>

namespace rigo::fenra {

class frstring;

// Any printable item of the kernel. Its comparisons end the program: a
// class that can be compared replaces all three.
class atom {
 public:
  virtual int kind() const = 0;
  virtual ~atom() = default;
  // A new object owned by the caller.
  virtual atom* duplicate() const = 0;
  virtual frstring describe() const = 0;
  virtual void write_quoted(std::ostream& out) const;
  virtual int operator<=(const atom& other) const;
  virtual int operator>=(const atom& other) const;
  virtual bool operator==(const atom& other) const;

 protected:
  atom() = default;
  atom(const atom&) = default;
  atom& operator=(const atom&) = default;
};

// A text in a heap block of exactly length + 1 bytes; every edit takes a
// new block. A block that cannot be obtained ends the process with "Not
// enough memory for frstring!" on stderr and fatalExitStatus. Positions and
// lengths are ints: a text longer than the int range cannot be obtained.
class frstring : public atom {
 public:
  frstring();
  explicit frstring(const char* s);
  frstring(const frstring& other);
  ~frstring() override;
  // Through the target's own storage rule (reserve); assigning a string
  // to itself changes nothing.
  frstring& operator=(const frstring& other);

  int kind() const override;  // 1
  // A plain frstring with a copy of the text.
  frstring* duplicate() const override;
  // "String: ", the text, a line feed.
  frstring describe() const override;
  // The text in double quotes, a double quote inside preceded by a
  // backslash; every other character unchanged.
  void write_quoted(std::ostream& out) const override;

  // Lexicographic comparisons of the texts as signed 8-bit characters
  // (codes 128-255 sort before 0-127), each 1 or 0; == gives a bool, as
  // the language's rewritten comparisons need. Against an atom that is no
  // string they end the program as the atom's own do.
  int operator<=(const atom& other) const override;
  int operator>=(const atom& other) const override;
  bool operator==(const atom& other) const override;
  // Through the slot above; two strings compare without the language's
  // reversed candidates competing.
  bool operator==(const frstring& other) const;
  int operator<(const frstring& other) const;
  int operator>(const frstring& other) const;

  // Leaves an empty text in storage with room for len characters and the
  // NUL (a negative len counts as 0); the caller may then write up to len
  // characters and the terminator through data().
  virtual void reserve(int len);
  // Replaces the text by count characters from chars (which must not lie
  // in this string's own block), through reserve; more than the int range
  // takes the failure path of a block that cannot be obtained.
  void assign_chars(const char* chars, std::size_t count);

  // Removes the character at pos; nothing happens unless 0 <= pos < length.
  void delete_char(int pos);
  // Inserts c before pos (pos = length appends); pos is clamped into
  // [0, length]. A NUL would end the text there and is not inserted.
  void insert_char(int pos, char c);
  // Line breaks become spaces, then a line feed follows every n-th
  // character of the result (first line n characters, later ones n - 1).
  // A width below 1 only replaces the line breaks.
  void wrap(int n);

  // Characters from..to, both included; to < 0 or beyond the text means
  // to the end, from < 0 counts as 0; the empty text when from is not
  // below the length or beyond to.
  frstring substring(int from, int to) const;
  // From index from to the end; from < 0 counts as 0, the empty text
  // when from is not below the length.
  frstring tail(int from) const;
  // The first n + 1 characters; the empty text for n < 0, the whole text
  // for n >= length.
  frstring head(int n) const;

  const char* text() const { return text_; }
  // Writable storage, valid for what the last reserve made room for.
  char* data() { return text_; }
  int length() const;

 protected:
  // For derived classes that set text_ to storage of their own.
  struct own_storage {};
  explicit frstring(own_storage);

  char* text_;
};

// Keeps texts of at most 19 characters inside the object; longer ones in a
// heap block of exactly length + 1 bytes.
class flexstring : public frstring {
 public:
  static constexpr int inlineSize = 20;

  flexstring();
  explicit flexstring(const char* s);
  explicit flexstring(const frstring& other);
  flexstring(const flexstring& other);
  ~flexstring() override;
  flexstring& operator=(const frstring& other);
  flexstring& operator=(const flexstring& other);
  // The number in the kernel's default format.
  flexstring& operator=(double x);

  void reserve(int len) override;

  // The heap block, or null while the text is inline.
  const char* heap_block() const { return heap_; }

 private:
  char* heap_ = nullptr;
  char inline_text_[inlineSize];
};

// A string of kind 9 that duplicates into its own kind.
class const_string : public frstring {
 public:
  const_string() = default;
  explicit const_string(const char* s) : frstring(s) {}
  explicit const_string(const frstring& other) : frstring(other) {}

  int kind() const override;  // 9
  const_string* duplicate() const override;
};

// A text printed in a foreground colour on a background colour (palette
// indices). It duplicates into a plain frstring without the colours.
class colstring : public frstring {
 public:
  colstring() = default;
  // Note the order: background first, then foreground.
  colstring(int background, int foreground, const char* s);
  colstring(int background, int foreground, const frstring& s);
  colstring(const colstring& other);
  // Copies the text and both colours; returns a copy of the result.
  colstring operator=(const colstring& other);

  int foreground = 1;  // black
  int background = 0;  // white
};

}  // namespace rigo::fenra
