#include "graphics/kernel/token_reading.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

namespace rigo::fenra {

namespace {

// Characters of code 22 and 0 end the input like its real end.
constexpr int endCode = 22;

bool is_blank(int c) { return c == ' ' || c == '\r' || c == '\n'; }

bool is_word_char(int c) {
  return c != std::char_traits<char>::eof() && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
}

void skip_blanks(std::istream& in) {
  while (is_blank(in.peek())) in.get();
}

void store(frstring& s, const std::string& chars) { s.assign_chars(chars.data(), chars.size()); }

void store(frstring& s, const char* chars) { s.assign_chars(chars, std::strlen(chars)); }

bool is_text(const frstring& s, const char* text) { return std::strcmp(s.text(), text) == 0; }

// The readers gather what they take: the stream is left exactly where
// stepping back and reading the counted characters again would leave it,
// with its state cleared as the look-ahead may have met the end.
void finish(std::istream& in, frstring& s, const std::string& chars) {
  in.clear();
  store(s, chars);
}

// The rest of the current line: up to and including its line feed, or
// up to its carriage return or line feed, which stays in the stream.
void rest_of_line(std::istream& in, frstring& s, bool with_line_feed) {
  if (in.peek() == std::char_traits<char>::eof()) {
    store(s, endSign);
    return;
  }
  std::string line;
  for (int c; (c = in.peek()) != std::char_traits<char>::eof();) {
    if (!with_line_feed && (c == '\r' || c == '\n')) break;
    line.push_back(static_cast<char>(in.get()));
    if (c == '\n') break;
  }
  finish(in, s, line);
}

// Brace depth after the token: a '}' that closes nothing is an item by
// itself.
void count_brace(const frstring& token, int& depth) {
  if (is_text(token, "{")) {
    ++depth;
  } else if (is_text(token, "}") && depth > 0) {
    --depth;
  }
}

// The read position of a string stream opened on a text; the length at
// the end of the input.
int position(std::istringstream& in) {
  in.clear();
  return static_cast<int>(in.tellg());
}

}  // namespace

void read_chars(std::istream& in, frstring& s, int n) {
  std::string chars;
  for (int taken = 0; taken < n; ++taken) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) break;
    chars.push_back(static_cast<char>(c));
  }
  store(s, chars);
}

void read_token(std::istream& in, frstring& s) {
  skip_blanks(in);
  int c = in.get();
  if (c == std::char_traits<char>::eof() || c == 0 || c == endCode) {
    store(s, endSign);
    return;
  }
  std::string token(1, static_cast<char>(c));
  if (is_word_char(c)) {
    while (is_word_char(in.peek())) token.push_back(static_cast<char>(in.get()));
  }
  finish(in, s, token);
}

void read_line(std::istream& in, frstring& s) { rest_of_line(in, s, true); }

void read_until_eol(std::istream& in, frstring& s) { rest_of_line(in, s, false); }

void read_item(std::istream& in, frstring& s) {
  read_token(in, s);
  if (!is_text(s, "{")) return;
  std::string block = "{";
  for (long depth = 1; depth > 0;) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) {
      store(s, unclosedBlockSign);
      return;
    }
    block.push_back(static_cast<char>(c));
    if (c == '{') ++depth;
    if (c == '}') --depth;
  }
  finish(in, s, block);
}

void skip_to(std::istream& in, const frstring& target) {
  frstring item;
  do {
    read_item(in, item);
  } while (!(item == target) && !is_text(item, endSign));
}

void read_first_item(const frstring& text, frstring& s) {
  std::istringstream in{std::string(text.text())};
  read_item(in, s);
}

frstring first_item(const frstring& text) {
  frstring item;
  read_first_item(text, item);
  return item;
}

frstring after_first_item(const frstring& text) {
  std::istringstream in{std::string(text.text())};
  frstring token;
  int depth = 0;
  for (;;) {
    read_token(in, token);
    count_brace(token, depth);
    if (depth == 0) break;
    if (in.eof()) return frstring(unclosedBlockSign);
  }
  skip_blanks(in);
  return text.tail(position(in));
}

frstring take_first_item(frstring& s) {
  std::istringstream in{std::string(s.text())};
  skip_blanks(in);
  const int first = position(in);
  frstring token;
  int depth = 0;
  do {
    read_token(in, token);
    count_brace(token, depth);
  } while (depth != 0 && !in.eof());
  if (is_text(token, endSign)) return token;
  const int after = position(in);
  frstring item = s.substring(first, after - 1);
  s = s.tail(after);
  return item;
}

frstring spaced_tokens(const frstring& text) {
  std::istringstream in{std::string(text.text())};
  std::string joined;
  frstring token;
  for (read_token(in, token); !is_text(token, endSign); read_token(in, token)) {
    if (!joined.empty()) joined.push_back(' ');
    joined += token.text();
  }
  frstring result;
  store(result, joined);
  return result;
}

frstring remove_questions(const frstring& text) {
  std::string kept;
  for (const char* p = text.text(); *p; ++p) {
    if (*p != '?') kept.push_back(*p);
  }
  frstring result;
  store(result, kept);
  return result;
}

}  // namespace rigo::fenra
