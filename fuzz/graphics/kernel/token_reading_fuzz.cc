// Token, line and item reading from arbitrary bytes: every reader on a
// stream of the bytes, the text readers on the bytes up to the first NUL,
// and the agreement of the three ways of finding a text's first item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "graphics/kernel/token_reading.h"

namespace rf = rigo::fenra;

namespace {

bool is(const rf::frstring& s, const char* text) { return std::strcmp(s.text(), text) == 0; }

void check(bool condition) {
  if (!condition) std::abort();
}

// Each reader ends: a call takes at least one character or meets the end.
template <typename Reader>
void read_all(const std::string& bytes, Reader reader) {
  std::istringstream in(bytes);
  rf::frstring s;
  for (std::size_t calls = 0; calls <= bytes.size() + 1; ++calls) {
    reader(in, s);
    if (in.eof()) return;
  }
  std::abort();
}

void lines_until_end(std::istream& in, rf::frstring& s) {
  rf::read_until_eol(in, s);
  in.get();  // the terminator
}

void text_readers(const rf::frstring& text) {
  const rf::frstring first = rf::first_item(text);
  const rf::frstring after = rf::after_first_item(text);
  rf::frstring s = text;
  const rf::frstring taken = rf::take_first_item(s);
  if (is(first, rf::endSign) || is(first, rf::unclosedBlockSign)) {
    check(is(taken, rf::endSign));
    check(s == text);
  } else {
    check(taken == first);
    const std::string whole = text.text(), rest = s.text();
    check(rest.size() + taken.length() <= whole.size());
    check(whole.compare(whole.size() - rest.size(), rest.size(), rest) == 0);
    std::size_t skip = rest.find_first_not_of(" \r\n");
    check((skip == std::string::npos ? std::string() : rest.substr(skip)) == after.text());
  }
  // take_first_item until nothing is left: every call shortens the text.
  for (rf::frstring left = text; !is(rf::take_first_item(left), rf::endSign);) {
  }
  (void)rf::spaced_tokens(text);
  check(std::strchr(rf::remove_questions(text).text(), '?') == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  read_all(bytes, rf::read_token);
  read_all(bytes, rf::read_item);
  read_all(bytes, rf::read_line);
  read_all(bytes, lines_until_end);
  read_all(bytes, [](std::istream& in, rf::frstring& s) { rf::read_chars(in, s, 7); });
  {
    std::istringstream in(bytes);
    rf::frstring target;
    rf::read_token(in, target);
    rf::skip_to(in, target);
  }
  text_readers(rf::frstring(bytes.c_str()));
  return 0;
}
