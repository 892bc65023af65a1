// The endless scene's restart that banks the run's coins once more after a
// rewarded advertisement (watched or not, as every reward here).
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"
#include "game/run/run_ads.h"

namespace hw {

void GameManager::RestartLevelEndless2X() {
  if (endlessRestartAsked_) return;  // one reward per run: a second press banks nothing more
  endlessRestartAsked_ = true;
  run::ShowRewarded(this, [this] {
    isRevivalActive = false;
    revivalUsageCount = 0;
    failSequenceStarted = false;
    StopRunRoutines();
    SetShown(revivalScreen, false);
    SetShown(failScreen, false);
    SetShown(pauseMenu, false);
    isGameOver = true;
    Time::setTimeScale(1.0f);
    PlayerController::sharedCoins += GetRunCoins();
    Prefs::SetInt(keys::kCoin, PlayerController::sharedCoins);
    Prefs::Flush();
    StartRoutine(ReloadAfterFrame());
  }, "endless restart with coins");
}

}  // namespace hw
