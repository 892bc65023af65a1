/*
 * Shows the number of the current attempt on two labels and stores it once the run really starts.
 * Start picks the key, reads the stored count and takes the number after it; Update waits for a
 * craft to fly, writes that number and later hides the run label. A scene left before take-off
 * therefore leaves the stored count as it was.
 */
#include "game/run/attempt_counter.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/core/word_ids.h"
#include "game/player/player_controller.h"

namespace hw {

std::string AttemptCounter::KeyForActiveScene() {
  const std::string& scene = scenes::ActiveSceneName();
  if (scenes::IsEndless(scene)) return keys::kEndlessAttempts;
  const int level = Prefs::GetInt(keys::kLevelIndex, 0);
  return scenes::IsTwoPlayer(scene) ? keys::TwoPlayerAttempts(level) : keys::LevelAttempts(level);
}

void AttemptCounter::Start() {
  // The level manager has clamped the stored level by now (in its Awake).
  key_ = KeyForActiveScene();
  const std::int32_t stored = std::max<std::int32_t>(Prefs::GetInt(key_, 0), 0);  // a damaged count starts again
  // A stored 6 gives attempt 7 and a stored -3 gives 1. At INT32_MAX the number stays put, since
  // one more would overflow a signed integer.
  attempt_ = stored < INT32_MAX ? stored + 1 : stored;
  ShowLabels();
  if (Text* t = runText.Get()) t->gameObject()->SetActive(true);
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) craft_.emplace_back(pc);
}

void AttemptCounter::ShowLabels() {
  const std::string label = std::string(l10n::Localization::Global().Text(static_cast<int>(WordIDs::ATTEMPT))) + " " +
                            std::to_string(attempt_);
  for (const Ref<Text>* t : {&runText, &failText})
    if (Text* text = t->Get()) text->text = label;
}

void AttemptCounter::Update() {
  if (!counted_) {
    // Either craft flying starts the run (the two-player scene starts both at once).
    bool flying = false;
    for (const Ref<PlayerController>& c : craft_)
      if (const PlayerController* pc = c.Get(); pc && pc->gameStarted) flying = true;
    if (!flying) return;
    // Stays set for the life of this component, so a craft that flies again after a revival adds
    // nothing.
    counted_ = true;
    Prefs::SetInt(key_, attempt_);
    Prefs::Flush();
    hideAtUnscaled_ = Time::unscaledTime() + showSeconds;
    return;
  }
  // A negative time means no hide is pending.
  if (hideAtUnscaled_ >= 0.0f && Time::unscaledTime() >= hideAtUnscaled_) {
    hideAtUnscaled_ = -1.0f;
    if (Text* t = runText.Get()) t->gameObject()->SetActive(false);
  }
}

}  // namespace hw
