// Restarts, the background of a level and the level colours.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "game/core/assist_settings.h"
#include "game/core/progress.h"
#include "game/effects/contrast_outline.h"
#include "game/run/game_manager.h"
#include "game/run/revival_countdown_ui.h"
#include "game/run/run_ads.h"
#include "game/run/scene_change.h"

namespace hw {

// Leaves a run by reloading its scene, and dresses a level with its background object and material
// colours. A restart first has to win the right to leave, then clears the run's state, sets the
// time scale to 1 and starts the reload routine. LevelBackground picks the background from the
// level number and then colours the materials, while the next and previous steps only switch
// backgrounds through the same ShowBackground.
void GameManager::RestartLevel() {
  if (!run::TryBeginLeaving(*this)) return;
  run::ShowInterstitial();
  ResetForRestart();
  Time::setTimeScale(1.0f);
  StartRoutine(ReloadAfterFrame(true));
}

void GameManager::ResetForRestart() {
  isRevivalActive = false;
  revivalUsageCount = 0;
  failSequenceStarted = false;
  // Stops a revival offer still waiting to open, which would otherwise appear after the screens
  // below are hidden.
  StopRunRoutines();
  SetShown(revivalScreen, false);
  SetShown(failScreen, false);
  SetShown(pauseMenu, false);
  isGameOver = true;  // leaving: the watch and the pause keys stand down
}

void GameManager::RestartLevelEndless2X() {
  if (run::IsLeaving(*this)) return;
  run::ShowRewarded(this, [this] {
    // Leaving is claimed only once the reward arrives; if the claim is refused, no coins are
    // banked.
    if (!run::TryBeginLeaving(*this)) return;
    ResetForRestart();
    Time::setTimeScale(1.0f);
    // The coins are summed from the craft in the scene, so this has to come before the reload.
    progress::BankCoins(GetRunCoins());
    StartRoutine(ReloadAfterFrame(true));
  }, "the endless restart's coins");
}

void GameManager::LevelBackground(int levelIndex) {
  const int b = run::BackgroundIndexForLevel(levelIndex);
  // An index past the end keeps the background that is up, but the colours below still follow the
  // level.
  if (b < static_cast<int>(backgrounds.size())) ShowBackground(b);
  LevelBackgroundColor(levelIndex);
}

void GameManager::ShowBackground(int index) {
  if (backgrounds.empty() || index < 0 || index >= static_cast<int>(backgrounds.size())) return;
  for (int i = 0; i < static_cast<int>(backgrounds.size()); ++i)
    if (GameObject* g = backgrounds[static_cast<size_t>(i)].Get()) g->SetActive(i == index);
}

void GameManager::NextBackground() {
  if (backgrounds.empty()) return;
  currentBackgroundIndex += 1;
  // With three backgrounds, index 2 steps to 3 and wraps to 0.
  if (currentBackgroundIndex >= static_cast<int>(backgrounds.size())) currentBackgroundIndex = 0;
  ShowBackground(currentBackgroundIndex);
}

void GameManager::PreviousBackground() {
  if (backgrounds.empty()) return;
  currentBackgroundIndex -= 1;
  if (currentBackgroundIndex < 0) currentBackgroundIndex = static_cast<int>(backgrounds.size()) - 1;
  ShowBackground(currentBackgroundIndex);
}

void GameManager::LevelBackgroundColor(int levelIndex) {
  Color obstacle, background;
  if (isEndlessMode) {
    obstacle = endlessObstacleColor;
    background = endlessBackgroundColor;
  } else if (const LevelColorSet* set = run::ColorSetForLevel(levelColorSets, levelIndex)) {
    obstacle = set->obstacleColor;
    background = set->backgroundColor;
  } else {
    // A level without a colour set leaves both materials and the remembered level untouched.
    return;
  }
  // High contrast changes the obstacles alone; the background keeps its own colour.
  if (assist::Current().highContrast) obstacle = ContrastObstacleColor(obstacle);
  contrastColored_ = assist::Current().highContrast;
  colorLevel_ = levelIndex;
  if (obstacleMaterial) obstacleMaterial->SetMainColor(obstacle);
  if (backgroundMaterial) backgroundMaterial->SetMainColor(background);
}

}  // namespace hw
