/*
 * Turns a cue into one engine or platform call plus one log line, and drops it silently when a
 * value is not positive.
 */
#include "game/core/feel.h"

#include <cmath>
#include <string>

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/core/assist_settings.h"

namespace hw::feel {
namespace {

std::string Milliseconds(float seconds) {
  // Rounded, not cut, so a product just under 300 still reads "300 ms".
  return std::to_string(static_cast<int>(std::lround(seconds * 1000.0f))) + " ms";
}

}  // namespace

void HitStop(float seconds) {
  // Reduce motion: the world never stops short.
  if (!(seconds > 0.0f) || assist::Current().reduceMotion) return;
  Time::HoldWorldTime(seconds);
  Log::Info("[Feel] hit-stop " + Milliseconds(seconds));
}

void Rumble(float strength, float seconds) {
  // The negated form also refuses NaN, which a plain <= 0 test would let through.
  if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
  Platform::Get().Rumble(strength, seconds);
  Log::Info("[Feel] rumble " + ShortestFloatText(strength) + " for " + Milliseconds(seconds));
}

}  // namespace hw::feel
