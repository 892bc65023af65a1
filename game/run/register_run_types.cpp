/*
 * Gives the run components names through which their members can be reached. Each registration
 * pairs a string with a pointer to a member: Field for data, Op for a method to call and Property
 * for a value worked out on reading. RegisterRunTypes first registers the UI and player types,
 * then describes LevelColorSet, then goes through the components one by one. The strings are the
 * outward names, so changing one affects whatever looks the member up by it, while a member added
 * to a class stays out of reach by name until it gets an entry here.
 */
#include "game/run/register_run_types.h"

#include <functional>

#include "engine/scene/registry.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_codecs.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/menu/assist_panel.h"
#include "game/player/player_controller.h"
#include "engine/ui/ui_types.h"
#include "game/player/register_player_types.h"
#include "game/run/attempt_counter.h"
#include "game/run/fail_progress_updater.h"
#include "game/run/first_flight_hint.h"
#include "game/run/finish_line_script.h"
#include "game/run/game_manager.h"
#include "game/run/level_manager.h"
#include "game/run/progress_bar_manager.h"
#include "game/run/revival_countdown_ui.h"

namespace hw {

void RegisterRunTypes() {
  // Makes later calls do nothing, so several callers can ask for these types without registering
  // them twice. The flag is set before the work starts, so a call that came back here midway would
  // return at once too. It is a plain bool without a lock: call this from one thread.
  static bool done = false;
  if (done) return;
  done = true;
  // The UI and player types come first because the components below hold references to them, such
  // as the level manager's labels and the game manager's playerController. A caller that needs the
  // run types therefore does not have to make these two calls itself.
  RegisterUiTypes();
  RegisterPlayerTypes();
  // LevelColorSet is a plain struct and not a component, so it is described to the codec field by
  // field instead of through the Registry. The game manager's levelColorSets is registered further
  // down and is made of these, so a field added to the struct needs its own line here to be
  // carried along.
  StructCodec<LevelColorSet>::Field("setName", &LevelColorSet::setName);
  // Both ends belong to the range: a set with 5 and 9 covers the indices 5, 6, 7, 8 and 9. Where
  // ranges overlap, ColorSetForLevel takes the earlier set in the list, and for a level in no
  // range it gives nullptr.
  StructCodec<LevelColorSet>::Field("startLevel", &LevelColorSet::startLevel);
  StructCodec<LevelColorSet>::Field("endLevel", &LevelColorSet::endLevel);
  StructCodec<LevelColorSet>::Field("obstacleColor", &LevelColorSet::obstacleColor);
  StructCodec<LevelColorSet>::Field("backgroundColor", &LevelColorSet::backgroundColor);

  // Only data is exposed here; there is no method to call by name.
  Registry::Register<AttemptCounter>("AttemptCounter")
      .Field("runText", &AttemptCounter::runText)
      .Field("failText", &AttemptCounter::failText)
      .Field("showSeconds", &AttemptCounter::showSeconds);

  // Data only, like the attempt counter: five fields and no operation.
  Registry::Register<FirstFlightHint>("FirstFlightHint")
      .Field("craft", &FirstFlightHint::craft)
      .Field("hintRoot", &FirstFlightHint::hintRoot)
      .Field("holdLabel", &FirstFlightHint::holdLabel)
      .Field("releaseLabel", &FirstFlightHint::releaseLabel)
      .Field("pressIcon", &FirstFlightHint::pressIcon);

  using GM = GameManager;
  // revivalPointX is calculated from RevivalPoint() whenever it is read and has a getter only, so
  // it has no stored copy to keep in step. Names are spelled exactly as the members are, capitals
  // included, as in PauseButton and P1Win. Some fields are shared with other run components:
  // LevelManager sets isGameOver when it leaves a level, and ProgressBarManager follows
  // currentProgress, player2Progress and bestProgress. An Op takes the address of a method, so
  // adding an overload to one of these methods makes that address ambiguous and its entry needs a
  // cast.
  Registry::Register<GM>("GameManager")
      // Where a revival would put the craft back now (read by traces).
      .Property<GM, float>("revivalPointX",
                           std::function<float(const GM*)>([](const GM* g) { return g->RevivalPoint().x; }))
      .Field("pauseMenu", &GM::pauseMenu)
      .Field("failScreen", &GM::failScreen)
      .Field("completedScreen", &GM::completedScreen)
      .Field("revivalScreen", &GM::revivalScreen)
      .Field("revivalCountdownUI", &GM::revivalCountdownUI)
      .Field("revivalChancesText", &GM::revivalChancesText)
      .Field("failRunCoinsText", &GM::failRunCoinsText)
      .Field("twoPlayerFailRunCoinsText", &GM::twoPlayerFailRunCoinsText)
      .Field("failProgressSlider", &GM::failProgressSlider)
      .Field("failProgressPercentText", &GM::failProgressPercentText)
      .Field("singleCompletedRunCoinsText", &GM::singleCompletedRunCoinsText)
      .Field("singleCompletedCollectedGemsText", &GM::singleCompletedCollectedGemsText)
      .Field("nextLevelPayoutText", &GM::nextLevelPayoutText)
      .Field("doubleRewardPayoutText", &GM::doubleRewardPayoutText)
      .Field("mainMenuPayoutText", &GM::mainMenuPayoutText)
      .Field("twoPlayerCompletedRunCoinsText", &GM::twoPlayerCompletedRunCoinsText)
      .Field("twoPlayerCompletedCollectedGemsText", &GM::twoPlayerCompletedCollectedGemsText)
      .Field("endlessCompletedRunCoinsText", &GM::endlessCompletedRunCoinsText)
      .Field("endlessCompletedCollectedGemsText", &GM::endlessCompletedCollectedGemsText)
      .Field("sharedCoinsText", &GM::sharedCoinsText)
      .Field("revivalButton", &GM::revivalButton)
      .Field("revivalTime", &GM::revivalTime)
      .Field("currentLevelIndex", &GM::currentLevelIndex)
      .Field("backgrounds", &GM::backgrounds)
      .Field("progressBarContainer", &GM::progressBarContainer)
      .Field("progressBar", &GM::progressBar)
      .Field("player2ProgressBar", &GM::player2ProgressBar)
      .Field("progressText", &GM::progressText)
      .Field("obstacleMaterial", &GM::obstacleMaterial)
      .Field("backgroundMaterial", &GM::backgroundMaterial)
      .Field("PauseButton", &GM::PauseButton)
      .Field("levelColorSets", &GM::levelColorSets)
      .Field("endlessObstacleColor", &GM::endlessObstacleColor)
      .Field("endlessBackgroundColor", &GM::endlessBackgroundColor)
      .Field("debugLevelIndex", &GM::debugLevelIndex)
      .Field("developerPanel", &GM::developerPanel)
      .Field("assistPanel", &GM::assistPanel)
      .Field("levelManager", &GM::levelManager)
      .Field("playerController", &GM::playerController)
      .Field("currentBackgroundIndex", &GM::currentBackgroundIndex)
      .Field("isGameOver", &GM::isGameOver)
      .Field("isRevivalActive", &GM::isRevivalActive)
      .Field("revivalUsageCount", &GM::revivalUsageCount)
      .Field("maxRevivalUses", &GM::maxRevivalUses)
      .Field("failScreenDelay", &GM::failScreenDelay)
      .Field("failSequenceStarted", &GM::failSequenceStarted)
      .Field("spawnPosition", &GM::spawnPosition)
      .Field("finishPosition", &GM::finishPosition)
      .Field("currentProgress", &GM::currentProgress)
      .Field("bestProgress", &GM::bestProgress)
      .Field("player2Progress", &GM::player2Progress)
      .Field("isProgressSystemActive", &GM::isProgressSystemActive)
      .Field("isEndlessMode", &GM::isEndlessMode)
      .Field("isMultiplayerMode", &GM::isMultiplayerMode)
      .Field("progressUpdateInterval", &GM::progressUpdateInterval)
      .Field("lastProgressUpdate", &GM::lastProgressUpdate)
      .Field("P1Win", &GM::P1Win)
      .Field("P2Win", &GM::P2Win)
      .Field("P1Lose", &GM::P1Lose)
      .Field("P2Lose", &GM::P2Lose)
      .Field("multiplayerStarted", &GM::multiplayerStarted)
      .Field("twoPlayerResultShown", &GM::twoPlayerResultShown)
      .Field("sharedConsecutiveRings", &GM::sharedConsecutiveRings)
      .Field("sharedComboActive", &GM::sharedComboActive)
      .Field("currentCoinMultiplier", &GM::currentCoinMultiplier)
      .Op("PauseGame", &GM::PauseGame)
      .Op("ResumeGame", &GM::ResumeGame)
      .Op("MainMenu", &GM::MainMenu)
      .Op("OnPlayerDeath", &GM::OnPlayerDeath)
      .Op("UpdatePauseButtonVisibility", &GM::UpdatePauseButtonVisibility)
      .Op("DebugLoadLevel", &GM::DebugLoadLevel)
      .Op("ResetAllData", &GM::ResetAllData)
      .Op("AddCoins", &GM::AddCoins)
      .Op("UnlockAllLevels", &GM::UnlockAllLevels)
      .Op("StartRevival", &GM::StartRevival)
      .Op("UseRevival", &GM::UseRevival)
      .Op("OnRevivalCountdownFinished", &GM::OnRevivalCountdownFinished)
      .Op("UpdateRevivalChancesText", &GM::UpdateRevivalChancesText)
      .Op("SetupProgressBars", &GM::SetupProgressBars)
      .Op("UpdateProgressUI", &GM::UpdateProgressUI)
      .Op("SaveBestProgress", &GM::SaveBestProgress)
      .Op("ShowFailScreen", &GM::ShowFailScreen)
      .Op("CloseFailScreen", &GM::CloseFailScreen)
      .Op("UpdateFailCoinsTexts", &GM::UpdateFailCoinsTexts)
      .Op("UpdateFailProgressUI", &GM::UpdateFailProgressUI)
      .Op("ShowCompletedScreen", &GM::ShowCompletedScreen)
      .Op("UpdateTwoPlayerCompletedCoinsText", &GM::UpdateTwoPlayerCompletedCoinsText)
      .Op("UpdateEndlessCompletedCoinsText", &GM::UpdateEndlessCompletedCoinsText)
      .Op("UpdateEndlessCompletedCollectedGemsText", &GM::UpdateEndlessCompletedCollectedGemsText)
      .Op("RestartLevel", &GM::RestartLevel)
      .Op("RestartLevelEndless2X", &GM::RestartLevelEndless2X)
      .Op("LevelBackground", &GM::LevelBackground)
      .Op("ShowBackground", &GM::ShowBackground)
      .Op("NextBackground", &GM::NextBackground)
      .Op("PreviousBackground", &GM::PreviousBackground)
      .Op("LevelBackgroundColor", &GM::LevelBackgroundColor)
      .Op("ForceStopTwoPlayerCombo", &GM::ForceStopTwoPlayerCombo)
      .Op("StartMultiplayerGame", &GM::StartMultiplayerGame)
      .Op("ShowTwoPlayerFailScreen", &GM::ShowTwoPlayerFailScreen)
      .Op("ShowTwoPlayerResult", &GM::ShowTwoPlayerResult)
      .Op("ShowTwoPlayerDraw", &GM::ShowTwoPlayerDraw);

  using LM = LevelManager;
  // The four operations are the ways out of a level. currentLevelIndex and isMultiplayer can be
  // reached by name, but Start overwrites both, from the store and from the scene's name, so a
  // value given to them earlier does not last. To choose the level, set the stored index before
  // the scene starts. The private helpers cannot be named from this function.
  Registry::Register<LM>("LevelManager")
      .Field("levelsParent", &LM::levelsParent)
      .Field("levelcount", &LM::levelcount)
      .Field("levelcountPauseMenu", &LM::levelcountPauseMenu)
      .Field("levelcountCompletedScreen", &LM::levelcountCompletedScreen)
      .Field("levelcountFailScreen", &LM::levelcountFailScreen)
      .Field("currentLevelIndex", &LM::currentLevelIndex)
      .Field("isMultiplayer", &LM::isMultiplayer)
      .Op("NextLevel", &LM::NextLevel)
      .Op("NextLevel2X", &LM::NextLevel2X)
      .Op("PreviousLevel", &LM::PreviousLevel)
      .Op("RestartLevel", &LM::RestartLevel);

  using RC = RevivalCountdownUI;
  // Begin takes the seconds and sets both durationSeconds and remainingSeconds. StartCountdown
  // takes nothing and counts from whatever remainingSeconds holds, with durationSeconds as the
  // slider's full length, so a call to it alone needs both fields set first; with 0 remaining it
  // goes straight to the end. The routine handle and the onCountdownFinished event are not
  // registered.
  Registry::Register<RC>("RevivalCountdownUI")
      .Field("countdownRoot", &RC::countdownRoot)
      .Field("threeImage", &RC::threeImage)
      .Field("twoImage", &RC::twoImage)
      .Field("oneImage", &RC::oneImage)
      .Field("countdownSlider", &RC::countdownSlider)
      .Field("durationSeconds", &RC::durationSeconds)
      .Field("ringSfxController", &RC::ringSfxController)
      .Field("remainingSeconds", &RC::remainingSeconds)
      .Field("lastWhole", &RC::lastWhole)
      .Op("Begin", &RC::Begin)
      .Op("StartCountdown", &RC::StartCountdown)
      .Op("StopCountdown", &RC::StopCountdown);

  using PB = ProgressBarManager;
  // gameManager and isMultiplayerMode are left out, as Start works them out itself. The three
  // current figures are the copies that Update compares with the manager's: a value written to one
  // of them counts as already shown, and the bar moves only once the manager's figure differs from
  // it. SetPlayer2Progress is the one operation here that takes an argument.
  Registry::Register<PB>("ProgressBarManager")
      .Field("player1ProgressBar", &PB::player1ProgressBar)
      .Field("player2ProgressBar", &PB::player2ProgressBar)
      .Field("player1ProgressText", &PB::player1ProgressText)
      .Field("player2ProgressText", &PB::player2ProgressText)
      .Field("bestProgressText", &PB::bestProgressText)
      .Field("player1Color", &PB::player1Color)
      .Field("player2Color", &PB::player2Color)
      .Field("bestProgressColor", &PB::bestProgressColor)
      .Field("animationDuration", &PB::animationDuration)
      .Field("animationEase", &PB::animationEase)
      .Field("player2UI", &PB::player2UI)
      .Field("bestProgressUI", &PB::bestProgressUI)
      .Field("currentPlayer1Progress", &PB::currentPlayer1Progress)
      .Field("currentPlayer2Progress", &PB::currentPlayer2Progress)
      .Field("currentBestProgress", &PB::currentBestProgress)
      .Op("SetPlayer2Progress", &PB::SetPlayer2Progress)
      .Op("ResetProgressBars", &PB::ResetProgressBars)
      .Op("UpdateBestProgressUI", &PB::UpdateBestProgressUI);

  using FP = FailProgressUpdater;
  // The slider, fill image and text are references, the two flags are switches, and
  // UpdateProgressBar is the only operation.
  Registry::Register<FP>("FailProgressUpdater")
      .Field("progressSlider", &FP::progressSlider)
      .Field("progressFillImage", &FP::progressFillImage)
      .Field("percentTextTMP", &FP::percentTextTMP)
      .Field("updateOnEnable", &FP::updateOnEnable)
      .Field("continuousUpdate", &FP::continuousUpdate)
      .Op("UpdateProgressBar", &FP::UpdateProgressBar);

  using FL = FinishLineScript;
  // Five fields and no operation; triggered is exposed next to the glow's settings, so its state
  // can be looked up by name.
  Registry::Register<FL>("FinishLineScript")
      .Field("targetIntensity", &FL::targetIntensity)
      .Field("duration", &FL::duration)
      .Field("rend", &FL::rend)
      .Field("baseEmissionColor", &FL::baseEmissionColor)
      .Field("triggered", &FL::triggered);
}

}  // namespace hw
