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
//
// Everything here lives with its scene; components find the game manager by a
// type search of the active scene.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/run/level_color_set.h"
#include "game/run/run_rules.h"

namespace hw {

class Button;
class LevelManager;
class PlayerController;
class RevivalCountdownUI;
class Slider;
class Text;

class GameManager : public Component {
 public:
  // --- Panels and texts set in the scene
  Ref<GameObject> pauseMenu;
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

  // --- Engine callbacks
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // --- Run control
  Routine CheckGameState();
  void PauseGame();
  void ResumeGame();
  void MainMenu();
  void OnPlayerDeath();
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
  void UpdateTwoPlayerCompletedCoinsText();
  void UpdateEndlessCompletedCoinsText();
  void UpdateEndlessCompletedCollectedGemsText();

  // --- Restarts, backgrounds and colours
  void RestartLevel();
  // The endless scene's restart with the run's coins banked once more, after a rewarded advertisement.
  void RestartLevelEndless2X();
  void LevelBackground(int levelIndex);
  void ShowBackground(int index);
  void NextBackground();
  void PreviousBackground();
  void LevelBackgroundColor(int levelIndex);

 private:
  Routine DelayedRevivalStart();
  Routine WaitForInputAfterRevival();
  Routine SnapCameraAfterRevival();
  Routine RestartStateWatchAfterRevival();
  Routine FreezeAfterCompleted();
  Routine LeaveForMenu();
  Routine ReloadAfterFrame();
  void StopRunRoutines();
  void ResetForRestart();
  void InitializeProgressSystem();
  PlayerController* Craft() const;
  static void SetShown(const Ref<GameObject>& obj, bool shown);
  static bool IsShown(const Ref<GameObject>& obj);
  bool revivalBound_ = false;
  bool leaving_ = false;  // a scene load is under way: later presses of restart or menu do nothing
};

}  // namespace hw
