// The cube readers and writers on streams whose buffers hold a few
// characters at a time: every number, line and comment is split by
// refills somewhere, and the readers stop exactly where they stopped
// reading a whole text (the driver turns that place into a line number).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ios>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "cubes/cubefiles.h"
#include "cubes/setmap.h"
#include "tests/cubes/cube_file_reading.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

// A text handed to the reader in pieces of a given length, as a file
// arrives in buffer loads; reading at offset failAt throws, as a file
// that cannot be read does. Only the reading position can be asked for.
class piecewiseText : public std::streambuf {
 public:
  piecewiseText(std::string text, std::size_t piece, std::size_t failAt = std::string::npos)
      : text_(std::move(text)), piece_(piece), failAt_(failAt) {
    setg(text_.data(), text_.data(), text_.data());
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t start = static_cast<std::size_t>(egptr() - text_.data());
    if (start >= failAt_) throw std::runtime_error("the device failed");
    if (start >= text_.size()) return traits_type::eof();
    const std::size_t n = std::min({piece_, text_.size() - start, failAt_ - start});
    setg(text_.data() + start, text_.data() + start, text_.data() + start + n);
    return traits_type::to_int_type(*gptr());
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    if (off != 0 || dir != std::ios_base::cur) return pos_type(off_type(-1));
    return pos_type(gptr() - text_.data());
  }

 private:
  std::string text_;
  std::size_t piece_, failAt_;
};

// Piece lengths from one character to more than any text here.
const std::size_t pieces[] = {1, 2, 3, 5, 7, 64, 1 << 20};

struct readOutcome : readResult {
  std::streamoff stop;  // the first character not read
};

readOutcome readInPieces(const std::string& text, std::size_t piece) {
  piecewiseText buffer(text, piece);
  std::istream in(&buffer);
  readOutcome r{readCubeFileFrom(in), 0};
  in.clear();
  r.stop = in.tellg();
  return r;
}

TEST(CubeFileInPieces, ReadsTheSameCubesAndStopsAtTheSamePlace) {
  struct row {
    std::string text;
    cubeList cubes;
    const char* error;
    std::streamoff stop;  // -1: the end of the text
  };
  const std::string blanks = [] {
    std::string b;
    for (int i = 0; i < 3000; ++i) b += " \t\r\n"[i % 4];
    return b;
  }();
  const row rows[] = {
      {"(5,6)\n(-12345,+678)\n", {{5, 6}, {-12345, 678}}, "", -1},
      // The line form with carriage returns, the last line without a line feed.
      {"12345 -23456\r\n-1 2", {{12345, -23456}, {-1, 2}}, "", -1},
      {"(1,00000000000000000007)", {{1, 7}}, "", -1},
      // Long header, comment and blank runs across many refills.
      {"d" + std::string(5000, 'x') + "\n(1,2)", {{1, 2}}, "", -1},
      {"; " + std::string(5000, 'c') + "\n(1,2)\n;" + std::string(5000, 'c'), {{1, 2}}, "", -1},
      {"(1," + blanks + "2)" + blanks, {{1, 2}}, "", -1},
      {"1" + std::string(3000, ' ') + "2" + std::string(3000, '\t') + "\r\n3 4", {{1, 2}, {3, 4}}, "", -1},
      // A file that ends inside a cube or a number.
      {"(1,2)\n(3,4", {{1, 2}}, bracketError, -1},
      {"(1,2)\n(3,-", {{1, 2}}, bracketError, -1},
      {"(1,2)\n3 -", {{1, 2}}, lineError, -1},
      {"(1,2)\n#", {{1, 2}}, "Cube no. out of range while reading.", -1},
      // Errors stop at the character that is wrong, or after the number.
      {"(1,2)\n(3,x)", {{1, 2}}, bracketError, 9},
      {"(1,2)\n1 2 x\n(3,4)", {{1, 2}}, lineError, 10},
      {"(1,2)\r\n(3,4)\r\n1 2 ; c\r\n", {{1, 2}, {3, 4}}, lineError, 18},
      {"(32768,0)", {}, bracketError, 6},
      {"99999999999 1\n", {}, lineError, 12},
  };
  for (const row& r : rows) {
    const std::streamoff stop = r.stop < 0 ? static_cast<std::streamoff>(r.text.size()) : r.stop;
    for (std::size_t piece : pieces) {
      const readOutcome got = readInPieces(r.text, piece);
      EXPECT_EQ(got.error, r.error) << r.text.substr(0, 40) << " in pieces of " << piece;
      EXPECT_EQ(got.cubes, r.cubes) << r.text.substr(0, 40) << " in pieces of " << piece;
      EXPECT_EQ(got.stop, stop) << r.text.substr(0, 40) << " in pieces of " << piece;
    }
  }
}

