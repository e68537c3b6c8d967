// A grid whose coordinates wrap, for the whole test program: the periods
// are installed in the point registry of one dimension before any point of
// it is numbered (the registries are process-wide, so such tests run in
// executables of their own).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cubes/pointregistry.h"

namespace tessel::homology {

class wrappedGrid : public ::testing::Environment {
 public:
  // One period per coordinate of dimension d, 0 for no wrapping.
  explicit wrappedGrid(std::vector<std::int16_t> periods)
      : d_(static_cast<int>(periods.size())), periods_(std::move(periods)) {}
  void SetUp() override {
    registerPoint(nullptr, d_);  // makes the registry, numbers nothing
    registryTable[d_ - 1]->wrapPeriods = periods_.data();
  }
  void TearDown() override { registryTable[d_ - 1]->wrapPeriods = nullptr; }

 private:
  int d_;
  std::vector<std::int16_t> periods_;
};

}  // namespace tessel::homology
