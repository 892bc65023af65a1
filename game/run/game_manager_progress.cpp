// Progress along the level, the best per level, and the fail and completed screens.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"

namespace hw {

// Turns the craft's x position into a percentage of the way from spawn to finish, keeps the best
// per level in the preferences and fills the fail and completed screens. UpdateProgress works at
// an interval, feeds the bar and saves when the best is beaten. The screens build on the same
// progress values and take the run's coins from GetRunCoins. The fail screen stops the time scale
// at once, the completed screen only after a wait.
void GameManager::UpdateProgress() {
  PlayerController* craft = Craft();
  if (!isProgressSystemActive || !craft) return;
  const float now = Time::time();
  // With an interval of 0.1, a call 0.05 after the last update leaves here, which also limits how
  // often the preferences can be written.
  if (now - lastProgressUpdate < progressUpdateInterval) return;
  lastProgressUpdate = now;
  // When no percentage can be given, the last known progress stays.
  if (auto p = run::ProgressPercent(spawnPosition.x, finishPosition.x, craft->transform()->position().x))
    currentProgress = *p;
  if (!isEndlessMode) currentProgress = run::CapBeforeFinish(currentProgress, craft->hasFinished);
  // In the two-player scene the better of both craft counts.
  float p = currentProgress;
  if (IsTwoPlayerActive()) {
    // The search walks the scene's objects, so its result is kept and the search repeated only
    // while no second craft is held.
    if (!player2_) player2_ = CraftOfPlayer(2);
    if (const PlayerController* p2 = player2_.Get())
      if (auto q = run::ProgressPercent(spawnPosition.x, finishPosition.x, p2->transform()->position().x))
        player2Progress = *q;
    p = std::max(currentProgress, player2Progress);
    if (!isEndlessMode) p = run::CapBeforeFinish(p, craft->hasFinished);
  }
  UpdateProgressUI();
  // Strictly greater, so standing still or flying back writes nothing to the preferences.
  if (p > bestProgress) {
    bestProgress = p;
    SaveBestProgress();
  }
}

void GameManager::SetupProgressBars() {
  SetShown(progressBarContainer, true);
  if (Slider* bar = progressBar.Get()) {
    bar->minValue = 0.0f;
    bar->maxValue = 100.0f;
    // Set without notifying, so listeners on the bar do not take the reset for a change made by
    // the player.
    bar->SetValueWithoutNotify(0.0f);
  }
  // The second bar stays hidden because the first one shows the better of both craft.
  if (Slider* bar2 = player2ProgressBar.Get()) bar2->gameObject()->SetActive(false);
  UpdateProgressUI();
}

void GameManager::UpdateProgressUI() {
  const float shown = isMultiplayerMode ? std::max(currentProgress, player2Progress) : currentProgress;
  if (Slider* bar = progressBar.Get()) bar->SetValueWithoutNotify(shown);
  if (Text* t = progressText.Get()) {
    std::string s = run::PercentF1(shown);
    if (t->text != s) t->text = std::move(s);
  }
}

void GameManager::SaveBestProgress() {
  Prefs::SetFloat(keys::LevelProgressKey(currentLevelIndex), bestProgress);
  Prefs::Flush();
}

int GameManager::GetRunCoins() const {
  int sum = 0;
  // Adds up every craft found, so in a race 12 and 8 coins give 20 for the run.
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) sum += pc->gameCoins;
  return sum;
}

void GameManager::ShowFailScreen() {
  GameObject* screen = failScreen.Get();
  // Without a fail screen nothing below happens, and the time scale is not stopped either.
  if (!screen) return;
  SetShown(revivalScreen, false);
  UpdateFailCoinsTexts();
  UpdateFailProgressUI();
  SetShown(failScreen, true);
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) pc->StopRingVisualsExternal();
  if (SoundManager* music = SoundManager::Instance()) music->RestoreOriginalMusicVolume();
  Log::Info("xxxxxx2222");
  Time::setTimeScale(0.0f);
}

