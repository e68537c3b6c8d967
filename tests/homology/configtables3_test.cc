// The table of dimension 3, computed with the decision diagrams over all
// 2^26 - 1 configurations, against a table computed independently here.
// Slow: labelled so in CTest. The independent table comes from topology
// alone (connected and Euler characteristic 1, diagram_truth.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "cubes/channels.h"
#include "homology/acyclicconfig.h"
#include "homology/configtables.h"
#include "tests/cubes/channel_capture.h"
#include "tests/homology/cubical_oracle.h"
#include "tests/homology/diagram_truth.h"

namespace tessel::homology {
namespace {

std::vector<int> presentIn(std::uint32_t v) {
  std::vector<int> p;
  for (int n = 0; n < 26; ++n)
    if (v >> n & 1) p.push_back(n);
  return p;
}

// The topological rule against the homology over Z_2 of the faces.
TEST(ConfigTable3, TopologyAgreesWithTheHomologyOfTheFaces) {
  const cubeBoundary rule(3);
  std::mt19937 gen(8);
  for (int k = 0; k < 3000; ++k) {
    std::uint32_t v = 0;
    const unsigned density = gen() % 9 + 1;
    for (int n = 0; n < 26; ++n)
      if (gen() % 10 < density) v |= 1u << n;
    ASSERT_EQ(rule.acyclic(v), acyclicUnionOfFaces(3, presentIn(v))) << v;
  }
}

TEST(ConfigTable3, ComputedTableEqualsTheIndependentOne) {
  const std::vector<bool> truth = cubeBoundary(3).allAnswers();
  std::vector<std::uint8_t> expected(configTables::size(3), 0);
  long long acyclic = 0;
  for (std::uint32_t v = 1; v < (1u << 26); ++v)
    if (truth[v]) {
      expected[v / 8] = static_cast<std::uint8_t>(expected[v / 8] | 1u << (v % 8));
      ++acyclic;
    }
  EXPECT_EQ(acyclic, 25985144);

  {
    capturedChannel msg(msgOut), con(conOut);
    ASSERT_EQ(configTables::compute(3), 0);
    EXPECT_EQ(msg.text.str(), "Computing 3-dimensional configurations... Completed successfully.\n");
    // Progress at every multiple of 153791 below 2^26.
    EXPECT_EQ(con.text.str().size(), 436u * 24u);
  }
  const std::string name = (std::filesystem::temp_directory_path() /
                            ("veldra-table3-" + std::to_string(getpid()))).string();
  ASSERT_EQ(configTables::writeFile(3, name.c_str()), 0);
  std::vector<std::uint8_t> written;
  {
    std::ifstream in(name, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_TRUE(written == expected);
  ASSERT_EQ(configTables::readFile(3, name.c_str()), 0);
  std::filesystem::remove(name);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), configTables::table(3)));

  // isAcyclicConfiguration now answers from the table.
  std::mt19937 gen(9);
  for (int k = 0; k < 1000; ++k) {
    std::uint8_t bytes[4];
    const std::uint32_t v = gen() & ((1u << 26) - 1);
    for (int b = 0; b < 4; ++b) bytes[b] = static_cast<std::uint8_t>(v >> (8 * b));
    bitfield c;
    c.bytes = bytes;
    ASSERT_EQ(isAcyclicConfiguration(3, c), truth[v]) << v;
  }
}

}  // namespace
}  // namespace tessel::homology
