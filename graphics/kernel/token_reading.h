// Token, line and item reading for configuration-like text, from input
// streams and from kernel strings. A token is a word (letters, digits and
// '_' in the C locale) or any one other character; an item is a token other
// than '{' or a brace block, nested to any depth, exactly as written. The
// space, carriage return and line feed separate tokens; a tab is a token.
// The end of the input is reported in-band by the end sign; a brace block
// that the input leaves open by the unclosed-block sign.
#pragma once

#include <istream>

#include "graphics/kernel/frstring.h"

namespace rigo::fenra {

// One character of code 22.
inline constexpr char endSign[] = "\x16";
// Two characters of code 22.
inline constexpr char unclosedBlockSign[] = "\x16\x16";

// s = up to n characters from the stream, fewer at the end of the input
// (none for n < 0), stored by s's own storage rule.
void read_chars(std::istream& in, frstring& s, int n);
// s = the next token, or the end sign at the end of the input or at a
// character of code 0 or 22 (which is taken).
void read_token(std::istream& in, frstring& s);
// s = the rest of the current line with its line feed (the last line may
// have none), or the end sign.
void read_line(std::istream& in, frstring& s);
// s = the rest of the current line without its terminator (carriage return
// or line feed), which stays in the stream; or the end sign.
void read_until_eol(std::istream& in, frstring& s);
// s = the next item, the end sign, or the unclosed-block sign.
void read_item(std::istream& in, frstring& s);
// Reads items until one equals target, or until the end sign.
void skip_to(std::istream& in, const frstring& target);

// s = the first item of text.
void read_first_item(const frstring& text, frstring& s);
frstring first_item(const frstring& text);
// What follows the first item, without the white space in front of it; the
// unclosed-block sign when the text leaves the first block open.
frstring after_first_item(const frstring& text);
// Removes the first item and the white space before it from s and returns
// it exactly as written; the end sign, with s unchanged, when s holds no
// item or leaves its first block open.
frstring take_first_item(frstring& s);
// The tokens of text up to its end sign, separated by single spaces.
frstring spaced_tokens(const frstring& text);
// text without its '?' characters.
frstring remove_questions(const frstring& text);

}  // namespace rigo::fenra
