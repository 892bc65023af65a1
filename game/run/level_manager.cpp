/*
 * Switches on one child of levelsParent from the stored level index and carries out the ways of
 * leaving a level. Awake repairs the stored index, then Start reads it, activates the matching
 * child and writes the number on the labels. Each exit claims the departure through
 * run::TryBeginLeaving before it changes anything, so one exit excludes the others. The two
 * forward exits bank coins and load the main menu, while the previous-level and restart exits
 * reset the craft's checkpoint and reload the scene one frame later.
 */
#include "game/run/level_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/core/scene_names.h"
#include "game/core/word_ids.h"
#include "game/loading/skybox_manager.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"
#include "game/run/run_ads.h"
#include "game/run/run_rules.h"
#include "game/run/scene_change.h"

namespace hw {

// The environment loader looks for a level manager through this.
const bool kLevelManagerHooked = (
    SkyboxManager::LevelManagerPresent = [] { return FindObjectOfType<LevelManager>() != nullptr; }, true);

// An unset parent counts as 0 levels, which ClampStoredLevelIndex takes as a reason to leave the
// store alone.
int LevelManager::LevelCount() const {
  GameObject* parent = levelsParent.Get();
  return parent ? static_cast<int>(parent->transform()->children().size()) : 0;
}

void LevelManager::Awake() { ClampStoredLevelIndex(); }

void LevelManager::ClampStoredLevelIndex() {
  // Before any Start reads it: the game manager, the craft's finish and the
  // environment all take the level from the store.
  const int count = LevelCount();
  // Without levels there is no range to clamp to: ClampLevelIndex would give 0, and writing that
  // would wipe out the player's stored level.
  if (count <= 0) return;
  const int stored = Prefs::GetInt(keys::kLevelIndex, 0);
  // With 20 levels a stored 25 becomes 19 and a stored -3 becomes 0; an index in range comes back
  // unchanged and is neither logged nor written.
  const int clamped = run::ClampLevelIndex(stored, count);
  if (clamped == stored) return;
  Log::Warning("[LevelManager] Stored LevelIndex " + std::to_string(stored) + " is outside 0.." +
               std::to_string(count - 1) + ": playing level index " + std::to_string(clamped));
  Prefs::SetInt(keys::kLevelIndex, clamped);
  Prefs::Flush();
}

void LevelManager::Start() {
  isMultiplayer = scenes::IsTwoPlayerExact(scenes::ActiveSceneName());
  currentLevelIndex = Prefs::GetInt(keys::kLevelIndex, 0);
  if (GameObject* parent = levelsParent.Get()) {
    int i = 0;
    for (Transform* child : parent->transform()->children()) {
      const bool on = i == currentLevelIndex;
      // Touches only children whose state differs, so a level that is already on is not switched
      // again.
      if (child->gameObject()->activeSelf() != on) child->gameObject()->SetActive(on);
      ++i;
    }
  }
  // The index is zero-based and the label one-based: index 0 is shown as 1.
  const std::string label = std::string(l10n::Localization::Global().Text(static_cast<int>(WordIDs::LEVEL))) + " " +
                            std::to_string(currentLevelIndex + 1);
  for (const Ref<Text>* t : {&levelcount, &levelcountPauseMenu, &levelcountCompletedScreen, &levelcountFailScreen})
    if (Text* text = t->Get()) text->text = label;
}

// Adds a multiple of the run's coins: with 30 of them, 1 adds 30 and 2 adds 60. Without a game
// manager nothing is banked.
void LevelManager::BankRunCoins(int times) {
  GameManager* gm = FindObjectOfType<GameManager>();
  if (!gm) return;
  progress::BankCoins(times * gm->GetRunCoins());
}

void LevelManager::NextLevel() {
  if (!run::TryBeginLeaving(*this)) return;
  run::ShowInterstitial();
  progress::WriteMenuHandOff(isMultiplayer);
  // The run's coins live in the scene's game manager, so they are banked before the main menu is
  // loaded.
  BankRunCoins(run::kNextLevelCoinTimes);
  if (GameManager* gm = FindObjectOfType<GameManager>()) gm->isGameOver = true;
  // The time scale is global, so a frozen or paused run would otherwise carry its value into the
  // menu.
  Time::setTimeScale(1.0f);
  run::LoadMainMenu();
}

void LevelManager::NextLevel2X() {
  // No interstitial on this path; the doubled coins are granted whether the
  // rewarded advertisement is watched or not.
  if (run::IsLeaving(*this)) return;
  // The check above only looks; the claim is made when the reward action runs. If another exit is
  // taken in the meantime, the claim fails and no coins are added on top.
  run::ShowRewarded(this, [this] {
    if (!run::TryBeginLeaving(*this)) return;
    progress::WriteMenuHandOff(isMultiplayer);
    BankRunCoins(run::kDoubleRewardCoinTimes);
    if (GameManager* gm = FindObjectOfType<GameManager>()) gm->isGameOver = true;
    Time::setTimeScale(1.0f);
    run::LoadMainMenu();
  }, "the doubled coins");
}

void LevelManager::ResetCraftCheckpoint() {
  if (PlayerController* craft = FindObjectOfType<PlayerController>()) craft->ResetCheckpoint();
}

void LevelManager::PreviousLevel() {
  if (run::IsLeaving(*this)) return;
  // The first level has no previous one: the index stays at 0.
  if (currentLevelIndex <= 0) {
    Log::Info("[LevelManager] PreviousLevel: already at the first level");
    return;
  }
  // Claimed only after the first-level check, so a refused press at index 0 leaves the other exits
  // usable.
  if (!run::TryBeginLeaving(*this)) return;
  if (GameObject* parent = levelsParent.Get()) {
    auto& children = parent->transform()->children();
    if (currentLevelIndex < static_cast<int>(children.size()))
      children[static_cast<size_t>(currentLevelIndex)]->gameObject()->SetActive(false);
  }
  currentLevelIndex -= 1;
  // Must be stored before the reload, since the new scene's Start takes its level from the store:
  // from index 4 it comes up with 3.
  Prefs::SetInt(keys::kLevelIndex, currentLevelIndex);
  ResetCraftCheckpoint();
  StartRoutine(ReloadAfterFrame(false));
}

void LevelManager::RestartLevel() {
  if (!run::TryBeginLeaving(*this)) return;
  run::ShowInterstitial();
  ResetCraftCheckpoint();
  if (GameManager* gm = FindObjectOfType<GameManager>()) gm->isGameOver = true;  // leaving
  StartRoutine(ReloadAfterFrame(true));
}

// Waits one frame so that the handler that started the routine has returned before the scene is
// reloaded.
Routine LevelManager::ReloadAfterFrame(bool restart) {
  co_await NextFrame();
  if (restart) run::RestartActiveScene();
  else run::ReloadActiveScene();
}

}  // namespace hw
