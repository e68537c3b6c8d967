/*
 * Checks the text of elapsed-time lines and when a timer writes them. A programTimer takes its
 * streams, message and mode from public fields, which the tests set before they call report() with
 * fixed times, so the expected text does not depend on the clock. Such a timer also reports when
 * it is destroyed, so the tests set the mode to 0 to silence it. The global processTimer is tried
 * in child processes, where a real exit triggers its report.
 */
#include "cubes/timer.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

#include "numerics/intervals/rounding.h"

namespace th = tessel::homology;

namespace {

TEST(TimeText, ReportLines) {
  struct Row {
    double c, w;
    const char* line;
  };
  // Digits shrink as values grow: 99.9 sec is 1.665 min and reads 1.67, while 100 sec reads 1.7.
  // The "out of" part is missing where the two times are close, as with 2.5 and 3, and present for
  // 2.5 and 45.
  const Row rows[] = {
      {2.5, 3, "Total time used: 2.50 sec (0.042 min)."},
      {2.5, 45, "Total time used: 2.50 sec (0.042 min) out of 45 sec (0.8 min)."},
      {12.34, 13, "Total time used: 12.3 sec (0.21 min)."},
      {4000, 4100, "Total time used: 4000 sec (1.1 hours) out of 4100 sec (1.1 hours)."},
      {0.004, 0, "Total time used: 0.00 sec (0.000 min)."},
      {99.9, 100, "Total time used: 99.9 sec (1.67 min)."},
      {100, 7300, "Total time used: 100 sec (1.7 min) out of 7300 sec (2.0 hours)."},
      {3600, 3600, "Total time used: 3600 sec (1.0 hours)."},
  };
  for (const Row& r : rows) {
    // The stream is declared after the timer and so is destroyed before it. Mode 0 at the end of
    // the body keeps the timer from writing to a stream that no longer exists.
    th::programTimer t;
    std::ostringstream out;
    t.firstStream = &out;
    t.message = "Total time used:";
    t.mode = 1;
    t.report(r.c, r.c, r.w);
    EXPECT_EQ(out.str(), std::string(r.line) + "\n") << r.c << " " << r.w;
    t.mode = 0;  // nothing more when it goes
  }
}

// glibc formats in the current rounding direction: upward, 0.004 would
// read 0.01 and 2.5 / 60 would read 0.042 only by chance.
TEST(TimeText, DigitsInRoundToNearestAfterUpwardRounding) {
  std::ostringstream out;
  rigo::rounding::DoubleRounding::setUpward();
  std::fesetround(FE_UPWARD);
  th::writeTimeText(out, 0.004, 0);
  out << ' ';
  th::writeTimeText(out, 2.5, 45);
  // Both directions are read before the reset, and the comparisons wait until rounding to nearest
  // is back, because the direction would otherwise carry over into later code.
  const int after = std::fegetround();
  const int afterSse = rigo::rounding::DoubleRounding::current();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(out.str(), "0.00 sec (0.000 min) 2.50 sec (0.042 min) out of 45 sec (0.8 min)");
  EXPECT_EQ(after, FE_UPWARD);
  EXPECT_EQ(afterSse, FE_UPWARD);
}

TEST(TimeText, StreamKeepsPrecisionAndLeavesFixed) {
  std::ostringstream out;
  // The nine digits of 1/3 after the bar show that the precision set here is in force again once
  // the shorter time figures are written.
  out << std::setprecision(9);
  th::runTimer t;
  out << t << '|' << 1.0 / 3.0;
  const std::string s = out.str();
  EXPECT_EQ(s.substr(s.find('|')), "|0.333333333");
  EXPECT_EQ(s.rfind("0.00 sec (0.000 min)", 0), 0u) << s;
}

TEST(ProgramTimer, WhenItReports) {
  struct Row {
    int mode;
    double elapsed;
    bool first, second;
    const char* message;
    const char* expected;  // on each stream present
  };
  // Mode -1 reports only above one second, so 1.0 is silent and 1.5 is not. Mode 0 is silent even
  // at 5000 seconds, and mode 1 reports however short the run is. A null message falls back to
  // "Time used:".
  const Row rows[] = {
      {-1, 0.5, true, false, nullptr, ""},
      {-1, 1.0, true, false, nullptr, ""},
      {-1, 1.5, true, false, nullptr, "Time used: 1.50 sec (0.025 min).\n"},
      {0, 5000, true, true, nullptr, ""},
      {1, 0.004, true, false, "Aborted after:", "Aborted after: 0.00 sec (0.000 min).\n"},
      {1, 0.5, true, true, "Total time used:", "Total time used: 0.50 sec (0.008 min).\n"},
      {1, 0.5, false, true, nullptr, "Time used: 0.50 sec (0.008 min).\n"},
      {1, 0.5, false, false, nullptr, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.mode) + " " + std::to_string(r.elapsed));
    std::ostringstream a, b;
    th::programTimer t;
    t.firstStream = r.first ? &a : nullptr;
    t.secondStream = r.second ? &b : nullptr;
    t.message = r.message;
    t.mode = r.mode;
    t.report(r.elapsed, r.elapsed, r.elapsed);
    EXPECT_EQ(a.str(), r.first ? r.expected : "");
    EXPECT_EQ(b.str(), r.second ? r.expected : "");
    t.mode = 0;
  }
}

TEST(ProgramTimer, Defaults) {
  EXPECT_EQ(th::processTimer.firstStream, &std::cout);
  EXPECT_EQ(th::processTimer.secondStream, nullptr);
  EXPECT_EQ(th::processTimer.message, nullptr);
  EXPECT_EQ(th::processTimer.mode, -1);
  th::runTimer t;
  EXPECT_GE(t.elapsed(), 0.0);
  EXPECT_LT(t.elapsed(), 60.0);
}

// The global timer reports when the process ends; a short run only when
// forced.
TEST(ProgramTimerDeathTest, ReportsAtProcessEnd) {
  // In this style the child runs the test program anew, so the changes to processTimer stay out of
  // this process and the child's timer starts fresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        th::processTimer.firstStream = &std::cerr;
        th::processTimer.message = "Aborted after:";
        th::processTimer.mode = 1;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^Aborted after: 0\\.[0-9][0-9] sec \\(0\\.[0-9][0-9][0-9] min\\)\\.\n$");
  // The mode is still the default -1 here, and a run this short stays below its threshold, so
  // nothing is written.
  EXPECT_EXIT(
      {
        th::processTimer.firstStream = &std::cerr;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
