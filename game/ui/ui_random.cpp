/*
 * Both calls go to the shared generator, so Seed also changes other users' draws.
 */
#include "game/ui/ui_random.h"

#include "engine/core/random.h"

namespace hw {

int UiRandom::Range(int minInclusive, int maxExclusive) { return Random::Shared().Range(minInclusive, maxExclusive); }

void UiRandom::Seed(std::uint32_t seed) { Random::Shared().Seed(seed); }

}  // namespace hw
