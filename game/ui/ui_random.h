#pragma once
// The random picks of the UI helpers (loading backgrounds and hints, object
// activation), drawn from the shared generator that the run seed seeds.
#include <cstdint>

namespace hw {

class UiRandom {
 public:
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  static void Seed(std::uint32_t seed);
};

}  // namespace hw
