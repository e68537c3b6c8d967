// Computing, writing and reading the configuration tables. The tables are
// process-wide: the steps run in order in an executable of their own.
#include "homology/configtables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "cubes/channels.h"
#include "cubes/pointregistry.h"
#include "homology/neighbours.h"
#include "tests/cubes/channel_capture.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/cubical_oracle.h"

namespace tessel::homology {
namespace {

namespace fs = std::filesystem;

class ConfigTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("veldra-configtables-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }
  static std::string file(const char* name) { return (dir / name).string(); }
  static fs::path dir;
};

fs::path ConfigTables::dir;

std::vector<std::uint8_t> tableOf(int d) {
  const std::uint8_t* t = configTables::table(d);
  return t ? std::vector<std::uint8_t>(t, t + configTables::size(d)) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> contentsOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The table of the independent answers of every configuration of d.
std::vector<std::uint8_t> independentTable(int d) {
  const int n = neighbourCount(d);
  std::vector<std::uint8_t> t(configTables::size(d), 0);
  for (std::uint32_t v = 0; v < (1u << n); ++v) {
    std::vector<int> present;
    for (int k = 0; k < n; ++k)
      if (v >> k & 1) present.push_back(k);
    if (acyclicUnionOfFaces(d, present)) t[v / 8] = static_cast<std::uint8_t>(t[v / 8] | 1u << (v % 8));
  }
  return t;
}

TEST_F(ConfigTables, SizesAndDimensionsWithoutTables) {
  const std::vector<std::pair<int, int>> sizes = {{0, 0}, {1, 1}, {2, 32}, {3, 8388608},
                                                  {4, 0}, {7, 0}, {8, 0},  {-1, 0}};
  for (const auto& [d, bytes] : sizes) EXPECT_EQ(configTables::size(d), bytes) << d;
  writeBytes(file("any"), std::vector<std::uint8_t>(64, 0xff));
  for (int d : {-1, 0, 4, 5, 6, 7, 8, 30}) {
    EXPECT_EQ(configTables::compute(d), -1) << d;
    EXPECT_EQ(configTables::readFile(d, file("any").c_str()), -1) << d;
    EXPECT_EQ(configTables::writeFile(d, file("out").c_str()), -1) << d;
    EXPECT_EQ(configTables::table(d), nullptr) << d;
  }
  EXPECT_FALSE(fs::exists(file("out")));
  // No table of dimension 3 yet: nothing to write, no file made.
  EXPECT_EQ(configTables::writeFile(3, file("three").c_str()), -1);
  EXPECT_FALSE(fs::exists(file("three")));
  EXPECT_EQ(configTables::readFile(2, nullptr), -1);
  EXPECT_EQ(configTables::writeFile(2, nullptr), -1);
}

TEST_F(ConfigTables, BuiltInTablesAreTheIndependentOnes) {
  EXPECT_EQ(tableOf(1), std::vector<std::uint8_t>{0x06});
  EXPECT_EQ(tableOf(1), independentTable(1));
  EXPECT_EQ(tableOf(2), independentTable(2));
  EXPECT_FALSE(configTables::owned(1));
  EXPECT_FALSE(configTables::owned(2));
}

// Computed by the decision diagrams, and by counting and homology once the
// diagrams stop below the dimension: both times the built-in table, bit
// for bit, now owned.
TEST_F(ConfigTables, ComputedTablesEqualTheBuiltInOnes) {
  const std::vector<std::uint8_t> one = tableOf(1), two = tableOf(2);
  for (int limit : {3, 1, 0}) {
    diagramLimit = limit;
    capturedChannel msg(msgOut);
    ASSERT_EQ(configTables::compute(2), 0);
    const std::string text = msg.text.str();
    if (limit >= 2) {
      EXPECT_EQ(text, "Computing 2-dimensional configurations... Completed successfully.\n");
    } else {
      // The homology path makes the cache of dimension 2 on its first call.
      EXPECT_EQ(text.rfind("Computing 2-dimensional configurations... ", 0), 0u) << text;
      EXPECT_TRUE(text.ends_with("Completed successfully.\n")) << text;
    }
    EXPECT_EQ(tableOf(2), two) << limit;
    EXPECT_TRUE(configTables::owned(2));
    ASSERT_EQ(configTables::compute(1), 0);
    EXPECT_EQ(tableOf(1), one) << limit;
  }
  diagramLimit = 3;
}

TEST_F(ConfigTables, WriteAndReadBack) {
  const std::vector<std::uint8_t> two = tableOf(2);
  ASSERT_EQ(configTables::writeFile(2, file("two").c_str()), 0);
  EXPECT_EQ(contentsOf(file("two")), two);
  ASSERT_EQ(configTables::writeFile(1, file("one").c_str()), 0);
  EXPECT_EQ(contentsOf(file("one")), std::vector<std::uint8_t>{0x06});

  // A longer file: the bytes beyond the table are ignored.
  std::vector<std::uint8_t> other(40);
  for (std::size_t k = 0; k < other.size(); ++k) other[k] = static_cast<std::uint8_t>(17 * k + 3);
  writeBytes(file("other"), other);
  ASSERT_EQ(configTables::readFile(2, file("other").c_str()), 0);
  EXPECT_EQ(tableOf(2), std::vector<std::uint8_t>(other.begin(), other.begin() + 32));

  // A short file or a missing one: -1, and the table stays as it was.
  const std::uint8_t* before = configTables::table(2);
  writeBytes(file("short"), std::vector<std::uint8_t>(two.begin(), two.begin() + 31));
  EXPECT_EQ(configTables::readFile(2, file("short").c_str()), -1);
  EXPECT_EQ(configTables::readFile(2, file("missing").c_str()), -1);
  EXPECT_EQ(configTables::readFile(2, dir.string().c_str()), -1);  // a directory
  EXPECT_EQ(configTables::table(2), before);
  EXPECT_EQ(tableOf(2), std::vector<std::uint8_t>(other.begin(), other.begin() + 32));
  EXPECT_EQ(configTables::writeFile(2, (dir / "no such dir" / "x").string().c_str()), -1);

  ASSERT_EQ(configTables::readFile(2, file("two").c_str()), 0);
  EXPECT_EQ(tableOf(2), two);
  EXPECT_TRUE(configTables::owned(2));
}

// An exception while computing leaves the previous table in place.
TEST_F(ConfigTables, FailedComputationKeepsThePreviousTable) {
  const std::uint8_t* before = configTables::table(2);
  const std::vector<std::uint8_t> contents = tableOf(2);
  const bool owned = configTables::owned(2);
  coordinatesForgotten = true;
  const std::string thrown = thrownText([] { configTables::compute(2); });
  coordinatesForgotten = false;
  EXPECT_EQ(thrown, "Trying to find the number of forgotten coordinates.");
  EXPECT_EQ(configTables::table(2), before);
  EXPECT_EQ(configTables::owned(2), owned);
  EXPECT_EQ(tableOf(2), contents);
}

}  // namespace
}  // namespace tessel::homology
