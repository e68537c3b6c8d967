#include "homology/acyclicconfig.h"

#include <cstdint>
#include <vector>

#include "cubes/cube.h"
#include "homology/acyclic.h"
#include "homology/configtables.h"
#include "homology/geometriccomplex.h"
#include "homology/intersection.h"
#include "homology/knownconfigs.h"
#include "homology/neighbours.h"

namespace tessel::homology {

namespace {

// The configuration value of n <= 26 bits, bytes least significant first.
std::uint32_t valueOf(const bitfield& configuration, int n) {
  std::uint32_t v = 0;
  for (int k = 0; k < bitfieldBytes(n); ++k) v |= std::uint32_t{configuration.bytes[k]} << (8 * k);
  return n < 32 ? v & ((std::uint32_t{1} << n) - 1) : v;
}

// The homology answer for the intersection of the origin's cube with the
// selected neighbours.
bool acyclicByHomology(int d, const bitfield& configuration) {
  geometricComplex X;
  buildIntersectionComplex(originCube(d), configuration, X, true);
  return isAcyclicComplex(X);
}

}  // namespace

bool isAcyclicConfiguration(int d, const bitfield& configuration) {
  if (const std::uint8_t* table = configTables::table(d); d >= 1 && table) {
    if (!configuration.defined()) throw "Trying to set values to an undefined bitfield.";
    const std::uint32_t v = valueOf(configuration, neighbourCount(d));
    return (table[v / 8] >> (v % 8)) & 1u;
  }
  if (d < 1) throw "Trying to get a bit field set of non-positive dim.";
  if (d > maxConfigDimension) throw "Too high space dimension.";
  if (!configuration.defined()) throw "Trying to set values to an undefined bitfield.";
  if (d >= knownConfigs::count()) knownConfigs::extend(d + 1);
  if (!knownConfigs::cache(d) && knownConfigs::budgetOf(d) != 0) knownConfigs::allocate(d);
  bitfieldSet* cache = knownConfigs::cache(d);

  // The cache compares whole bytes: bits beyond the configuration in its
  // last byte are cleared in a copy first.
  const int n = neighbourCount(d);
  const int bytes = bitfieldBytes(n);
  bitfield field = configuration;
  std::vector<std::uint8_t> masked;
  const std::uint8_t beyond = static_cast<std::uint8_t>(n % 8 ? 0xffu << (n % 8) : 0u);
  if (cache && (configuration.bytes[bytes - 1] & beyond)) {
    masked.assign(configuration.bytes, configuration.bytes + bytes);
    masked.back() = static_cast<std::uint8_t>(masked.back() & ~beyond);
    field.bytes = masked.data();
  }
  if (cache) {
    const int known = cache->lookup(field);
    if (known >= 0) return known != 0;
  }
  const bool answer = acyclicByHomology(d, field);
  if (cache) cache->store(field, answer);
  return answer;
}

}  // namespace tessel::homology
