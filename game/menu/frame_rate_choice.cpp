/*
 * Stores a chosen rate, applies it and then marks the option matching the rate Time reports, so
 * the marks follow what is in force rather than what was clicked.
 */
#include "game/menu/frame_rate_choice.h"

#include "engine/core/time.h"
#include "engine/platform/frame_limiter.h"
#include "engine/prefs/prefs.h"
#include "game/core/frame_rate_setting.h"
#include "game/core/pref_keys.h"

namespace hw {
namespace {

// Entry i belongs to marks[i]; change both together.
constexpr int kOrder[] = {60, 120, kFrameRateDisplay};

}  // namespace

void FrameRateChoice::Choose(int rate) {
  bool known = false;
  for (int r : kOrder) known |= r == rate;
  if (!known) return;
  Prefs::SetInt(keys::kFrameRate, rate);
  Prefs::Flush();
  ApplyFrameRateSetting();
  Refresh();
}

void FrameRateChoice::Refresh() {
  const int in = Time::frameRateSetting();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const bool on = i < std::size(kOrder) && kOrder[i] == in;
    if (marks[i] && marks[i]->activeSelf() != on) marks[i]->SetActive(on);
  }
}

}  // namespace hw
