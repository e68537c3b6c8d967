/*
 * Checks the text form of vectors, matrices, matrix rows and intervals, both written and read.
 * Writing is tested for its layout and for rounding interval ends outward, reading for how it
 * treats stray text, bad elements, wrong counts and a missing closing brace. Several tests change
 * the rounding direction of the thread, so they set it back to nearest before they end; otherwise
 * later tests would inherit it. The last test joins both directions in a round trip.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>

#include "exact_oracle.h"
#include "numerics/linalg/linalg_io.h"

using namespace oracle;
using rigo::rounding::DoubleRounding;

namespace {

// The precision is set on the stream beforehand, as a caller would do it, so the tests also see
// that operator<< respects it.
template <typename T>
std::string text(const T& x, int precision = 6) {
  std::ostringstream out;
  out.precision(precision);
  out << x;
  return out.str();
}

std::string intervalText(const Interval& x, int precision = 6) {
  std::ostringstream out;
  out.precision(precision);
  writeInterval(out, x);
  return out.str();
}

// This double lies slightly below 1/3, and twice it slightly below 2/3, so rounding down and
// rounding up give different last digits in the expected texts.
const double third = 0x1.5555555555555p-2;  // 1/3 rounded to nearest

TEST(LinalgIo, BraceTexts) {
  EXPECT_EQ(text(ivec(1, 2, 3, 4, 5, 6)), "{[1,2],[3,4],[5,6]}");
  EXPECT_EQ(text(DVector(1, 2.5, -3)), "{1,2.5,-3}");
  EXPECT_EQ(text(DVector(-0.0, 0, 1e-7)), "{-0,0,1e-07}");
  EXPECT_EQ(text(ivec(-0.0, 0, 0, 0, 0, 0)), "{[-0,0],[0,0],[0,0]}");
  EXPECT_EQ(text(IMatrix::unitMatrix(3)),
            "{\n{[1,1],[0,0],[0,0]},\n{[0,0],[1,1],[0,0]},\n{[0,0],[0,0],[1,1]}\n}");
  const IMatrix a = IMatrix::unitMatrix(3);
  EXPECT_EQ(text(a.row(1)), "{[0,0],[1,1],[0,0]}");
  IMatrix b = a;
  // A row can be a view of part of a matrix: a pointer to the first element and a length. Here it
  // covers elements (2,1) and (2,2); length 0 gives empty braces.
  EXPECT_EQ(text(MatrixRow<Interval>(&b[2][1], 2)), "{[0,0],[1,1]}");
  EXPECT_EQ(text(MatrixRow<Interval>(&b[0][0], 0)), "{}");
}

// Left ends are written rounding down and right ends rounding up, whatever
// direction the caller left; afterwards decimal conversion is back as it
// was and arithmetic rounds upward.
TEST(LinalgIo, IntervalEndsAreWrittenOutward) {
  const double t = third;
  for (int direction : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD}) {
    std::fesetround(direction);
    EXPECT_EQ(intervalText(Interval(t, t)), "[0.333333,0.333334]");
    EXPECT_EQ(intervalText(Interval(-t, -t)), "[-0.333334,-0.333333]");
    EXPECT_EQ(intervalText(Interval(t, t), 17), "[0.33333333333333331,0.33333333333333332]");
    // The double nearest to 0.1 is a little larger than 0.1, so its left end prints as 0.1 but its
    // right end must go up to 0.100001.
    EXPECT_EQ(text(Vector<Interval, 3>(Interval(t, 2 * t), Interval(0.1), Interval(0))),
              "{[0.333333,0.666667],[0.1,0.100001],[0,0]}");
    // These two queries give different answers when the direction is not upward, so they look at
    // separate states and both need checking.
    EXPECT_EQ(std::fegetround(), direction);
    EXPECT_EQ(DoubleRounding::current(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
  }
}

TEST(LinalgIo, DoubleVectorsAreWrittenToNearest) {
  const double twoThirds = 2 * third;
  std::fesetround(FE_DOWNWARD);
  // Rounding down would end in 62 here; the expected 63 shows that the caller's downward direction
  // has no influence on double vectors.
  EXPECT_EQ(text(DVector(twoThirds, 0, 0), 17), "{0.66666666666666663,0,0}");
  std::fesetround(FE_TONEAREST);
}

// Interval tests use expected as three pairs of left and right ends. Double tests use only the
// first three values, and the rest are zero.
struct ReadCase {
  const char* input;
  double expected[6];
  bool fails;  // the stream's failbit afterwards
};

TEST(LinalgIo, ReadingIntervalVectors) {
  // Text before the opening brace is skipped and text after the closing one does not matter. A bad
  // element ends up as [0,0] and sets failbit, but the elements after it are still stored: with
  // [4,3] in the middle, [5,6] is read as usual.
  const ReadCase cases[] = {
      {"{[1,2],[3,4],[5,6]}", {1, 2, 3, 4, 5, 6}, false},
      {"junk { [1, 2] , [3, 4] ,\n[5, 6] } more text", {1, 2, 3, 4, 5, 6}, false},
      {"{[-1.5e-3,2.25],[0,0],[-7,-7]}x", {-1.5e-3, 2.25, 0, 0, -7, -7}, false},
      {"{[1,2],[4,3],[5,6]}", {1, 2, 0, 0, 5, 6}, true},    // reversed ends
      {"{[1 ,2],[3,4],[5,6]}", {0, 0, 3, 4, 5, 6}, true},   // blank before the comma
      {"{[1,2],[3,4],[5;6]}", {1, 2, 3, 4, 0, 0}, true},    // wrong separator
      {"{[1,2],[3,4],[x,6]}", {1, 2, 3, 4, 0, 0}, true},    // no number
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    IVector v(3, true);
    in >> v;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(isInterval(v[i], c.expected[2 * i], c.expected[2 * i + 1])) << i;
    EXPECT_EQ(in.fail(), c.fails);
  }
}

TEST(LinalgIo, ReadingDoubleVectors) {
  // Text after a number within its element, as in "4 x", is ignored. EXPECT_EQ treats -0 and 0 as
  // equal, so the sign of the zero is not checked.
  const ReadCase cases[] = {
      {"{1, 2.5,-3}", {1, 2.5, -3}, false},
      {"text\n{ 1e-3 ,\t-0 , 4 x }", {1e-3, -0.0, 4}, false},
      {"{1,2,y}", {1, 2, 0}, true},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    DVector v(3, true);
    in >> v;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], c.expected[i]) << i;
    EXPECT_EQ(in.fail(), c.fails);
  }
}

TEST(LinalgIo, WrongElementCountsLeaveTheVectorUnchanged) {
  for (const char* input : {"{[1,2],[3,4]}", "{[1,2],[3,4],[5,6],[7,8]}", "[1,2],[3,4],[5,6]", "", "{}"}) {
    SCOPED_TRACE(input);
    std::istringstream in(input);
    // Filled with nines, so that any element stored before the count is found wrong would show.
    // Missing braces and empty input take this same path and end in range_error.
    IVector v = ivec(9, 9, 9, 9, 9, 9);
    try {
      in >> v;
      ADD_FAILURE() << "no exception";
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "Cannot change capacity of static container");
    }
    EXPECT_TRUE(isInterval(v[0], 9, 9));
  }
  for (const char* input : {"{1,2}", "{1,2,3,4}", "1,2,3"}) {
    SCOPED_TRACE(input);
    std::istringstream in(input);
    DVector v(9, 9, 9);
    EXPECT_THROW(in >> v, std::range_error);
    EXPECT_EQ(v[0], 9.0);
  }
}

TEST(LinalgIo, EndOfInputStoresThenThrows) {
  struct Case {
    const char* input;
    bool interval;
  };
  // The elements are complete and only the closing brace is missing. Unlike a wrong count, this
  // stores the values first, so the last element is compared after the exception.
  for (const Case c : {Case{"{[1,2],[3,4],[5,6]", true}, Case{"{[1,2],[3,4],[5,6]  ", true}, Case{"{1,3,5", false}}) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    IVector iv;
    DVector dv;
    try {
      if (c.interval) {
        in >> iv;
      } else {
        in >> dv;
      }
      ADD_FAILURE() << "no exception";
    } catch (const std::ios_base::failure& e) {
      EXPECT_STREQ(e.what(), "EOF encountered when reading a vector");
    }
    EXPECT_EQ(c.interval ? iv[2].right() : dv[2], c.interval ? 6.0 : 5.0);
  }
}

// Decimals are read in round-to-nearest whatever the directions in force,
// which are restored afterwards.
TEST(LinalgIo, NumbersAreReadToNearest) {
  for (int direction : {FE_DOWNWARD, FE_UPWARD}) {
    std::fesetround(direction);
    // Both vectors share one stream, so the first read must stop at its own closing brace and
    // leave the second for the next read.
    std::istringstream in("{[0.1,0.1],[0.2,0.3],[0.7,0.7]} {0.1,0.2,0.3}");
    IVector iv;
    DVector dv;
    in >> iv >> dv;
    EXPECT_EQ(std::fegetround(), direction);
    EXPECT_EQ(DoubleRounding::current(), direction);
    // Back to nearest before comparing, so that the checks do not run under the direction being
    // tested.
    std::fesetround(FE_TONEAREST);
    EXPECT_TRUE(isInterval(iv[0], 0.1, 0.1));
    EXPECT_TRUE(isInterval(iv[1], 0.2, 0.3));
    EXPECT_EQ(dv[0], 0.1);
    EXPECT_EQ(dv[2], 0.3);
  }
}

// 17 significant digits and outward conversion: what is read back contains
// what was written.
TEST(LinalgIo, WriteReadRoundTripContainsTheOriginal) {
  Inputs in(51);
  for (int trial = 0; trial < 500; ++trial) {
    const IVector v = in.vector(trial % 2 == 0);
    std::stringstream io;
    io.precision(17);
    io << v;
    IVector back(3, true);
    io >> back;
    ASSERT_FALSE(io.fail()) << io.str();
    for (int i = 0; i < 3; ++i) {
      // A left end is written as a decimal not above it. Reading that to nearest cannot pass the
      // original, which is itself a double, and the right end mirrors this.
      EXPECT_TRUE(contains(back[i], exact(v[i]))) << io.str();
      // and is no more than a unit of the 17th digit wider at either end
      EXPECT_LE(v[i].left() - back[i].left(), 1e-15 * std::fabs(v[i].left()));
      // The written decimal and the rounding when reading each add an error of about 1e-16 of the
      // value, which leaves room below 1e-15. For an end at 0 the limit is 0, so zeros must come
      // back exactly.
      EXPECT_LE(back[i].right() - v[i].right(), 1e-15 * std::fabs(v[i].right()));
    }
  }
}

}  // namespace