TEST(CubeFileInPieces, ReadersLeaveTheRestOfTheStreamAndItsState) {
  for (std::size_t piece : pieces) {
    SCOPED_TRACE(piece);
    piecewiseText list("{(1,2) [3 4]} (7,8)", piece);
    std::istream listIn(&list);
    numberedSet<cube> s;
    readCubeList(listIn, s, true);
    EXPECT_EQ(pointsOf(s), (cubeList{{1, 2}, {3, 4}}));
    EXPECT_TRUE(listIn.good());
    EXPECT_EQ(listIn.tellg(), 13);
    EXPECT_EQ(listIn.get(), ' ');

    piecewiseText one("  (1,2)(3,4)", piece);
    std::istream oneIn(&one);
    cube q;
    readCube(oneIn, q, 2);
    EXPECT_EQ(coords(q), (std::vector<int>{1, 2}));
    EXPECT_EQ(oneIn.get(), '(');

    // The end of a file is the stream's end of input, not a failed read.
    piecewiseText file("(1,2)\n", piece);
    std::istream fileIn(&file);
    numberedSet<cube> t;
    readCubeSet(fileIn, t);
    EXPECT_TRUE(fileIn.eof());
    EXPECT_FALSE(fileIn.bad());

    // A stream that ended before is not read at all.
    piecewiseText after("(1,2)", piece);
    std::istream afterIn(&after);
    afterIn.setstate(std::ios::eofbit);
    numberedSet<cube> none;
    readCubeSet(afterIn, none);
    EXPECT_EQ(none.count, 0);
    afterIn.clear();
    EXPECT_EQ(afterIn.tellg(), 0);
  }
}

TEST(CubeFileInPieces, AReadThatFailsEndsTheSetAndMarksTheStream) {
  for (std::size_t piece : {1u, 3u, 6u}) {
    piecewiseText failing("(1,2)\n(3,4)\n", piece, 6);
    std::istream in(&failing);
    numberedSet<cube> s;
    EXPECT_NO_THROW(readCubeSet(in, s)) << piece;
    EXPECT_EQ(pointsOf(s), (cubeList{{1, 2}})) << piece;
    EXPECT_TRUE(in.bad()) << piece;
  }
}

// Takes what is written a few characters at a time and refuses
// everything after the first limit characters, as a full disk does.
class piecewiseSink : public std::streambuf {
 public:
  explicit piecewiseSink(std::size_t piece, std::size_t limit = std::string::npos)
      : space_(piece, ' '), limit_(limit) {
    setp(space_.data(), space_.data() + space_.size());
  }
  // What arrived, including what waits in the put area.
  std::string received() const { return text_ + std::string(pbase(), pptr()); }