Routine GameManager::ShowFailAfterDelay(float delay) {
  co_await WaitForSeconds(delay);
  ShowFailScreen();
  // Set even when ShowFailScreen found no screen and returned early.
  isGameOver = true;
}

void GameManager::CloseFailScreen() { SetShown(failScreen, false); }

void GameManager::UpdateFailCoinsTexts() {
  const std::string coins = std::to_string(GetRunCoins());
  if (Text* t = failRunCoinsText.Get()) t->text = coins;
  if (Text* t = twoPlayerFailRunCoinsText.Get()) t->text = coins;
}

void GameManager::UpdateFailProgressUI() {
  if (!failProgressSlider && !failProgressPercentText) return;
  float p = isMultiplayerMode ? std::max(currentProgress, player2Progress) : currentProgress;
  // The slider takes a share from 0 to 1: a progress of 104 is clamped to 100 and gives 1.0, while
  // 37 gives 0.37.
  p = std::clamp(p, 0.0f, 100.0f);
  if (Slider* s = failProgressSlider.Get()) s->set_normalizedValue(p / 100.0f);
  if (Text* t = failProgressPercentText.Get()) t->text = run::PercentBeforeRounded(p);
}

void GameManager::ShowCompletedScreen() {
  GameObject* screen = completedScreen.Get();
  if (!screen) return;
  // The first label shows the whole coin balance, the second only what this run collected.
  if (Text* t = singleCompletedRunCoinsText.Get()) t->text = std::to_string(coins::Balance());
  if (Text* t = singleCompletedCollectedGemsText.Get()) t->text = std::to_string(GetRunCoins());
  UpdateCompletedPayoutTexts();
  SetShown(completedScreen, true);
  // The last interval step can leave the bar short of the end, so bar and text are set to full by
  // hand.
  if (Slider* bar = progressBar.Get()) bar->SetValueWithoutNotify(100.0f);
  if (Text* t = progressText.Get()) t->text = "100.0%";
  if (Slider* bar2 = player2ProgressBar.Get()) bar2->SetValueWithoutNotify(100.0f);
  if (SoundManager* music = SoundManager::Instance()) music->RestoreOriginalMusicVolume();
  StartRoutine(FreezeAfterCompleted());
}

void GameManager::UpdateCompletedPayoutTexts() {
  const int coins = GetRunCoins();
  // Each payout is the run's coins times the button's factor: 30 coins at a factor of 3 would show
  // 90. The main menu pays nothing extra, hence the 0.
  if (Text* t = nextLevelPayoutText.Get()) t->text = run::PayoutText(run::kNextLevelCoinTimes * coins);
  if (Text* t = doubleRewardPayoutText.Get()) t->text = run::PayoutText(run::kDoubleRewardCoinTimes * coins);
  if (Text* t = mainMenuPayoutText.Get()) t->text = run::PayoutText(0);
}

Routine GameManager::FreezeAfterCompleted() {
  // The finish glide plays on under the screen for three real seconds; the seconds
  // the window spends without the focus do not count (the player is away).
  float left = run::kCompletedFreezeSeconds;
  // The small tolerance keeps a rounding remainder of the subtractions from costing one more
  // frame.
  while (left > 1e-4f) {
    co_await NextFrame();
    if (Input::HasFocus()) left -= Time::unscaledDeltaTime();
  }
  Log::Info("xxxxxx3333");
  Time::setTimeScale(0.0f);
}

void GameManager::UpdateTwoPlayerCompletedCoinsText() {
  if (Text* t = twoPlayerCompletedRunCoinsText.Get()) t->text = std::to_string(GetRunCoins());
}

void GameManager::UpdateEndlessCompletedCoinsText() {
  if (Text* t = endlessCompletedRunCoinsText.Get()) t->text = std::to_string(GetRunCoins());
}

void GameManager::UpdateEndlessCompletedCollectedGemsText() {
  if (Text* t = endlessCompletedCollectedGemsText.Get()) t->text = std::to_string(GetRunCoins());
}

}  // namespace hw
