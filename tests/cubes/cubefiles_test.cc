/*
 * Checks the text forms of cubes both ways: strings are read through streams and the resulting
 * cubes or thrown messages are compared with tables, and sets and maps are written out and
 * compared byte for byte. The table tests for whole files go through readText and the exact-output
 * tests for sets through written, and the last test joins the two directions on random sets. The
 * registered points and coordinatesForgotten are shared by the whole process, so a test may meet
 * points left by an earlier one. Tests that use point numbers therefore first make the
 * two-dimensional cubes they need and check the default dimension.
 */
#include "cubes/cubefiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cubes/lazycubemap.h"
#include "cubes/pointregistry.h"
#include "tests/cubes/cube_file_reading.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"

namespace tessel::homology {
namespace {

// No cube of dimension 1 is made in this file, so that the default
// dimension of the point-number form is 2 once a 2-dimensional point exists.

readResult readText(const std::string& text) {
  std::istringstream in(text);
  return readCubeFileFrom(in);
}

// Joins the numbers 0 to n-1, so n = 3 with a comma gives "0,1,2". The tables use it with 25, 26
// and 27 coordinates to probe both sides of the dimension limit.
std::string coordinatesText(int n, char separator) {
  std::string t;
  for (int i = 0; i < n; ++i) t += (i ? std::string(1, separator) : "") + std::to_string(i);
  return t;
}

TEST(ReadCubeSet, AcceptsEveryFormWithBlanksCommentsAndTheHeader) {
  struct row {
    std::string text;
    cubeList cubes;
  };
  // Without brackets a line end closes the cube unless a comma comes before it: "1 2\n3 4" is two
  // cubes, while "1 2,\n3 4" is one cube of four coordinates.
  const row rows[] = {
      {"", {}},
      {" \t\r\n; only a comment\n;\n\n", {}},
      {"dimension 2\n(1,2)\n", {{1, 2}}},
      {"; c\n dimension 2\r\n; c\n(1,2)", {{1, 2}}},
      {"(1,2) [3 4] {5, 6} <7,8> /9 10/", {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}},
      {"(1,2),(3,4) , (5,6)\n,\n(7,8)", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
      {"1 2\n3 4\n", {{1, 2}, {3, 4}}},
      {"1 2\r\n3 4\r\n", {{1, 2}, {3, 4}}},
      {"(1,2)\r\n(3,4)\r\n", {{1, 2}, {3, 4}}},
      {"1 2,\n3 4", {{1, 2, 3, 4}}},
      {"1 2, ; the list goes on\n\n 3,4\n", {{1, 2, 3, 4}}},
      {"1\t2 \t3", {{1, 2, 3}}},
      {"+1 +2\n(+3, -4)", {{1, 2}, {3, -4}}},
      {"( 1 ; a comment inside\n , 2 )", {{1, 2}}},
      {"(1,2) (1,2) (3,4)", {{1, 2}, {3, 4}}},  // a repeated cube keeps its number
      {"(-32768,32767)\n-32768 32767", {{-32768, 32767}}},
      {"[" + coordinatesText(25, ' ') + "]", {std::vector<int>{}}},  // filled below
      {coordinatesText(25, ' '), {std::vector<int>{}}},
  };
  for (const row& r : rows) {
    cubeList expected = r.cubes;
    // A single empty vector marks the rows of 25 coordinates, whose expected cube is 0 to 24. Rows
    // that expect no cubes have size 0 and stay as they are.
    if (expected.size() == 1 && expected[0].empty())
      for (int i = 0; i < 25; ++i) expected[0].push_back(i);
    const readResult got = readText(r.text);
    EXPECT_EQ(got.error, "") << r.text;
    EXPECT_EQ(got.cubes, expected) << r.text;
  }
}

TEST(ReadCubeSet, ReportsEveryErrorAndKeepsTheCubesBeforeIt) {
  struct row {
    std::string text;
    const char* error;
  };
  // Which message is expected depends on the form already recognised: bracketed, a bare line of
  // coordinates, or a point number. The length of a list matters too: 26 coordinates give the
  // dimension message, but 27 give the error of the form. The row with 4294967296, which is 2 to
  // the 32nd, would pass as 0 if the value were cut to 32 bits.
  const row rows[] = {
      {"d", bracketError},
      {"(1,2", bracketError},
      {"(1,2]", bracketError},
      {"(1 2 x)", bracketError},
      {"x", bracketError},
      {"(32768,0)", bracketError},
      {"(0,32768)", bracketError},
      {"(0,-32769)", bracketError},
      {"32768 0", lineError},
      {"0 32768", lineError},
      {"0 -32769\n", lineError},
      {"1 2 ; a comment on the line\n", lineError},
      {"1 2 x\n", lineError},
      {"1 2 (3,4)\n", lineError},
      {"()", "Non-positive dimension of a cube."},
      {"[" + coordinatesText(26, ',') + "]", "Too high space dimension."},
      {"[" + coordinatesText(27, ',') + "]", bracketError},
      {coordinatesText(26, ' '), "Too high space dimension."},
      {coordinatesText(27, ' '), lineError},
      // Malformed numbers end the reading with an error, never quietly.
      {"1 - 2\n", lineError},
      {"1 2 -\n", lineError},
      {"1 +x\n", lineError},
      {"1 2 +\n", lineError},
      {"- 5\n", lineError},
      {"99999999999 1\n", lineError},
      {"1 99999999999\n", lineError},
      {"1 --2\n", lineError},
      {"(1 - 2)", bracketError},
      {"(1,+)", bracketError},
      {"(+ 1)", bracketError},
      {"(99999999999,1)", bracketError},
      {"(4294967296,1)", bracketError},
      // A "+" must be followed by digits: a second sign is the form's error.
      {"(+-1,2)", bracketError},
      {"[1 +-2]", bracketError},
      {"+-1 2\n", lineError},
      {"+ -1 2\n", lineError},
      {"1 +-2\n", lineError},
      {"-\n", numberError},
      {"+x", numberError},
      {"#", numberError},
      {"#x", numberError},
      {"# -", numberError},
      {"#0", numberError},
      {"#-3", numberError},
      {"#99999999999", numberError},
      {"99999999999", numberError},
      {"0\n", numberError},
  };
  // Two good cubes, one in each coordinate form, precede every bad text. They show that earlier
  // cubes are kept, and they keep the row "d" off the first line, where it would be dropped as a
  // header.
  const std::string before = "(5,6)\n7 8\n";
  for (const row& r : rows) {
    // The good cube (9,9) after the bad text must not turn up as the last one read, which shows
    // that reading stopped at the error.
    const readResult got = readText(before + r.text + "\n(9,9)\n");
    EXPECT_EQ(got.error, r.error) << r.text;
    // Must stop the test on failure, because the next lines index the first two cubes and call
    // back().
    ASSERT_GE(got.cubes.size(), 2u) << r.text;
    EXPECT_EQ(got.cubes[0], (std::vector<int>{5, 6})) << r.text;
    EXPECT_EQ(got.cubes[1], (std::vector<int>{7, 8})) << r.text;
    EXPECT_NE(got.cubes.back(), (std::vector<int>{9, 9})) << r.text;
  }
}

TEST(ReadCubeSet, HeaderLineIsDroppedWhateverItsLength) {
  const readResult second = readText("dimension 2\n(1,2)\nd 3\n(3,4)");
  EXPECT_EQ(second.error, bracketError);  // only the first line may be a header
  EXPECT_EQ(second.cubes, (cubeList{{1, 2}}));
  // 20000 characters after the "d" are the first line too long for a
  // bounded skip; far longer ones are dropped as well.
  for (std::size_t n : {19990u, 20000u, 200000u}) {
    const readResult got = readText("d" + std::string(n, '7') + "\n(1,2)");
    EXPECT_EQ(got.error, "") << n;
    EXPECT_EQ(got.cubes, (cubeList{{1, 2}})) << n;
  }
}

TEST(ReadCubeSet, AFileThatFailedToOpenReadsAsEmpty) {
  std::ifstream missing("/nonexistent/directory/cubes.txt");
  numberedSet<cube> s;
  readCubeSet(missing, s);
  EXPECT_EQ(s.count, 0);
}

TEST(ReadCube, PointNumbersCountFromOneInTheDefaultDimension) {
  // After five cubes of dimension 2 at least five points of it exist.
  const readResult five = readText("(1,1) (2,1) (3,1) (4,1) (5,1)");
  ASSERT_EQ(five.cubes.size(), 5u);
  ASSERT_EQ(defaultDimension(), 2);
  // coordsOf counts from 0 while the text counts from 1, so point number 5 is coordsOf(4, 2).
  const std::vector<int> fifth(coordsOf(4, 2), coordsOf(4, 2) + 2);
  const std::vector<int> third(coordsOf(2, 2), coordsOf(2, 2) + 2);
  const std::vector<int> fourth(coordsOf(3, 2), coordsOf(3, 2) + 2);
  EXPECT_EQ(readText("5\n").cubes, (cubeList{fifth}));
  EXPECT_EQ(readText("#5").cubes, (cubeList{fifth}));
  EXPECT_EQ(readText("# ; comment\n +5").cubes, (cubeList{fifth}));
  // The separator decides the meaning: "3,4" names points 3 and 4, but "3 4" on the next line is
  // one cube with the coordinates 3 and 4.
  EXPECT_EQ(readText("3,4").cubes, (cubeList{third, fourth}));
  EXPECT_EQ(readText("3 4").cubes, (cubeList{{3, 4}}));
  EXPECT_EQ(readText("5 (1,1)").cubes, (cubeList{fifth, {1, 1}}));
  // The number of points is counted here, not assumed, since other tests and the reads above may
  // have added some. With n points the valid numbers are 1 to n, so n + 1 is the first one
  // refused.
  int points = 0;
  while (coordsOf(points, 2)) ++points;
  EXPECT_EQ(readText("#" + std::to_string(points + 1)).error, numberError);

  // This flag is global and has to be reset for the tests that follow. The check between uses
  // EXPECT, not ASSERT, so that a failure still reaches the reset.
  coordinatesForgotten = true;
  EXPECT_EQ(readText("#5").error, "Trying to retrieve forgotten coordinates.");
  coordinatesForgotten = false;
}

TEST(ReadCube, ChecksAnExpectedDimension) {
  struct row {
    const char* text;
    int expected;
    const char* error;
  };
  // An expected dimension of -1 accepts the cube as it comes. Every row without an error reads
  // (1,2,3), which is why one comparison in the loop serves them all.
  const row rows[] = {
      {"(1,2)", 3, "Unable to read a cube: Wrong dimension."},
      {"1 2", 3, "Unable to read a cube: Wrong dim."},
      {"(1,2,3)", 3, ""},
      {"1 2 3\n", 3, ""},
      {"(1,2,3)", -1, ""},
      // The point-number forms name cubes of the default dimension, 2.
      {"#1", 3, "Unable to read a cube: Wrong dim."},
      {"1\n", 3, "Unable to read a cube: Wrong dim."},
  };
  const std::int16_t corner[2] = {1, 2};
  const cube first(corner, 2);  // point 1 of dimension 2 exists
  ASSERT_EQ(defaultDimension(), 2);
  for (const row& r : rows) {
    std::istringstream in(r.text);
    cube q;
    const std::string error = thrownText([&] { readCube(in, q, r.expected); });
    EXPECT_EQ(error, r.error) << r.text;
    if (!*r.error) {
      EXPECT_EQ(coords(q), (std::vector<int>{1, 2, 3}));
    }
  }
  std::istringstream byNumber("#1");
  cube q;
  readCube(byNumber, q, 2);
  EXPECT_EQ(q.dimension(), 2);
  EXPECT_EQ(q.cornerNumber(), 0);
}

TEST(ReadCubeList, EnclosedListsEndAtThePartner) {
  std::istringstream in("{ (1,2) [3 4], <5 6> } (7,8)");
  numberedSet<cube> s;
  readCubeList(in, s, true);
  EXPECT_EQ(pointsOf(s), (cubeList{{1, 2}, {3, 4}, {5, 6}}));
  // Reading stops right behind the closing brace, so the blank and (7,8) are still in the stream
  // for the next reader.
  EXPECT_EQ(in.peek(), ' ');

  numberedSet<cube> t;
  // Reaching ADD_FAILURE means nothing was thrown. The catch takes a const char*, so an exception
  // of another type would also fail the test.
  try {
    std::istringstream noBracket("x (1,2)");
    readCubeList(noBracket, t, true);
    ADD_FAILURE();
  } catch (const char* msg) {
    EXPECT_STREQ(msg, "An opening parenthesis expected in a set.");
  }
  std::istringstream unterminated("{(1,2) (3,4)");
  EXPECT_THROW(readCubeList(unterminated, t, true), const char*);
}

std::string written(const numberedSet<cube>& s, int brace = 0) {
  std::ostringstream out;
  writeCubeList(out, s, brace);
  return out.str();
}

// An empty set writes nothing in the file form, not even a count line, but "{}" in the brace form.
// Cubes appear in the order of inclusion, not sorted: (-5,7) stays first only because it was
// included first.
TEST(WriteCubeList, FileAndBraceFormsByteForByte) {
  numberedSet<cube> s;
  EXPECT_EQ(written(s), "");
  EXPECT_EQ(written(s, 1), "{}");
  s.include(cubeAt({-5, 7}));
  EXPECT_EQ(written(s), "; 1 element.\n(-5,7)\n");
  s.include(cubeAt({1, 2}));
  EXPECT_EQ(written(s), "; 2 elements.\n(-5,7)\n(1,2)\n");
  EXPECT_EQ(written(s, 1), "{(-5,7) (1,2)}");
  std::ostringstream viaOperator;
  viaOperator << s;
  EXPECT_EQ(viaOperator.str(), written(s));
  numberedSet<cube> three;
  three.include(cubeAt({-32768, 0, 32767}));
  EXPECT_EQ(written(three), "; 1 element.\n(-32768,0,32767)\n");
}

TEST(WriteCubeList, StatisticsLineOfASetThatHashed) {
  numberedSet<cube> s(0, 0);
  for (std::int16_t i = 0; i < 40; ++i) s.include(cubeAt({i, 100}));
  const std::string text = written(s);
  // rfind with position 0 tests for a prefix. As an ASSERT it also guarantees that the text is
  // long enough for the substr below.
  ASSERT_EQ(text.rfind("; 40 elements.\n;hashing: ", 0), 0u) << text;
  std::ostringstream stats;
  stats << *s.statistics();
  // The first line, "; 40 elements." with its line end, takes 15 characters. The 2 added to the
  // length cover the leading semicolon and the closing line end.
  EXPECT_EQ(text.substr(15, stats.str().size() + 2), ";" + stats.str() + "\n");
  // The statistics line is a comment: the file reads back to the same cubes.
  std::istringstream in(text);
  numberedSet<cube> back;
  readCubeSet(in, back);
  EXPECT_EQ(pointsOf(back), pointsOf(s));
}

int mapBox(const std::int16_t*, double* left, double* right) {
  left[0] = 1.25, right[0] = 1.75;
  left[1] = 0.5, right[1] = 1.5;
  return 0;
}

TEST(MapFile, OneLinePerDomainCube) {
  lazyCubeMap F(mapBox);
  // The images are requested only to fill the map's domain; the output lists the cubes in the
  // order of these requests.
  F.imageOf(cubeAt({0, 0}));
  F.imageOf(cubeAt({12, -3}));
  std::ostringstream out;
  out << F;
  EXPECT_EQ(out.str(), "(0,0) -> {(1,0) (1,1)}\n(12,-3) -> {(1,0) (1,1)}\n");

  setMap<cube> m;
  m.domain.include(cubeAt({4, 4}));
  m.images[0];  // the image exists, empty
  std::ostringstream empty;
  empty << m;
  EXPECT_EQ(empty.str(), "(4,4) -> {}\n");
  std::ostringstream none;
  none << setMap<cube>();
  EXPECT_EQ(none.str(), "");
}

TEST(CubeFiles, RandomSetsSurviveAWriteAndARead) {
  // The fixed seed makes a failing trial repeatable.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(-32768, 32767), near(-3, 3);
  for (int trial = 0; trial < 30; ++trial) {
    numberedSet<cube> s;
    const int count = static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) {
      // Dimensions run from 2 to 5 and are mixed within one set; dimension 1 is left out to keep
      // the default dimension at 2.
      std::vector<std::int16_t> x(2 + random() % 4);
      // Odd trials draw from the whole 16-bit range. Even ones draw from -3 to 3, where repeats
      // are likely, so s.count can be below count.
      for (auto& v : x) v = static_cast<std::int16_t>(trial % 2 ? any(random) : near(random));
      // Puts the extreme values in regularly: i = 0 gives 32767, i = 17 gives -32768.
      if (i % 17 == 0) x[0] = i % 2 ? -32768 : 32767;
      s.include(cube(x.data(), static_cast<int>(x.size())));
    }
    std::istringstream file(written(s));
    numberedSet<cube> back;
    readCubeSet(file, back);
    ASSERT_EQ(back.count, s.count);
    // Compares by number, so the order must survive the round trip as well as the cubes
    // themselves.
    for (int i = 0; i < s.count; ++i) ASSERT_EQ(back[i], s[i]);

    std::istringstream braces(written(s, 1));
    numberedSet<cube> fromBraces;
    readCubeList(braces, fromBraces, true);
    ASSERT_EQ(pointsOf(fromBraces), pointsOf(s));
  }
}

}  // namespace
}  // namespace tessel::homology
