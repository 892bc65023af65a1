#pragma once
// The run manager of a play scene: tells the kind of scene, prepares the run,
// watches it every 0.1 s (revival offer, fail, completion), pauses and resumes
// (buttons, Escape and P, and the window losing focus or being minimised while
// the craft flies), restarts and leaves for the menu. The run is driven through
// the global time scale: 0 freezes everything on scaled time.
//
// The component is split by concern:
//   game_manager.cpp           set-up, the frame, the state watch, pause, leaving, developer actions
//   game_manager_revival.cpp   the revival offer and the revive action
//   game_manager_progress.cpp  progress sampling and the fail and completed screens
//   game_manager_levels.cpp    restarts, backgrounds and level colours
//   game_manager_two_player.cpp  the two-player race: shared rings, streak, combo, results
//
// Everything here lives with its scene; components find the game manager by a
// type search of the active scene.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/player/craft_run.h"
#include "game/run/level_color_set.h"
#include "game/run/run_rules.h"

namespace hw {

class AssistPanel;

class Button;
class LevelManager;
class PlayerController;
class RevivalCountdownUI;
class Slider;
class Text;

class GameManager : public CraftRun {
 public:
  // --- Panels and texts set in the scene
  Ref<GameObject> pauseMenu;
  // The assist settings opened from the pause menu: while it has the keys, the
  // pause key does not resume the run (its Back returns to the pause menu).
  Ref<AssistPanel> assistPanel;
  Ref<GameObject> failScreen;
  Ref<GameObject> completedScreen;
  Ref<GameObject> revivalScreen;
  Ref<RevivalCountdownUI> revivalCountdownUI;
  Ref<Text> revivalChancesText;
  Ref<Text> failRunCoinsText;
  Ref<Text> twoPlayerFailRunCoinsText;
  Ref<Slider> failProgressSlider;
  Ref<Text> failProgressPercentText;
  Ref<Text> singleCompletedRunCoinsText;
  Ref<Text> singleCompletedCollectedGemsText;
  Ref<Text> twoPlayerCompletedRunCoinsText;
  Ref<Text> twoPlayerCompletedCollectedGemsText;
  Ref<Text> endlessCompletedRunCoinsText;
  Ref<Text> endlessCompletedCollectedGemsText;
  Ref<Text> sharedCoinsText;
  // What each button of the completed screen adds to the balance ("+N"), so the
  // balance shown plus the chosen button's figure is what the menu then shows.
  Ref<Text> nextLevelPayoutText;
  Ref<Text> doubleRewardPayoutText;
  Ref<Text> mainMenuPayoutText;
  Ref<Button> revivalButton;
  float revivalTime = 3.0f;
  std::int32_t currentLevelIndex = 0;
  std::vector<Ref<GameObject>> backgrounds;
  Ref<GameObject> progressBarContainer;
  Ref<Slider> progressBar;
  Ref<Slider> player2ProgressBar;
  Ref<Text> progressText;
  std::shared_ptr<Material> obstacleMaterial;
  std::shared_ptr<Material> backgroundMaterial;
  Ref<GameObject> PauseButton;
  std::vector<LevelColorSet> levelColorSets = LevelColorSet::Defaults();
  Color endlessObstacleColor{0, 1, 1, 1};
  Color endlessBackgroundColor{0, 1, 1, 1};
  std::int32_t debugLevelIndex = 0;
  // The developer panel: shown only when the game runs with --dev.
  Ref<GameObject> developerPanel;

  // --- Found and kept at start
  Ref<LevelManager> levelManager;
  Ref<PlayerController> playerController;
  std::int32_t currentBackgroundIndex = 0;

  // --- Run state
  bool isGameOver = false;
  bool isRevivalActive = false;
  std::int32_t revivalUsageCount = 0;
  std::int32_t maxRevivalUses = 3;
  RoutineHandle checkGameStateRoutine;
  RoutineHandle delayedRevivalRoutine;
  float failScreenDelay = 0.75f;
  bool failSequenceStarted = false;
  Vec3 spawnPosition{0, 0, 0};
  Vec3 finishPosition{0, 0, 0};
  float currentProgress = 0.0f;
  float bestProgress = 0.0f;
  float player2Progress = 0.0f;
  bool isProgressSystemActive = false;
  bool isEndlessMode = false;
  bool isMultiplayerMode = false;
  float progressUpdateInterval = 0.1f;
  float lastProgressUpdate = 0.0f;

  // --- Two-player race (the two-player scene only)
  struct RingOutState {
    bool p1Out = false;
    bool p2Out = false;
  };
  Ref<GameObject> P1Win;
  Ref<GameObject> P2Win;
  Ref<GameObject> P1Lose;
  Ref<GameObject> P2Lose;
  bool multiplayerStarted = false;
  bool twoPlayerResultShown = false;
  bool hasRecentRings = false;             // the recent-ring queue exists
  std::deque<std::int32_t> recentRings;    // the last 10 counted rings, oldest first
  std::map<std::int32_t, RingOutState> ringOutById;
  std::int32_t sharedConsecutiveRings = 0;
  bool sharedComboActive = false;
  std::int32_t currentCoinMultiplier = 1;

