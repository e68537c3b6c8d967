#include "homology/diagrams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "homology/diagramtables.h"
#include "homology/neighbours.h"
#include "tests/cubes/cube_points.h"
#include "tests/cubes/thrown_text.h"
#include "tests/homology/diagram_truth.h"

namespace tessel::homology {
namespace {

// Sets diagram3Choice for one scope.
class choiceOfDiagram {
 public:
  explicit choiceOfDiagram(bool second) : saved_(diagram3Choice) { diagram3Choice = second; }
  ~choiceOfDiagram() { diagram3Choice = saved_; }

 private:
  bool saved_;
};

// A cube with all its neighbours registered; configurations are given as
// values, bit n for neighbour n.
class neighbourhood {
 public:
  explicit neighbourhood(const std::vector<int>& corner) : center(cubeAt(corner)) {
    for (int n = 0; n < neighbourCount(center.dimension()); ++n)
      neighbours.push_back(neighbourByNumber(center, n, true));
  }

  numberedSet<cube> setOf(std::uint32_t value) const {
    numberedSet<cube> set;
    for (std::size_t n = 0; n < neighbours.size(); ++n)
      if ((value >> n) & 1u) set.include(neighbours[n]);
    return set;
  }

  const cube center;
  std::vector<cube> neighbours;
};

struct decision {
  bool answer;
  std::uint32_t asked;  // the bits the diagram set
};

decision decide(const cube& q, int d, const numberedSet<cube>& set) {
  std::uint8_t bytes[4];
  bitfield configuration;
  configuration.attach(bytes, neighbourCount(d));
  decision result;
  result.answer = acyclicByDiagram(q, d, set, configuration);
  result.asked = 0;
  for (int n = 0; n < neighbourCount(d); ++n)
    if (configuration.test(n)) result.asked |= 1u << n;
  return result;
}

std::uint32_t bitsOf(const std::vector<int>& neighbours) {
  std::uint32_t bits = 0;
  for (int n : neighbours) bits |= 1u << n;
  return bits;
}

const std::uint32_t allOf8 = 0xffu, allOf26 = (1u << 26) - 1;

TEST(AcyclicByDiagram, KnownConfigurations) {
  const struct {
    int d;
    std::vector<int> present;
    bool acyclic;
    std::uint32_t asked;
  } cases[] = {
      {1, {0}, true, 3},
      {1, {1}, true, 3},
      {1, {}, false, 3},
      {1, {0, 1}, false, 3},
      {2, {}, false, allOf8},
      {2, {2}, true, bitsOf({0, 1, 2, 5, 6, 7})},
      {2, {0, 1}, false, bitsOf({0, 1, 2, 5})},    // two opposite edges
      {2, {0, 2}, true, bitsOf({0, 1, 2, 5, 7})},  // two edges meeting in a corner
      {2, {0, 1, 2, 3, 4, 5, 6, 7}, false, bitsOf({0, 1, 2, 5})},
      {3, {}, false, allOf26},
      {3, {0, 1, 2, 5, 8, 17}, false, bitsOf({0, 1, 2, 5, 8, 17})},  // the whole boundary
  };
  const neighbourhood around[] = {neighbourhood({-40}), neighbourhood({-40, -40}),
                                  neighbourhood({-40, -40, -40})};
  for (bool second : {false, true}) {
    const choiceOfDiagram choice(second);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "d = " << c.d << ", second " << second << ", value " << bitsOf(c.present));
      const neighbourhood& place = around[c.d - 1];
      const decision got = decide(place.center, c.d, place.setOf(bitsOf(c.present)));
      EXPECT_EQ(got.answer, c.acyclic);
      EXPECT_EQ(got.asked, c.asked);
    }
    // Any single neighbour is acyclic, two opposite faces are not.
    const neighbourhood& three = around[2];
    for (int n = 0; n < 26; ++n)
      EXPECT_TRUE(decide(three.center, 3, three.setOf(1u << n)).answer) << n;
    EXPECT_FALSE(decide(three.center, 3, three.setOf(bitsOf({0, 1}))).answer);
  }
}

