/*
 * Draws numbers from SplitMix64 and holds the run's seed, a stream that hands out further seeds,
 * and a shared generator. SetRunSeed restarts both, so call it before any NextSeed whose result
 * must repeat. Saving and restoring copy the raw states, which resumes the sequences midway.
 */
#include "engine/core/random.h"

#include <random>

namespace hw {
namespace {

struct RunSeedState {
  std::uint32_t seed = Random::kDefaultRunSeed;
  Random seeds{Random::kDefaultRunSeed};
  Random shared{Random::kDefaultRunSeed ^ 0x5A5A5A5Au};
};

RunSeedState& Run() {
  static RunSeedState s;
  return s;
}

}  // namespace

void Random::Seed(std::uint32_t seed) { state_ = (static_cast<std::uint64_t>(seed) << 32) | 0x2545F491u; }

std::uint32_t Random::Next() { return static_cast<std::uint32_t>(SplitMix64(state_) >> 32); }

// Keeps 24 bits, which a float holds exactly, so the largest result, 16777215 / 16777216, stays
// below 1.
float Random::Value01() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float lo, float hi) {
  // The negated test also returns lo when a bound is NaN.
  if (!(hi > lo)) return lo;
  return lo + (hi - lo) * Value01();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Range(2, 5) has span 3; a draw of 0x80000000 scales to 1 and returns 3.
  return static_cast<int>(minInclusive + static_cast<std::int64_t>((Next() * span) >> 32));
}

void Random::SetRunSeed(std::uint32_t seed) {
  RunSeedState& s = Run();
  s.seed = seed;
  s.seeds.Seed(seed);
  s.shared.Seed(seed ^ 0x5A5A5A5Au);
}

std::uint32_t Random::RunSeed() { return Run().seed; }

std::uint32_t Random::NextSeed() { return Run().seeds.Next(); }

Random& Random::Shared() { return Run().shared; }

Random::RunState Random::SaveRunState() {
  RunSeedState& s = Run();
  return {s.seed, s.seeds.state_, s.shared.state_};
}

void Random::RestoreRunState(const RunState& state) {
  RunSeedState& s = Run();
  s.seed = state.seed;
  s.seeds.state_ = state.seeds;
  s.shared.state_ = state.shared;
}

std::uint32_t Random::SystemSeed() { return std::random_device{}(); }

}  // namespace hw
