#pragma once
// Random numbers for everything in a run that picks at random (loading hints and
// backgrounds, pitch jitter, shakes, particles).
//
// Lifetime and seeding rules:
// - One run seed per process. The app sets it once at start-up (from --seed;
//   fixed in headless and screenshot runs so their traces repeat, from the
//   system in windowed play). Before that it is kDefaultRunSeed, so tests that
//   never set it repeat too.
// - A generator made for a component or a system takes its seed from NextSeed():
//   the seeds come from a stream started by SetRunSeed, so they depend only on
//   the run seed and on the order the generators are made in (scene loading
//   order, which is fixed).
// - Shared() is the generator of code without an owner of its own (the UI
//   helpers); SetRunSeed reseeds it too.
// Generators are plain values: copy one to replay its sequence.
#include <cstdint>

namespace hw {

// splitmix64: tiny state, every seed gives a good sequence, the same numbers on
// every platform and standard library. Advances the state and returns the next value.
inline std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class Random {
 public:
  static constexpr std::uint32_t kDefaultRunSeed = 1;

  explicit Random(std::uint32_t seed = kDefaultRunSeed) { Seed(seed); }
  void Seed(std::uint32_t seed);

  std::uint32_t Next();
  // Uniform in [0, 1).
  float Value01();
  // Uniform in [lo, hi); lo when the range is empty or reversed.
  float Range(float lo, float hi);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);

  static void SetRunSeed(std::uint32_t seed);
  static std::uint32_t RunSeed();
  static std::uint32_t NextSeed();
  static Random& Shared();
  // The run seed's stream and the shared generator as they stand, to start a
  // recorded run again with the numbers it drew.
  struct RunState {
    std::uint32_t seed = kDefaultRunSeed;
    std::uint64_t seeds = 0;
    std::uint64_t shared = 0;
  };
  static RunState SaveRunState();
  static void RestoreRunState(const RunState& state);
  // A seed from the operating system, for runs that should differ.
  static std::uint32_t SystemSeed();

 private:
  std::uint64_t state_ = 0;
};

}  // namespace hw
