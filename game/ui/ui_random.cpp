#include "game/ui/ui_random.h"

#include <random>

namespace hw {

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
}  // namespace

int UiRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

void UiRandom::Seed(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace hw
