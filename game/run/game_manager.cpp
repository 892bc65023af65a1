/*
 * Carries a play scene from set-up to its end. Start settles the kind of scene and the panels,
 * then launches CheckGameState, a routine that polls the craft for death and finish, while Update
 * handles progress, keys and the pause button each frame. Both sides meet in isGameOver and
 * isRevivalActive, which with the global time scale decide whether the run may be paused. Leaving
 * for the menu or another level first has to pass run::TryBeginLeaving, and the scene load follows
 * a frame later.
 */
#include "game/run/game_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/audio/sound_manager.h"
#include "game/core/assist_settings.h"
#include "game/core/coin_bank.h"
#include "game/core/dev_mode.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/core/scene_names.h"
#include "game/core/tags.h"
#include "game/menu/assist_panel.h"
#include "game/player/player_controller.h"
#include "game/run/level_manager.h"
#include "game/run/revival_countdown_ui.h"
#include "game/run/run_ads.h"
#include "game/run/scene_change.h"
#include "game/ui/show_animator_base.h"

namespace hw {

void GameManager::SetShown(const Ref<GameObject>& obj, bool shown) {
  ShowAnimatorBase::SetPanelShown(obj.Get(), shown);
}

bool GameManager::IsShown(const Ref<GameObject>& obj) { return ShowAnimatorBase::PanelShown(obj.Get()); }

PlayerController* GameManager::Craft() const { return playerController.Get(); }

void GameManager::OnEnable() {
  if (!levelManager) levelManager = FindObjectOfType<LevelManager>();
}

void GameManager::Start() {
  if (!levelManager) levelManager = FindObjectOfType<LevelManager>();
  playerController = FindObjectOfType<PlayerController>();
  isRevivalActive = false;
  revivalUsageCount = 0;
  currentLevelIndex = Prefs::GetInt(keys::kLevelIndex, 0);
  // Needs currentLevelIndex for the progress key and sets isEndlessMode and isMultiplayerMode,
  // which the steps below branch on, so it has to stay between the two.
  InitializeProgressSystem();
  if (SoundManager* music = SoundManager::Instance()) music->ApplyTemporaryMusicLimit();
  if (isMultiplayerMode) InitializeTwoPlayerState();
  SetShown(developerPanel, dev::Enabled());

  if (!levelManager && !isEndlessMode) return;  // no state watch without a level manager

  SetShown(failScreen, false);
  SetShown(completedScreen, false);
  SetShown(pauseMenu, false);
  UpdatePauseButtonVisibility();
  if (revivalScreen) {
    SetShown(revivalScreen, false);
    // revivalBound_ keeps a repeated Start from adding a second listener, which would run
    // UseRevival twice for one press.
    if (Button* b = revivalButton.Get(); b && !revivalBound_) {
      b->onClick.AddListener(this, [this] { UseRevival(); });
      revivalBound_ = true;
    }
    if (RevivalCountdownUI* countdown = revivalCountdownUI.Get()) {
      countdown->onCountdownFinished.RemoveAll();
      countdown->onCountdownFinished.Add(this, &GameManager::OnRevivalCountdownFinished);
    }
  }
  LevelBackground(currentLevelIndex);
  // Launched last, so the first poll sees the counters reset and the scene kind known.
  checkGameStateRoutine = StartRoutine(CheckGameState());
}

void GameManager::InitializeProgressSystem() {
  const std::string& sceneName = scenes::ActiveSceneName();
  isEndlessMode = scenes::IsEndless(sceneName);
  isMultiplayerMode = scenes::IsTwoPlayer(sceneName);
  if (isEndlessMode) {
    isProgressSystemActive = false;
    SetShown(progressBarContainer, false);
  } else {
    isProgressSystemActive = true;
  }
  SetShown(revivalScreen, false);
  maxRevivalUses = isEndlessMode ? 3 : run::kUnlimitedRevivals;
  if (PlayerController* craft = Craft()) spawnPosition = craft->transform()->position();
  if (!isEndlessMode) {
    if (World* w = World::Current())
      if (GameObject* finish = w->FindWithTag(tags::kFinish)) finishPosition = finish->transform()->position();
    bestProgress = Prefs::GetFloat(keys::LevelProgress(currentLevelIndex), 0.0f);
    SetupProgressBars();
  }
  currentProgress = 0.0f;
  player2Progress = 0.0f;
}

// PauseGame sets the time scale to 0, so this is false while the game is paused. Update relies on
// that to tell a paused run from one that can still be paused.
bool GameManager::CanPauseNow() const {
  PlayerController* craft = Craft();
  return craft && craft->gameStarted && !isRevivalActive && !isGameOver && Time::timeScale() > 0.0f;
}

void GameManager::UpdatePauseButtonVisibility() {
  GameObject* button = PauseButton.Get();
  if (!button) return;
  const bool want = CanPauseNow();
  if (button->activeSelf() != want) button->SetActive(want);
}

void GameManager::Update() {
  if (isMultiplayerMode) UpdateTwoPlayerStart();
  UpdateProgress();
  if (isMultiplayerMode) UpdateTwoPlayerResult();
  // The button and the controller's confirm take the offer at once; the revive key
  // (Space) only once the panel has been up a moment, as Space is also what a
  // player taps to fly.
  if (Actions::Pressed(Action::Revive) && isRevivalActive && IsShown(revivalScreen) &&
      Time::unscaledTimeAsDouble() - revivalShownAt_ >= run::kRevivalSpaceDelaySeconds - 1e-6)
    UseRevival();
  // The high-contrast look switched in the pause menu recolours the obstacles at once.
  if (colorLevel_ >= 0 && contrastColored_ != assist::Current().highContrast) LevelBackgroundColor(colorLevel_);
  const bool assistOpen = assistPanel && assistPanel->HoldsKeys();
  const bool pauseKey = Actions::Pressed(Action::Pause) && !assistOpen;
  if (pauseKey) {
    // With the menu up and the scale at 0 the key resumes; with the menu hidden and the craft
    // flying it pauses. Before take-off, or while an offer is open, neither branch applies and the
    // key does nothing.
    if (IsShown(pauseMenu) && !CanPauseNow()) ResumeGame();
    else if (!IsShown(pauseMenu) && CanPauseNow()) PauseGame();
  } else if (Input::FocusLostThisFrame() && !IsShown(pauseMenu) && CanPauseNow()) {
    // Players expect a run to hold itself when they switch away.
    Log::Info("[GameManager] Window lost focus: pausing");
    PauseGame();
  }
  UpdatePauseButtonVisibility();
}

// Ends when the run is over or the fail screen has been scheduled; a revival offer leaves it
// running. The craft is fetched again on every round because its handle can become empty while the
// routine waits.
Routine GameManager::CheckGameState() {
  while (true) {
    if (isGameOver) co_return;
    PlayerController* craft = Craft();
    if (!craft) {
      co_await WaitForSeconds(0.1);
      continue;
    }
    bool checkFinish = true;
    if (!isMultiplayerMode && craft->isDead) {
      // In the endless scene, where the limit is 3, a death with 0, 1 or 2 revivals used opens an
      // offer and a death with 3 used goes on to the fail screen. In the two-player scene deaths
      // are not handled here.
      if (!isRevivalActive && revivalUsageCount < maxRevivalUses) {
        StartRevival();
        co_await WaitForSeconds(0.5);
      } else if (revivalUsageCount < maxRevivalUses) {
        // The offer is open: its countdown decides.
      } else {
        if (!failSequenceStarted) {
          failSequenceStarted = true;
          StartRoutine(ShowFailAfterDelay(failScreenDelay));
        }
        co_return;
      }
    }
    // Half a second may have passed since the first look, so the earlier pointer can no longer be
    // relied on.
    craft = Craft();
    if (checkFinish && !isEndlessMode && craft && craft->hasFinished) {
      currentProgress = 100.0f;
      // A level already stored at 100 is not saved again.
      if (bestProgress < 100.0f) {
        bestProgress = 100.0f;
        SaveBestProgress();
      }
      if (!isMultiplayerMode) {
        for (PlayerController* pc : FindObjectsOfType<PlayerController>()) pc->StopRingVisualsExternal();
        ShowCompletedScreen();
      }
      // Set for both modes, although the two-player scene does not get its result screen from
      // here. The loop sees it on its next round and ends.
      isGameOver = true;
    }
    co_await WaitForSeconds(0.1);
  }
}

void GameManager::PauseGame() {
  if (isGameOver || isRevivalActive) return;
  Log::Info("xxxxxx4444");
  Time::setTimeScale(0.0f);
  SetShown(pauseMenu, true);
  if (SoundManager* music = SoundManager::Instance()) music->FadeMusicToZeroForPause();
}

void GameManager::ResumeGame() {
  // The same guard as in PauseGame: without it a resume could set the time scale back to 1 under
  // an open offer or a finished run.
  if (isGameOver || isRevivalActive) return;
  Time::setTimeScale(1.0f);
  SetShown(pauseMenu, false);
  if (SoundManager* music = SoundManager::Instance()) music->RestoreMusicAfterPause();
}

void GameManager::MainMenu() {
  if (!run::TryBeginLeaving(*this)) return;
  StartRoutine(LeaveForMenu());
}

Routine GameManager::LeaveForMenu() {
  run::ShowInterstitial();
  Time::setTimeScale(0.0f);
  // From here PauseGame and ResumeGame return at once, so neither can change the time scale during
  // the frame waited below.
  isGameOver = true;
  co_await NextFrame();
  run::LoadMainMenu();
}

// Only makes sure the craft is known. The death itself is picked up by CheckGameState, which reads
// isDead.
void GameManager::OnPlayerDeath() {
  if (!playerController) playerController = FindObjectOfType<PlayerController>();
}

namespace {

bool DeveloperActionAllowed(const char* action) {
  if (dev::Enabled()) return true;
  Log::Warning(std::string("[GameManager] ") + action + " is a developer action: start the game with --dev to use it");
  return false;
}

}  // namespace

void GameManager::DebugLoadLevel() {
  // The developer check comes first, so a refused action never begins leaving the scene.
  if (!DeveloperActionAllowed("DebugLoadLevel") || !run::TryBeginLeaving(*this)) return;
  // Stored before the reload because Start reads the level from this key when the scene comes up
  // again.
  Prefs::SetInt(keys::kLevelIndex, debugLevelIndex);
  Prefs::Flush();
  StartRoutine(ReloadAfterFrame(false));
}

Routine GameManager::ReloadAfterFrame(bool restart) {
  co_await NextFrame();
  if (restart) run::RestartActiveScene();
  else run::ReloadActiveScene();
}

void GameManager::ResetAllData() {
  if (!DeveloperActionAllowed("ResetAllData")) return;
  Prefs::DeleteAll();
}

void GameManager::AddCoins() {
  if (!DeveloperActionAllowed("AddCoins")) return;
  coins::Store(1000);
  Prefs::Flush();
}

void GameManager::UnlockAllLevels() {
  if (!DeveloperActionAllowed("UnlockAllLevels")) return;
  progress::UnlockAllLevels();
}

}  // namespace hw
