// The one failure path of the kernel strings: a block that cannot be
// obtained ends the process. Each case runs in a child whose address space
// is capped just above what it already uses, so that a large block fails.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "address_space.h"
#include "graphics/kernel/exit_status.h"
#include "graphics/kernel/frstring.h"

// Under the address sanitizer a failed allocation returns null, as the C
// allocator does, instead of ending the process with the sanitizer's report.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace rf = rigo::fenra;

namespace {

using kernel_test::cap_address_space;

const char* const message = "^Not enough memory for frstring!\n";

TEST(KernelStringDeathTest, NoMemoryEndsTheProcessOnStderr) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        cap_address_space();
        rf::frstring s("text");
        s.reserve(INT_MAX);
      },
      ::testing::ExitedWithCode(rf::fatalExitStatus), message);
  EXPECT_EXIT(
      {
        cap_address_space();
        rf::flexstring s("text");
        s.reserve(INT_MAX);
      },
      ::testing::ExitedWithCode(rf::fatalExitStatus), message);
  // A text beyond the int range cannot be held at all.
  EXPECT_EXIT(
      {
        rf::frstring s;
        const char chars[] = "x";
        s.assign_chars(chars, static_cast<std::size_t>(INT_MAX) + 1);
      },
      ::testing::ExitedWithCode(rf::fatalExitStatus), message);
}

}  // namespace
