// Answers for neighbourhood configurations from the tables, the cache and
// the homology of intersection complexes, each against the independent
// answer of the union of faces.
#include "homology/acyclicconfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "homology/acyclic.h"
#include "homology/configtables.h"
#include "homology/intersection.h"
#include "homology/knownconfigs.h"
#include "homology/neighbours.h"
#include "homology/random.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

// A configuration in a buffer with room beyond its last byte.
struct configuration {
  explicit configuration(int d) : bits(neighbourCount(d)), bytes(bitfieldBytes(bits) + 1, 0) {
    field.bytes = bytes.data();
  }
  configuration(int d, std::uint64_t value) : configuration(d) {
    for (int n = 0; n < bits && n < 64; ++n)
      if (value >> n & 1) field.set(n);
  }
  std::vector<int> present() const {
    std::vector<int> p;
    for (int n = 0; n < bits; ++n)
      if (field.test(n)) p.push_back(n);
    return p;
  }
  int bits;
  std::vector<std::uint8_t> bytes;
  bitfield field;
};

configuration randomConfiguration(std::mt19937_64& gen, int d) {
  configuration c(d);
  // Densities from sparse to full, so that both answers occur.
  const unsigned density = static_cast<unsigned>(gen() % 9) + 1;
  for (int n = 0; n < c.bits; ++n)
    if (gen() % 10 < density) c.field.set(n);
  return c;
}

bool byHomology(const configuration& c, int d) {
  geometricComplex X;
  buildIntersectionComplex(originCube(d), c.field, X, true);
  return isAcyclicComplex(X);
}

TEST(AcyclicConfiguration, BuiltInTablesOfOneAndTwoDimensions) {
  EXPECT_FALSE(isAcyclicConfiguration(1, configuration(1, 0).field));
  EXPECT_TRUE(isAcyclicConfiguration(1, configuration(1, 1).field));
  EXPECT_TRUE(isAcyclicConfiguration(1, configuration(1, 2).field));
  EXPECT_FALSE(isAcyclicConfiguration(1, configuration(1, 3).field));
  for (std::uint64_t v : {1, 4, 5}) EXPECT_TRUE(isAcyclicConfiguration(2, configuration(2, v).field)) << v;
  for (std::uint64_t v : {0, 3, 255}) EXPECT_FALSE(isAcyclicConfiguration(2, configuration(2, v).field)) << v;
  int acyclic1 = 0, acyclic2 = 0;
  for (std::uint64_t v = 0; v < 4; ++v) acyclic1 += isAcyclicConfiguration(1, configuration(1, v).field);
  for (std::uint64_t v = 0; v < 256; ++v) acyclic2 += isAcyclicConfiguration(2, configuration(2, v).field);
  EXPECT_EQ(acyclic1, 2);
  EXPECT_EQ(acyclic2, 116);
  // Bits beyond the two of dimension 1 are not part of the configuration.
  configuration stray(1, 1);
  stray.bytes[0] = 0xfd;
  EXPECT_TRUE(isAcyclicConfiguration(1, stray.field));
}

// Every configuration of the square: the built-in table, the homology of
// the intersection complex and the union of faces agree.
TEST(AcyclicConfiguration, AllConfigurationsOfTheSquare) {
  for (std::uint64_t v = 0; v < 256; ++v) {
    const configuration c(2, v);
    const bool expected = acyclicUnionOfFaces(2, c.present());
    ASSERT_EQ(isAcyclicConfiguration(2, c.field), expected) << v;
    seedRandom(static_cast<unsigned>(v));
    ASSERT_EQ(byHomology(c, 2), expected) << v;
  }
  for (std::uint64_t v = 0; v < 4; ++v) {
    const configuration c(1, v);
    ASSERT_EQ(byHomology(c, 1), acyclicUnionOfFaces(1, c.present())) << v;
  }
}

// Dimensions 3 and 4 have no table: the answers come from the homology
// (and then the cache); both agree with the union of faces.
TEST(AcyclicConfiguration, RandomConfigurationsOfThreeAndFourDimensions) {
  std::mt19937_64 gen(17);
  for (int d : {3, 4}) {
    ASSERT_EQ(configTables::table(d), nullptr);
    const int samples = d == 3 ? 20000 : 3000;
    int acyclic = 0;
    for (int k = 0; k < samples; ++k) {
      const configuration c = randomConfiguration(gen, d);
      const bool expected = acyclicUnionOfFaces(d, c.present());
      ASSERT_EQ(isAcyclicConfiguration(d, c.field), expected) << d << " " << k;
      ASSERT_EQ(isAcyclicConfiguration(d, c.field), expected) << d << " " << k;  // cached
      acyclic += expected;
    }
    EXPECT_GT(acyclic, samples / 10) << d;
    EXPECT_LT(acyclic, samples - samples / 10) << d;
  }
}

// Bits 26 to 31 in the last byte of a three-dimensional configuration
// change neither the answer nor the cached field.
TEST(AcyclicConfiguration, BitsBeyondTheConfigurationAreMasked) {
  configuration c(3, (1u << 0) | (1u << 5) | (1u << 25));
  const bool expected = acyclicUnionOfFaces(3, c.present());
  ASSERT_EQ(isAcyclicConfiguration(3, c.field), expected);
  const int used = knownConfigs::cache(3)->used();
  c.bytes[3] |= 0xfc;
  c.bytes[4] = 0xff;
  EXPECT_EQ(isAcyclicConfiguration(3, c.field), expected);
  EXPECT_EQ(knownConfigs::cache(3)->used(), used);
  EXPECT_EQ(c.bytes[3] & 0xfc, 0xfc);  // the caller's field is left as it was
}

TEST(AcyclicConfiguration, Refusals) {
  const bitfield undefined;
  EXPECT_EQ(thrownText([&] { isAcyclicConfiguration(2, undefined); }),
            "Trying to set values to an undefined bitfield.");
  EXPECT_EQ(thrownText([&] { isAcyclicConfiguration(5, undefined); }),
            "Trying to set values to an undefined bitfield.");
  const configuration c(1, 1);
  EXPECT_EQ(thrownText([&] { isAcyclicConfiguration(0, c.field); }),
            "Trying to get a bit field set of non-positive dim.");
  EXPECT_EQ(thrownText([&] { isAcyclicConfiguration(-4, c.field); }),
            "Trying to get a bit field set of non-positive dim.");
  for (int d : {20, 25, 26, 1000})
    EXPECT_EQ(thrownText([&] { isAcyclicConfiguration(d, c.field); }), "Too high space dimension.")
        << d;
  EXPECT_LE(knownConfigs::count(), maxConfigDimension + 1);  // no table sized for them
}

}  // namespace
}  // namespace tessel::homology