 protected:
  int_type overflow(int_type c) override {
    text_.append(pbase(), pptr());
    setp(space_.data(), space_.data() + space_.size());
    if (text_.size() >= limit_) {
      text_.resize(limit_);
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

 private:
  std::string space_, text_;
  std::size_t limit_;
};

// Where two long texts part, for messages that do not print them whole.
std::size_t firstDifference(const std::string& a, const std::string& b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

std::string cubeText(const std::vector<int>& x) {
  std::string t = "(";
  for (std::size_t i = 0; i < x.size(); ++i) t += (i ? "," : "") + std::to_string(x[i]);
  return t + ")";
}

// 6000 cubes of dimension 3 with coordinates of every length, among them
// the two extremes: far more text than any buffer holds.
cubeList manyCubes() {
  cubeList cubes;
  for (int i = 0; i < 6000; ++i)
    cubes.push_back({i % 3 ? 11 * i % 65536 - 32768 : 32767 - i, i * 7919 % 65536 - 32768, i % 10 - 5});
  return cubes;
}

TEST(CubeFileInPieces, LongFilesAreWrittenByteForByte) {
  const cubeList cubes = manyCubes();
  const numberedSet<cube> s = setOf(cubes);
  ASSERT_EQ(s.count, 6000);
  std::string file = "; 6000 elements.\n", braces = "{";
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    file += cubeText(cubes[i]) + "\n";
    braces += (i ? " " : "") + cubeText(cubes[i]);
  }
  braces += "}";
  // Domain cube i maps to the i % 40 cubes after it.
  setMap<cube> m;
  std::string map;
  for (int i = 0; i < 3000; ++i) {
    m.domain.include(s[i]);
    map += cubeText(cubes[i]) + " -> {";
    for (int j = 1; j <= i % 40; ++j) {
      m.images[i].include(s[i + j]);
      map += (j > 1 ? " " : "") + cubeText(cubes[i + j]);
    }
    map += "}\n";
  }
  ASSERT_GT(map.size(), 1000000u);
  for (std::size_t piece : {1u, 7u, 4096u}) {
    SCOPED_TRACE(piece);
    piecewiseSink fileSink(piece), braceSink(piece), mapSink(piece);
    std::ostream fileOut(&fileSink), braceOut(&braceSink), mapOut(&mapSink);
    fileOut << s;
    writeCubeList(braceOut, s, 1);
    mapOut << m;
    EXPECT_TRUE(fileOut.good() && braceOut.good() && mapOut.good());
    for (const auto& [got, expected] : {std::pair{fileSink.received(), file}, std::pair{braceSink.received(), braces},
                                        std::pair{mapSink.received(), map}})
      EXPECT_TRUE(got == expected) << got.size() << " characters instead of " << expected.size()
                                   << ", first difference at " << firstDifference(got, expected);
  }
}

TEST(CubeFileInPieces, AWriteThatFailsMarksTheStream) {
  const numberedSet<cube> s = setOf(manyCubes());
  std::ostringstream whole;
  whole << s;
  for (std::size_t limit : {0u, 1u, 100u, 70000u}) {
    piecewiseSink sink(64, limit);
    std::ostream out(&sink);
    out << s;
    EXPECT_TRUE(out.bad()) << limit;
    EXPECT_LE(sink.received().size(), limit);
    EXPECT_EQ(whole.str().compare(0, sink.received().size(), sink.received()), 0) << limit;
  }
}

TEST(CubeFileInPieces, AnUnknownCubeStopsTheWriterAfterTheCubesBeforeIt) {
  numberedSet<cube> s = setOf({{1, 2}, {-3, 4}});
  cube unknown;
  unknown.code = (2u << 26) | 0x3ffffffu;  // no such point
  s.include(unknown);
  s.include(cubeAt({5, 6}));
  std::ostringstream file, braces;
  EXPECT_EQ(thrownText([&] { file << s; }), "Trying to write a cube of unknown coordinates.");
  EXPECT_EQ(file.str(), "; 4 elements.\n(1,2)\n(-3,4)\n");
  EXPECT_EQ(thrownText([&] { writeCubeList(braces, s, 1); }), "Trying to write a cube of unknown coordinates.");
  EXPECT_EQ(braces.str(), "{(1,2) (-3,4) ");
}

// Digits grouped in threes by "'", as some locales print numbers.
struct groupedDigits : std::numpunct<char> {
  char do_thousands_sep() const override { return '\''; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(CubeFileInPieces, NumbersAreWrittenInPlainDigitsWhateverTheLocale) {
  cubeList cubes{{12345, -32768}};
  for (int i = 0; i < 1233; ++i) cubes.push_back({i, 1000});
  const numberedSet<cube> s = setOf(cubes);
  setMap<cube> m;
  m.domain.include(s[0]);
  m.images[0].include(s[1000]);
  std::ostringstream file, map;
  file.imbue(std::locale(std::locale::classic(), new groupedDigits));
  map.imbue(file.getloc());
  file << s;
  map << m;
  EXPECT_EQ(file.str().substr(0, 40), "; 1234 elements.\n(12345,-32768)\n(0,1000)");
  EXPECT_EQ(map.str(), "(12345,-32768) -> {(999,1000)}\n");
  std::istringstream back(file.str());
  numberedSet<cube> read;
  readCubeSet(back, read);
  EXPECT_EQ(pointsOf(read), cubes);
}

}  // namespace
}  // namespace tessel::homology
