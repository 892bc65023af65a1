/*
 * Checks the stored frame rate against the permitted choices and hands it to Time, or
 * kFrameRateUnset when the key is absent or its value is no choice.
 */
#include "game/core/frame_rate_setting.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/frame_limiter.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"

namespace hw {
namespace {

bool IsChoice(int v) {
  if (v == kFrameRateDisplay) return true;
  for (int c : kFrameRateChoices)
    if (v == c) return true;
  return false;
}

}  // namespace

void ApplyFrameRateSetting() {
  int setting = kFrameRateUnset;
  if (Prefs::HasKey(keys::kFrameRate)) {
    int v = Prefs::GetInt(keys::kFrameRate, kFrameRateUnset);
    if (IsChoice(v)) setting = v;
    else
      Log::Warning("FrameRate " + std::to_string(v) + " is no frame-rate choice (60, 120 or 0); the scene's own rate applies");
  }
  // Called in every case, so an earlier setting is cleared once the key is gone.
  Time::setFrameRateSetting(setting);
}

}  // namespace hw
