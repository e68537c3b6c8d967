/*
 * Parses cubes from text and writes sets and maps back as text. The public functions wrap their
 * stream in a streamReader or streamWriter and work inside run, so the stream gets its state or
 * the pending text even when an error is thrown. A list is read one cube at a time; the first
 * character, and what follows a first number, decide between point number, line form and bracket
 * form. Errors are thrown as string literals, and a cube is stored or included once it has been
 * read whole.
 */
#include "cubes/cubefiles.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "cubes/cubefiles_buffers.h"
#include "cubes/pointregistry.h"

namespace tessel::homology {

namespace {

constexpr int maxCoordinates = 26;  // one more than a cube may have, to report it

const char* const lineFormError = "Unable to read a cube: Dim too high.";
const char* const bracketFormError = "Unable to read a cube: Dimension too high.";
const char* const pointNumberError = "Cube no. out of range while reading.";

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isBlank(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool startsNumber(int c) { return c == '-' || isDigit(c); }
// White space as the stream's integer input skips it.
bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns 0 for a character that opens nothing, the end of the input included. A slash is its own
// partner, as in /3 -4/.
int closingPartner(int c) {
  switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    case '/': return '/';
    default: return 0;
  }
}

void skipBlanksAndComments(streamReader& in) {
  for (;;) {
    const int c = in.peek();
    if (isBlank(c)) {
      in.take();
    } else if (c == ';') {
      in.skipLine();
    } else {
      return;
    }
  }
}

void skipSpacesAndTabs(streamReader& in, bool alsoCarriageReturns) {
  for (int c = in.peek(); c == ' ' || c == '\t' || (alsoCarriageReturns && c == '\r'); c = in.peek())
    in.take();
}

// What the stream's integer input accepts: white space, an optional sign
// (none where a "+" was taken already), one or more digits; but every
// failure is reported (false) instead of leaving a failed stream behind: no
// digit after the sign, or a value beyond the int range.
bool readInteger(streamReader& in, std::int64_t& value, bool signAllowed) {
  while (isSpace(in.peek())) in.take();
  bool negative = false;
  const int sign = in.peek();
  if (sign == '+' || sign == '-') {
    if (!signAllowed) return false;
    in.take();
    negative = sign == '-';
  }
  int c = in.peek();
  if (!isDigit(c)) return false;
  // Clamping keeps a long run of digits from overflowing: the cap times ten plus nine still fits
  // 64 bits, and the cap lies outside the int range with either sign.
  constexpr std::int64_t cap = std::int64_t{1} << 32;  // anything above fails
  std::int64_t v = 0;
  for (; isDigit(c); c = in.peek()) {
    in.take();
    v = v * 10 + (c - '0');
    if (v > cap) v = cap;
  }
  value = negative ? -v : v;
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// One coordinate: a "+" may come first, and must be followed by the digits
// ("+-1" is no number).
std::int16_t readCoordinate(streamReader& in, const char* error) {
  if (in.peek() == '+') {
    in.take();
    if (!isDigit(in.peek())) throw error;
  }
  std::int64_t v;
  if (!readInteger(in, v, true) || v < std::numeric_limits<std::int16_t>::min() ||
      v > std::numeric_limits<std::int16_t>::max())
    throw error;
  return static_cast<std::int16_t>(v);
}

// Numbers in the text count from 1, so #5 means corner number 4. The upper bound is tested before
// the cast to int, and a number without stored coordinates is refused, so a cube made here can be
// written again.
cube pointNumberCube(bool numberRead, std::int64_t n) {
  const int d = defaultDimension();
  if (!numberRead || d <= 0 || n <= 0 || n - 1 > maxPointNumber ||
      !coordsOf(static_cast<int>(n - 1), d))
    throw pointNumberError;
  return cube::withCorner(static_cast<int>(n - 1), d);
}

// The line form after its first coordinate: the rest of the line, which a
// "," continues across line ends.
int readLineCoordinates(streamReader& in, std::int16_t* x) {
  // The caller has already stored x[0], hence the count starts at 1.
  int n = 1;
  while (n < maxCoordinates) {
    const int c = in.peek();
    if (c != '+' && !startsNumber(c)) break;
    x[n++] = readCoordinate(in, lineFormError);
    skipSpacesAndTabs(in, true);
    if (in.peek() == ',') {
      in.take();
      // This skip crosses line ends, so "3 4," followed by a line "5" is one cube of dimension 3.
      // Without the comma the line feed stops the loop.
      skipBlanksAndComments(in);
    }
  }
  const int c = in.peek();
  // With the array full, one more number is an error here; otherwise the count of 26 goes back for
  // the cube constructor to judge. Shorter lines must end in a line feed or the end of the input,
  // so even a ";" comment after the last coordinate is refused.
  if (n == maxCoordinates) {
    if (c == '+' || startsNumber(c)) throw lineFormError;
  } else if (c == '\n') {
    in.take();
  } else if (c != streamReader::end) {
    throw lineFormError;
  }
  return n;
}

int readBracketCoordinates(streamReader& in, std::int16_t* x) {
  const int partner = closingPartner(in.peek());
  if (!partner) throw bracketFormError;
  in.take();
  skipBlanksAndComments(in);
  int n = 0;
  while (in.peek() != partner && n < maxCoordinates) {
    const int c = in.peek();
    if (c != '+' && !startsNumber(c)) break;
    x[n++] = readCoordinate(in, bracketFormError);
    skipBlanksAndComments(in);
    if (in.peek() == ',') {
      in.take();
      skipBlanksAndComments(in);
    }
  }
  // Reached at the partner, at a foreign character, at the end of the input or with the array
  // full; all but the partner are errors. Empty brackets pass with n = 0, which the cube
  // constructor rejects.
  if (in.peek() != partner) throw bracketFormError;
  in.take();
  return n;
}

void readOneCube(streamReader& in, cube& result, int expectedDimension) {
  skipBlanksAndComments(in);
  std::int16_t x[maxCoordinates];
  int n;
  const int c = in.peek();
  if (c == '#' || c == '+' || startsNumber(c)) {
    const bool pointWanted = c == '#';
    if (pointWanted) {
      in.take();
      skipBlanksAndComments(in);
    }
    const bool plus = in.peek() == '+';
    if (plus) in.take();
    std::int64_t first = -1;
    const bool numberRead = readInteger(in, first, !plus);
    // Line ends are not skipped: a 5 and a 6 on separate lines are two point numbers, while "5 6"
    // on one line is a cube of dimension 2.
    skipSpacesAndTabs(in, false);
    const int next = in.peek();
    // A comma also ends a lone number, so "3,4" without brackets gives points 3 and 4, whereas "3
    // 4" gives one cube with that corner.
    if (pointWanted || (next != '+' && !startsNumber(next))) {
      const cube q = pointNumberCube(numberRead, first);
      if (expectedDimension >= 0 && q.dimension() != expectedDimension)
        throw "Unable to read a cube: Wrong dim.";
      result = q;
      return;
    }
    // The first number was read with the int range because it could have been a point number. As a
    // coordinate it must fit 16 bits: 40000 may stand alone, but "40000 1" fails.
    if (!numberRead || first < std::numeric_limits<std::int16_t>::min() ||
        first > std::numeric_limits<std::int16_t>::max())
      throw lineFormError;
    x[0] = static_cast<std::int16_t>(first);
    n = readLineCoordinates(in, x);
    if (expectedDimension >= 0 && n != expectedDimension) throw "Unable to read a cube: Wrong dim.";
  } else {
    n = readBracketCoordinates(in, x);
    if (expectedDimension >= 0 && n != expectedDimension)
      throw "Unable to read a cube: Wrong dimension.";
  }
  // Building the cube registers its corner, so the dimension is compared before this and a cube of
  // the wrong dimension leaves no point behind.
  result = cube(x, n);
}

void readList(streamReader& in, numberedSet<cube>& set, bool enclosed) {
  skipBlanksAndComments(in);
  int end = streamReader::end;
  if (enclosed) {
    end = closingPartner(in.peek());
    if (!end) throw "An opening parenthesis expected in a set.";
    in.take();
    skipBlanksAndComments(in);
  }
  // An enclosed list that lacks its closing bracket does not loop forever: at the end of the input
  // readOneCube finds no opening bracket and throws.
  while (in.peek() != end) {
    cube q;
    readOneCube(in, q, -1);
    set.include(q);
    skipBlanksAndComments(in);
    if (in.peek() == ',') {
      in.take();
      skipBlanksAndComments(in);
    }
  }
  if (enclosed) in.take();
}

// "(x,y,...)": at most 7 characters a coordinate ("-32768,") and the two
// brackets, written straight into the buffer.
void writeCube(streamWriter& out, const cube& q) {
  const int d = q.dimension();
  const std::int16_t* x = coordsOf(q.cornerNumber(), d);
  if (!x) throw "Trying to write a cube of unknown coordinates.";
  // For d = 2 this asks for 16 characters, and the longest text, "(-32768,-32768)", takes 15. The
  // digits go in unchecked, so the room must be reserved for the whole cube at once.
  char* p = out.room(2 + 7 * static_cast<std::size_t>(d));
  *p++ = '(';
  for (int i = 0; i < d; ++i) {
    if (i) *p++ = ',';
    p = std::to_chars(p, p + 6, x[i]).ptr;
  }
  *p++ = ')';
  out.done(p);
}

// The brace form ends without a line feed because the map writer adds its own after each image.
// The file form leaves out the count line for an empty set.
void writeList(streamWriter& out, const numberedSet<cube>& set, int braceForm) {
  if (braceForm) {
    out.put('{');
    for (int i = 0; i < set.count; ++i) {
      if (i) out.put(' ');
      writeCube(out, set[i]);
    }
    out.put('}');
    return;
  }
  if (set.count) {
    out.put("; ");
    out.put(set.count);
    out.put(set.count == 1 ? " element.\n" : " elements.\n");
  }
  // Going through stream() first hands over the gathered text, which keeps the statistics behind
  // the count line.
  if (set.statistics() && set.statistics()->hits) out.stream() << ';' << *set.statistics() << '\n';
  for (int i = 0; i < set.count; ++i) {
    writeCube(out, set[i]);
    out.put('\n');
  }
}

}  // namespace

void readCube(std::istream& in, cube& result, int expectedDimension) {
  streamReader text(in);
  text.run([&] { readOneCube(text, result, expectedDimension); });
}

void readCubeList(std::istream& in, numberedSet<cube>& set, bool enclosed) {
  streamReader text(in);
  text.run([&] { readList(text, set, enclosed); });
}

std::istream& readCubeSet(std::istream& in, numberedSet<cube>& set) {
  streamReader text(in);
  text.run([&] {
    skipBlanksAndComments(text);
    // The header is recognised by its first letter alone and may follow blanks and comments.
    if (text.peek() == 'd') {
      text.skipLine();
      skipBlanksAndComments(text);
    }
    readList(text, set, false);
  });
  return in;
}

std::ostream& writeCubeList(std::ostream& out, const numberedSet<cube>& set, int braceForm) {
  streamWriter text(out);
  text.run([&] { writeList(text, set, braceForm); });
  return out;
}

std::ostream& operator<<(std::ostream& out, const numberedSet<cube>& set) {
  return writeCubeList(out, set, 0);
}

std::ostream& operator<<(std::ostream& out, const setMap<cube>& map) {
  streamWriter text(out);
  text.run([&] {
    for (int i = 0; i < map.domain.count; ++i) {
      writeCube(text, map.domain[i]);
      text.put(" -> ");
      writeList(text, map.imageOfNumber(i), 1);
      text.put('\n');
    }
  });
  return out;
}

}  // namespace tessel::homology