const diagramTable& tableOf(int d) {
  if (d == 1) return dimension1Diagram;
  if (d == 2) return dimension2Diagram;
  return diagram3Choice ? dimension3SecondDiagram : dimension3FirstDiagram;
}

std::uint32_t askedAlongPath(const diagramTable& t, std::uint32_t value) {
  std::uint32_t asked = 0;
  for (int k = diagramRoot; k > 1;) {
    const diagramNode& node = t.nodes[k];
    asked |= 1u << node.neighbour;
    k = (value >> node.neighbour) & 1u ? node.ifPresent : node.ifAbsent;
  }
  return asked;
}

// The answer equals the topological one; the bits set are the neighbours
// on the diagram's path, and they settle the answer: changing any
// neighbour the diagram did not ask leaves the topological answer as it is.
void checkAgainstTopology(const neighbourhood& place, std::uint32_t value) {
  const int d = place.center.dimension();
  const cubeBoundary boundary(d);
  const decision got = decide(place.center, d, place.setOf(value));
  const bool truth = boundary.acyclic(value);
  ASSERT_EQ(got.answer, truth) << "value " << value;
  ASSERT_EQ(got.asked, askedAlongPath(tableOf(d), value)) << "value " << value;
  for (int n = 0; n < boundary.neighbours(); ++n) {
    if ((got.asked >> n) & 1u) continue;
    ASSERT_EQ(boundary.acyclic(value ^ (1u << n)), truth) << value << " " << n;
  }
}

TEST(AcyclicByDiagram, AgreesWithTopology) {
  const neighbourhood one({300}), two({300, 300}), three({300, 300, 300});
  for (std::uint32_t v = 0; v < 4; ++v) checkAgainstTopology(one, v);
  for (std::uint32_t v = 0; v < 256; ++v) checkAgainstTopology(two, v);
  std::mt19937 random(18);
  for (bool second : {false, true}) {
    const choiceOfDiagram choice(second);
    for (int i = 0; i < 3000; ++i) {
      // Sparse and dense configurations as well as even ones.
      const std::uint32_t a = random() & allOf26, b = random() & allOf26;
      const std::uint32_t value = i % 3 == 0 ? a : i % 3 == 1 ? a & b : a | b;
      checkAgainstTopology(three, value);
    }
  }
}

TEST(AcyclicByDiagram, UnregisteredNeighboursCountAsAbsent) {
  // Only neighbours 0 and 2 of this cube are registered; 2 is present.
  const cube q = cubeAt({-2000, 2000});
  const cube right = neighbourByNumber(q, 2, true);
  neighbourByNumber(q, 0, true);
  numberedSet<cube> set;
  set.include(right);
  // The path asks 0, 1, 2, 5, 6, 7: bit 0 is set though 0 is absent, the
  // unregistered 1, 5, 6 and 7 keep their bits clear.
  const decision got = decide(q, 2, set);
  EXPECT_TRUE(got.answer);
  EXPECT_EQ(got.asked, bitsOf({0, 2}));

  // Nothing around this cube is registered: the empty configuration.
  const cube alone = cubeAt({-2000, 2000, 2000});
  for (bool second : {false, true}) {
    const choiceOfDiagram choice(second);
    const decision none = decide(alone, 3, numberedSet<cube>());
    EXPECT_FALSE(none.answer);
    EXPECT_EQ(none.asked, 0u);
  }
}

TEST(AcyclicByDiagram, OtherDimensionsThrow) {
  const cube q4 = cubeAt({1, 2, 3, 4});
  const cube q3 = cubeAt({1, 2, 3});
  std::uint8_t bytes[11] = {};
  bitfield configuration;
  configuration.attach(bytes, 80);
  const numberedSet<cube> set;
  for (int d : {4, 0, -1, 5}) {
    const cube& q = d == 4 ? q4 : q3;
    EXPECT_EQ(thrownText([&] { acyclicByDiagram(q, d, set, configuration); }),
              "Trying to use a BDD for dimension other than 1-3.")
        << d;
  }
}

}  // namespace
}  // namespace tessel::homology
