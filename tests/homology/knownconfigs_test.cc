// The cache of computed answers: its sizes, budgets and messages. The
// cache is process-wide, so the order of the steps matters and they run
// in an executable of their own.
#include "homology/knownconfigs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cubes/channels.h"
#include "homology/acyclicconfig.h"
#include "homology/neighbours.h"
#include "tests/cubes/channel_capture.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

struct configuration {
  configuration(int d, std::vector<int> neighbours) : present(std::move(neighbours)) {
    bytes.assign(bitfieldBytes(neighbourCount(d)), 0);
    field.bytes = bytes.data();
    for (int n : present) field.set(n);
  }
  std::vector<int> present;
  std::vector<std::uint8_t> bytes;
  bitfield field;
};

// (3^d - 1 + 7) / 8 bytes per field, computed apart.
long long bytesPerField(int d) {
  long long p = 1;
  for (int i = 0; i < d; ++i) p *= 3;
  return (p + 6) / 8;
}

TEST(KnownConfigs, SizesBudgetsAndMessages) {
  // An empty table knows no budget.
  EXPECT_EQ(knownConfigs::count(), 0);
  EXPECT_EQ(knownConfigs::budgetOf(4), -1);

  // The first question of dimension 4 makes the default cache; the same
  // question again takes the cached answer.
  const configuration c(4, {0, 1, 26});  // two opposite faces and an edge
  const bool expected = acyclicUnionOfFaces(4, c.present);
  {
    capturedChannel msg(msgOut);
    EXPECT_EQ(isAcyclicConfiguration(4, c.field), expected);
    EXPECT_EQ(msg.text.str(), "200000 bit fields allocated (2 MB) to speed up 4-dimensional reduction.\n");
  }
  ASSERT_NE(knownConfigs::cache(4), nullptr);
  EXPECT_EQ(knownConfigs::cache(4)->used(), 1);
  EXPECT_EQ(knownConfigs::cache(4)->lookup(c.field), expected ? 1 : 0);
  {
    capturedChannel msg(msgOut);
    EXPECT_EQ(isAcyclicConfiguration(4, c.field), expected);
    EXPECT_EQ(msg.text.str(), "");
  }
  EXPECT_EQ(knownConfigs::cache(4)->used(), 1);
  EXPECT_EQ(knownConfigs::count(), 5);
  EXPECT_EQ(knownConfigs::budgetOf(4), -1);

  {
    capturedChannel msg(msgOut);
    knownConfigs::release(4);
    knownConfigs::release(4);  // nothing left to release
    knownConfigs::release(3);  // never made
    knownConfigs::release(50);
    EXPECT_EQ(msg.text.str(), "1 bit fields for dimension 4 were used.\n");
  }
  EXPECT_EQ(knownConfigs::cache(4), nullptr);

  // A cache made and dropped unused says nothing when it goes; out of
  // range dimensions get none.
  {
    capturedChannel msg(msgOut);
    knownConfigs::allocate(5);
    EXPECT_EQ(msg.text.str(), "236775 bit fields allocated (7 MB) to speed up 5-dimensional reduction.\n");
    msg.text.str("");
    knownConfigs::release(5);
    knownConfigs::allocate(0);
    knownConfigs::allocate(-2);
    knownConfigs::allocate(maxConfigDimension + 1);
    EXPECT_EQ(msg.text.str(), "");
  }
  EXPECT_EQ(knownConfigs::cache(5), nullptr);
  EXPECT_EQ(knownConfigs::cache(0), nullptr);

  // A budget of 0: no cache, every call computes.
  knownConfigs::setBudget(0, 4);
  EXPECT_EQ(knownConfigs::budgetOf(4), 0);
  {
    capturedChannel msg(msgOut);
    EXPECT_EQ(isAcyclicConfiguration(4, c.field), expected);
    EXPECT_EQ(isAcyclicConfiguration(4, c.field), expected);
    EXPECT_EQ(msg.text.str(), "");
  }
  EXPECT_EQ(knownConfigs::cache(4), nullptr);

  // A budget in KB replaces the default size.
  knownConfigs::setBudget(5, 4);
  {
    capturedChannel msg(msgOut);
    EXPECT_EQ(isAcyclicConfiguration(4, c.field), expected);
    EXPECT_EQ(msg.text.str(), "512 bit fields allocated (0 MB) to speed up 4-dimensional reduction.\n");
  }
  EXPECT_EQ(knownConfigs::cache(4)->free(), 511);
}

TEST(KnownConfigs, DefaultBudgetsOfNewDimensions) {
  knownConfigs::setBudget(-3, 6);  // negative: nothing
  EXPECT_EQ(knownConfigs::budgetOf(6), knownConfigs::budgetOf(0));
  knownConfigs::setBudget(100, 0);  // every dimension without a budget
  EXPECT_EQ(knownConfigs::budgetOf(0), 100);
  EXPECT_EQ(knownConfigs::budgetOf(2), 100);
  EXPECT_EQ(knownConfigs::budgetOf(4), 5);  // its own budget stays
  EXPECT_EQ(knownConfigs::budgetOf(12), 100);
  knownConfigs::extend(9);
  EXPECT_EQ(knownConfigs::budgetOf(8), 100);  // copied from dimension 0
  knownConfigs::setBudget(7, -1);  // every dimension
  for (int d = 0; d < 9; ++d) EXPECT_EQ(knownConfigs::budgetOf(d), 7) << d;
  knownConfigs::setBudget(9, maxConfigDimension + 1);  // no cache serves it
  EXPECT_LE(knownConfigs::count(), maxConfigDimension + 1);
}

// Default capacities: the table for d <= 4, (d + d/2) MB of fields above;
// the megabytes reported rounded to the nearest.
TEST(KnownConfigs, DefaultCapacities) {
  const int small[] = {0, 10, 300, 50000, 200000};
  for (int d = 0; d <= 4; ++d) EXPECT_EQ(knownConfigs::capacityOf(d, -1), small[d]) << d;
  for (int d = 5; d <= maxConfigDimension; ++d)
    EXPECT_EQ(knownConfigs::capacityOf(d, -1), (d + d / 2) * 1048576LL / bytesPerField(d)) << d;
  EXPECT_EQ(knownConfigs::capacityOf(5, -1), 236775);
  EXPECT_EQ(knownConfigs::capacityOf(6, -1), 103705);
  EXPECT_EQ(knownConfigs::capacityOf(19, -1), 0);  // one field is 145 MB
  EXPECT_EQ(knownConfigs::capacityOf(20, -1), 0);
  EXPECT_EQ(knownConfigs::capacityOf(3, 8), 8 * 1024 / 4);

  EXPECT_EQ(knownConfigs::capacityOf(7, -1), 38269);  // 10 MB of 274-byte fields
}

}  // namespace
}  // namespace tessel::homology