  // --- Engine callbacks
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // --- Run control
  Routine CheckGameState();
  void PauseGame();
  void ResumeGame();
  void MainMenu();
  void OnPlayerDeath() override;
  void UpdatePauseButtonVisibility();
  bool IsLevelCompleted() const { return bestProgress >= 100.0f; }
  // The pause button's condition: a craft that flies, no offer open, the run on, time running.
  bool CanPauseNow() const;

  // --- Developer actions (refused without --dev)
  void DebugLoadLevel();
  void ResetAllData();
  void AddCoins();
  void UnlockAllLevels();

  // --- Revival
  void StartRevival();
  void UseRevival();
  void OnRevivalCountdownFinished();
  void UpdateRevivalChancesText();
  // What a rewarded advertisement (watched or not) leads to.
  void Revive();
  // Where a revival puts the craft back: its checkpoint of this scene when it has
  // passed one (at z 0), else the spawn position.
  Vec3 RevivalPoint() const;

  // --- Progress and result screens
  void UpdateProgress();
  void SetupProgressBars();
  void UpdateProgressUI();
  void SaveBestProgress();
  float GetCurrentProgress() const { return currentProgress; }
  float GetBestProgress() const { return bestProgress; }
  float GetPlayer2Progress() const { return player2Progress; }
  int GetRunCoins() const;
  void ShowFailScreen();
  Routine ShowFailAfterDelay(float delay);
  void CloseFailScreen();
  void UpdateFailCoinsTexts();
  void UpdateFailProgressUI();
  void ShowCompletedScreen();
  void UpdateCompletedPayoutTexts();
  void UpdateTwoPlayerCompletedCoinsText();
  void UpdateEndlessCompletedCoinsText();
  void UpdateEndlessCompletedCollectedGemsText();

  // --- Two-player race
  bool IsTwoPlayerActive() const;
  bool IsRingRecentlyConsumed(std::int32_t ringId) const;
  void OnTwoPlayerRingHit(std::int32_t ringId, std::int32_t playerId) override;
  void OnTwoPlayerRingOut(std::int32_t ringId, std::int32_t playerId) override;
  int ApplyTwoPlayerCoinMultiplier(int baseAmount) const override;
  std::int32_t GetSharedRingStreak() const override { return sharedConsecutiveRings; }
  bool IsTwoPlayerComboActive() const override;
  void ForceStopTwoPlayerCombo() override;
  void StartMultiplayerGame();
  void ShowTwoPlayerCompletedScreen(bool p1Win, bool p2Win);
  void ShowTwoPlayerFailScreen();
  void ShowTwoPlayerResult(int winnerId);
  void ShowTwoPlayerDraw(bool bothWin);

  // --- Restarts, backgrounds and colours
  void RestartLevel();
  // The endless scene's restart with the run's coins banked once more, after a rewarded advertisement.
  void RestartLevelEndless2X();
  void LevelBackground(int levelIndex);
  void ShowBackground(int index);
  void NextBackground();
  void PreviousBackground();
  // The obstacle and background colours of a level (in the high-contrast look the
  // obstacles at a third of their brightness).
  void LevelBackgroundColor(int levelIndex);

 private:
  Routine DelayedRevivalStart();
  Routine WaitForInputAfterRevival();
  Routine SnapCameraAfterRevival();
  Routine RestartStateWatchAfterRevival();
  Routine FreezeAfterCompleted();
  Routine LeaveForMenu();
  // Waits one frame, then loads the active scene again (restart: the short overlay).
  Routine ReloadAfterFrame(bool restart);
  void StopRunRoutines();
  void ResetForRestart();
  void InitializeProgressSystem();
  void InitializeTwoPlayerState();
  // The frame's two-player work: the race start on a press, the coin balance, the result.
  void UpdateTwoPlayerStart();
  void UpdateTwoPlayerResult();
  void StopSharedCombo();
  void StopEveryCraftsComboVisuals();
  void SetBadges(bool p1Win, bool p2Win, bool p1Lose, bool p2Lose);
  // The craft with this player id (the last one found), or nullptr.
  PlayerController* CraftOfPlayer(int playerId) const;
  PlayerController* Craft() const;
  static void SetShown(const Ref<GameObject>& obj, bool shown);
  static bool IsShown(const Ref<GameObject>& obj);
  bool revivalBound_ = false;
  double revivalShownAt_ = 0.0;  // unscaled time the offer's panel showed
  Ref<PlayerController> player1_, player2_;  // the two-player result's craft
  int shownSharedCoins_ = -1;
  // The level whose colours are on the obstacles, and whether in the high-contrast look.
  int colorLevel_ = -1;
  bool contrastColored_ = false;
};

}  // namespace hw
