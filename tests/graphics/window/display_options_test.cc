// The display options read from the text of WXREFRESH. The expected bits
// are those of the exact decimal value, worked out by hand.
#include "graphics/window/display_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace rigo::fenra;

// refresh, 2008, 2007, info: bits 0 to 3 of the value.
using Options = std::array<bool, 4>;

// Lists the options in bit order, so one comparison covers all four; preset writes them back in
// the same order.
Options current() { return {refresh_option, option_2008, option_2007, info_option}; }

void preset(const Options& o) {
  refresh_option = o[0];
  option_2008 = o[1];
  option_2007 = o[2];
  info_option = o[3];
}

// Reads the globals as they stand, so it holds only while the other tests put the defaults back.
TEST(DisplayOptions, DefaultsKeepTheBackingStoreAndNothingElse) {
  EXPECT_EQ(current(), (Options{true, false, false, false}));
}

// For "21 7" the number ends at the space: 21 is 10101 in binary, and its low bits 0101 turn on
// refresh and 2007.
TEST(DisplayOptions, ALeadingNumberSetsAllFourFromItsBits) {
  const struct {
    const char* text;
    Options expected;
  } cases[] = {
      {"15", {true, true, true, true}},
      {"8", {false, false, false, true}},
      {"6x", {false, true, true, false}},
      {"0", {false, false, false, false}},
      {"1", {true, false, false, false}},
      {"21 7", {true, false, true, false}},
      // 10^20 - 1 is 15 modulo 16; 2^64 + 16 is 0 modulo 16.
      {"99999999999999999999", {true, true, true, true}},
      {"18446744073709551632", {false, false, false, false}},
  };
  for (const auto& c : cases) {
    // The two starting states are complements, so an option the read left untouched would fail in
    // one of them.
    for (const Options& before : {Options{true, false, false, false}, Options{false, true, true, true}}) {
      SCOPED_TRACE(std::string("'") + c.text + "'");
      preset(before);
      read_display_options(c.text);
      EXPECT_EQ(current(), c.expected);
    }
  }
  preset({true, false, false, false});
}

TEST(DisplayOptions, AnythingButALeadingDigitChangesNothing) {
  // The cast lets the list deduce one element type, const char*.
  for (const char* text : {static_cast<const char*>(nullptr), "", " 8", "-1", "+8", "x15"}) {
    // Were "-1" read as 1, the result would equal the first state; only the second would show it.
    for (const Options& before : {Options{true, false, false, false}, Options{false, true, false, true}}) {
      SCOPED_TRACE(text ? std::string("'") + text + "'" : "unset");
      preset(before);
      read_display_options(text);
      EXPECT_EQ(current(), before);
    }
  }
  preset({true, false, false, false});
}

}  // namespace
