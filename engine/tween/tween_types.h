#pragma once
// Small enums and settings shared by the tweening headers.
#include <cstdint>

#include "engine/core/inplace_function.h"

namespace hw {

// Callables kept inside the tween pool: lambdas capturing a few handles and
// values need no heap, so starting a tween in a frame allocates nothing.
using TweenCallback = InplaceFunction<void(), 64>;
template <typename V>
using TweenGetter = InplaceFunction<V(), 48>;
template <typename V>
using TweenSetter = InplaceFunction<void(V), 48>;

// How a looping tween starts its next loop. Numbered as scene files write them.
enum class LoopType : std::int32_t {
  Restart = 0,      // jump back to the start value
  Yoyo = 1,         // play backwards, then forwards again
  Incremental = 2,  // continue from where the last loop ended (end + change each loop)
};

// How a rotation tween given as Euler angles travels.
enum class RotateMode : std::int32_t {
  Fast = 0,           // the shortest way between the two orientations
  FastBeyond360 = 1,  // the Euler angles numerically, so 0 -> 720 turns twice
};

// Direction changes of a shake.
enum class ShakeRandomness : std::int32_t {
  Full = 0,      // each swing goes somewhere random within the randomness angle
  Harmonic = 1,  // swings alternate sides evenly, with little jitter
};

enum class TweenLog : std::int32_t {
  Default = 0,     // warnings and errors
  Verbose = 1,     // also information lines (capacity growth and the like)
  ErrorsOnly = 2,
};

struct TweenSettings {
  // Slots are always pooled and handles never alias a reused slot (they carry a
  // generation), so this only records the caller's wish.
  bool recycleTweens = false;
  // Exceptions thrown by callbacks, getters or setters are caught, logged as errors and
  // end that tween instead of unwinding through the frame loop.
  bool safeMode = true;
  TweenLog logBehaviour = TweenLog::Default;
  // Slots made ready up front; more are added (with a log line) when they run out.
  int tweenCapacity = 200;
  int sequenceCapacity = 50;
  // Seed of the generator behind shakes; 0 takes the next seed of the run seed
  // (engine/core/random.h), so runs repeat and --seed varies them.
  std::uint32_t randomSeed = 0;
};

}  // namespace hw
