// Tests that set the coefficient modulus get plain integers back after.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "cubes/modinteger.h"
#include "homology/chain.h"

namespace tessel::homology {

class withModulus : public ::testing::Test {
 protected:
  void TearDown() override { coefModulus = 0; }
};

// The terms of a chain as (element, coefficient) pairs, in its order.
inline std::vector<std::pair<int, int>> termsOf(const chain& c) {
  std::vector<std::pair<int, int>> terms;
  for (int i = 0; i < c.length(); ++i) terms.emplace_back(c.number(i), static_cast<int>(c.coefficient(i)));
  return terms;
}

}  // namespace tessel::homology
