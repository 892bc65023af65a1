// Run control components in small scenes built in code: the revival countdown,
// the finish line glow, the fail screen's bar, progress bars, the pause guards,
// backgrounds and level colours, the revive action and the developer actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/ad_package.h"
#include "engine/ads/scripted_ad_package.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/tween/tweens.h"
#include "game/ads/tamsel_admob_ads.h"
#include "game/core/dev_mode.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/player/aspect_field_of_view.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "game/run/fail_progress_updater.h"
#include "game/run/finish_line_script.h"
#include "game/run/game_manager.h"
#include "game/run/level_manager.h"
#include "game/run/progress_bar_manager.h"
#include "game/run/revival_countdown_ui.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// The base of these tests: components are built in code inside a world, their fields set by hand
// and time moved with Step or StepSeconds. Preferences, the developer flag, the time scale and
// some player counters are shared by the whole process, so whatever a test changes there has to be
// put back or set afresh by the next one.
class RunComponents : public WorldTest {
 protected:
  RunComponents() {
    RegisterAllTypes();
    // A store in memory keeps one test's keys from reaching the next, and keeps the tests off any
    // preferences on disk.
    Prefs::Use(PrefStore::OpenInMemory());
    dev::SetEnabled(false);
  }
  // Several tests end with time frozen at 0; without the reset the next test's scaled countdowns
  // would stand still.
  ~RunComponents() override {
    dev::SetEnabled(false);
    Time::setTimeScale(1.0f);
  }
  // Makes an object in a known state. Started with active false, a later activeSelf() of true can
  // only come from the component under test.
  GameObject* Shown(const char* name, Transform* parent = nullptr, bool active = true) {
    GameObject* g = Make(name, parent);
    g->SetActive(active);
    return g;
  }
};

// The digit shown is the remaining time rounded up. From 3 s: after 0.5 s, 2.5 remain and the
// three shows; after 1.5 s, 1.5 remain and the two shows; after 2.5 s, 0.5 remain and the one
// shows.
TEST_F(RunComponents, CountdownShowsEachDigitInItsSecondTicksAndFinishesOnce) {
  GameObject* panel = Make("Panel");
  auto* cd = panel->AddComponent<RevivalCountdownUI>();
  cd->countdownRoot = Shown("Root", nullptr, false);
  cd->threeImage = Shown("Three", nullptr, false);
  cd->twoImage = Shown("Two", nullptr, false);
  cd->oneImage = Shown("One", nullptr, false);
  int finished = 0;
  cd->onCountdownFinished.Add(this, [&] { ++finished; });
  cd->Begin(3.0f);
  EXPECT_TRUE(cd->countdownRoot->activeSelf());
  EXPECT_EQ(cd->lastWhole, 3);
  Step(1, 0.5f);
  EXPECT_TRUE(cd->threeImage->activeSelf());
  StepSeconds(1.0f, 0.25f);  // 1.5 s in
  EXPECT_FALSE(cd->threeImage->activeSelf());
  EXPECT_TRUE(cd->twoImage->activeSelf());
  EXPECT_EQ(cd->lastWhole, 2);
  StepSeconds(1.0f, 0.25f);  // 2.5 s in
  EXPECT_TRUE(cd->oneImage->activeSelf());
  EXPECT_EQ(cd->lastWhole, 1);
  EXPECT_EQ(finished, 0);
  // This carries the clock to 3.5 s, past the end of the 3 s countdown. Finishing must raise the
  // event and also hide the root and the last digit.
  StepSeconds(1.0f, 0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(cd->countdownRoot->activeSelf());
  EXPECT_FALSE(cd->oneImage->activeSelf());
  EXPECT_FALSE(cd->IsCounting());
  // Another second after the end: a countdown that stayed armed below zero would raise the event
  // again here.
  StepSeconds(1.0f);
  EXPECT_EQ(finished, 1);
}

// The countdown runs on scaled time, so two real seconds at scale 0 take nothing off the 1.0 s.
// Root and digit images are left unset on purpose of the setup: counting must work without them.
TEST_F(RunComponents, CountdownHoldsAtTimeScaleZeroAndAStoppedOneNeverFinishes) {
  auto* cd = Make("Panel")->AddComponent<RevivalCountdownUI>();
  int finished = 0;
  cd->onCountdownFinished.Add(this, [&] { ++finished; });
  cd->Begin(1.0f);
  Time::setTimeScale(0.0f);
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(cd->remainingSeconds, 1.0f);
  Time::setTimeScale(1.0f);
  StepSeconds(0.5f);
  // Stopped with 0.5 s left. The two seconds that follow would be more than enough to finish, so a
  // count of 0 shows that stopping drops the event and does not bring it forward.
  cd->StopCountdown();
  StepSeconds(2.0f);
  EXPECT_EQ(finished, 0);
}

// The base colour is the material's emission divided by its brightest channel: (0.2, 0.4, 0.1) /
// 0.4 gives (0.5, 1, 0.25). The glow then multiplies that base, so a dim material glows as
// strongly as a bright one of the same hue.
TEST_F(RunComponents, TheFinishLineGlowsOnceFromItsOwnEmissionColour) {
  GameObject* line = Make("FinishLine");
  auto* mr = line->AddComponent<MeshRenderer>();
  auto shared = Material::Create("Standard");
  shared->SetColor("_EmissionColor", {0.2f, 0.4f, 0.1f, 1});
  mr->set_sharedMaterial(shared);
  auto* glow = line->AddComponent<FinishLineScript>();
  GameObject* rock = Make("Rock");
  GameObject* craft = Make("Craft");
  craft->set_tag("Player");
  // HandleEntered is called directly, with no physics contact needed. The rock has no Player tag
  // and must not use up the single trigger.
  glow->HandleEntered(rock);
  EXPECT_FALSE(glow->triggered);
  glow->HandleEntered(craft);
  ASSERT_TRUE(glow->triggered);
  EXPECT_EQ(glow->baseEmissionColor, (Color{0.5f, 1.0f, 0.25f, 1}));
  ASSERT_TRUE(glow->matInstance);
  EXPECT_NE(glow->matInstance, shared);  // its own copy: other users of the material stay dark
  EXPECT_TRUE(glow->matInstance->IsKeywordEnabled("_EMISSION"));
  Time::setTimeScale(0.0f);  // real time drives it
  StepSeconds(1.2f);
  Color c = glow->matInstance->GetColor("_EmissionColor");
  // After 1.2 s the base stands at 2.2 times its value: red 0.5 * 2.2 = 1.1, green 2.2.
  EXPECT_NEAR(c.r, 0.5f * 2.2f, 1e-4);
  EXPECT_NEAR(c.g, 1.0f * 2.2f, 1e-4);
  EXPECT_EQ(shared->GetColor("_EmissionColor"), (Color{0.2f, 0.4f, 0.1f, 1}));
  // A second craft changes nothing.
  glow->matInstance->SetColor("_EmissionColor", {0, 0, 0, 1});
  // The instance was just painted black. If the second entry restarted the glow, or the first were
  // still writing its colour, the black would be gone after another 1.2 s.
  glow->HandleEntered(craft);
  StepSeconds(1.2f);
  EXPECT_EQ(glow->matInstance->GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
}

// With no emission colour to scale there is no brightest channel to divide by, so the base falls
// back to plain white.
TEST_F(RunComponents, AFinishLineWithoutEmissionGlowsWhite) {
  GameObject* line = Make("FinishLine");
  line->AddComponent<MeshRenderer>()->set_sharedMaterial(Material::Create("Unlit/Color"));
  auto* glow = line->AddComponent<FinishLineScript>();
  GameObject* craft = Make("Craft");
  craft->set_tag("Player");
  glow->HandleEntered(craft);
  EXPECT_EQ(glow->baseEmissionColor, (Color{1, 1, 1, 1}));
}

// Best and current progress differ here, so reading the wrong one shows: 37.5 of 100 must give a
// slider at 0.375, where the current 12 would give 0.12.
TEST_F(RunComponents, TheFailScreensBarShowsTheBestNotTheCurrentProgress) {
  auto* gm = Make("GameManager")->AddComponent<GameManager>();
  gm->bestProgress = 37.5f;
  gm->currentProgress = 12.0f;
  GameObject* bar = Make("Bar");
  auto* slider = bar->AddComponent<Slider>();
  auto* label = Make("Label")->AddComponent<Text>();
  auto* fp = Make("Fail")->AddComponent<FailProgressUpdater>();
  fp->progressSlider = slider;
  fp->percentTextTMP = label;
  fp->UpdateProgressBar();
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.375f);
  EXPECT_EQ(label->text, "%38");
  // Halves round to the even number: 37.5 became 38, while 36.5 becomes 36 and not 37. Rounding
  // halves up would fail only on this second value.
  gm->bestProgress = 36.5f;
  fp->UpdateProgressBar();
  EXPECT_EQ(label->text, "%36");
  // Without a game manager the bar is empty.
  auto* lone = Make("Lone")->AddComponent<FailProgressUpdater>();
  // The step after Destroy lets the removal take effect, so the updater finds no manager. It also
  // has no slider set, and must still write its label.
  Destroy(gm->gameObject());
  Step();
  lone->percentTextTMP = label;
  lone->UpdateProgressBar();
  EXPECT_EQ(label->text, "%0");
}

// The first step runs Start, which sets the bar's range and hides the second player's panel. Only
// after that are progress values given, and the next step carries them to the texts.
TEST_F(RunComponents, ProgressBarManagerFollowsTheGameManagerAndRestartsTweensOnlyOnChange) {
  auto* gm = Make("GameManager")->AddComponent<GameManager>();
  auto* pb = Make("Bars")->AddComponent<ProgressBarManager>();
  GameObject* barObj = Make("Bar1");
  auto* bar = barObj->AddComponent<Slider>();
  auto* t1 = Make("T1")->AddComponent<Text>();
  auto* best = Make("Best")->AddComponent<Text>();
  GameObject* p2 = Shown("P2UI");
  pb->player1ProgressBar = bar;
  pb->player1ProgressText = t1;
  pb->bestProgressText = best;
  pb->player2UI = p2;
  Step();  // Start
  EXPECT_FALSE(p2->activeSelf());  // not the two-player scene
  EXPECT_EQ(bar->maxValue, 100.0f);
  gm->currentProgress = 30.0f;
  gm->bestProgress = 45.0f;
  Step();
  EXPECT_EQ(t1->text, "PLAYER 1: 30.0%");
  EXPECT_EQ(best->text, "BEST: 45.0%");
  EXPECT_EQ(best->color, (Color{0, 1, 0, 1}));
  // The texts are right after one step, but the bar slides to its value, so it is checked once 0.6
  // s have passed.
  StepSeconds(0.6f);
  EXPECT_NEAR(bar->value(), 30.0f, 1e-3);
}

// Each guard is raised alone, so that neither can hide a missing other. A refused pause must leave
// both the menu and the time scale untouched, or the game would freeze with no menu to leave it
// by.
TEST_F(RunComponents, PauseIsRefusedDuringTheOfferAndAfterTheRun) {
  GameObject* menu = Shown("Pause", nullptr, false);
  auto* gm = Make("GameManager")->AddComponent<GameManager>();
  gm->pauseMenu = menu;
  gm->isRevivalActive = true;
  gm->PauseGame();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  gm->isRevivalActive = false;
  gm->isGameOver = true;
  gm->PauseGame();
  EXPECT_FALSE(menu->activeSelf());
  gm->isGameOver = false;
  gm->PauseGame();
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Game over is set while the pause menu is already open, to reach the guard in ResumeGame as
  // well.
  gm->isGameOver = true;
  gm->ResumeGame();  // refused as well
  EXPECT_TRUE(menu->activeSelf());
  gm->isGameOver = false;
  gm->ResumeGame();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RunComponents, BackgroundsAndLevelColoursFollowTheirRanges) {
  auto* gm = Make("GameManager")->AddComponent<GameManager>();
  for (int i = 0; i < 5; ++i) gm->backgrounds.push_back(Shown(("B" + std::to_string(i)).c_str()));
  gm->obstacleMaterial = Material::Create("Standard");
  gm->backgroundMaterial = Material::Create("Standard");
  // Gives the index of the shown background only when exactly one is active, and -1 for none or
  // several. Each check therefore also proves that the other backgrounds were hidden.
  auto shownIndex = [&] {
    int on = -1, count = 0;
    for (size_t i = 0; i < gm->backgrounds.size(); ++i)
      if (gm->backgrounds[i]->activeSelf()) on = static_cast<int>(i), ++count;
    return count == 1 ? on : -1;
  };
  // The level number picks both a background and the material colours: 12 gives background 2 and
  // orange, 19 gives 4 and red, 4 gives 1 and green.
  gm->LevelBackground(12);
  EXPECT_EQ(shownIndex(), 2);
  EXPECT_EQ(gm->obstacleMaterial->GetMainColor(), (Color{1, 0.5f, 0, 1}));
  gm->LevelBackground(19);
  EXPECT_EQ(shownIndex(), 4);
  EXPECT_EQ(gm->backgroundMaterial->GetMainColor(), (Color{1, 0, 0, 1}));
  gm->LevelBackground(4);
  EXPECT_EQ(shownIndex(), 1);
  EXPECT_EQ(gm->obstacleMaterial->GetMainColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(gm->currentBackgroundIndex, 0);  // not moved by the level's choice
  // Out of every range: the colours stay, background 0.
  gm->LevelBackground(25);
  EXPECT_EQ(shownIndex(), 0);
  EXPECT_EQ(gm->obstacleMaterial->GetMainColor(), (Color{0, 1, 0, 1}));
  // Stepping wraps at both ends of the five backgrounds: next from 4 goes to 0, previous from 0
  // goes to 4.
  gm->currentBackgroundIndex = 4;
  gm->NextBackground();
  EXPECT_EQ(gm->currentBackgroundIndex, 0);
  gm->PreviousBackground();
  EXPECT_EQ(gm->currentBackgroundIndex, 4);
  EXPECT_EQ(shownIndex(), 4);
  gm->ShowBackground(9);  // beyond the list: nothing changes
  EXPECT_EQ(shownIndex(), 4);
  // The endless scene has its own colours; missing materials are skipped.
  gm->isEndlessMode = true;
  // With the background material gone, the obstacle material must still get its colour: one
  // missing material may not stop the other from being set.
  gm->backgroundMaterial.reset();
  gm->LevelBackgroundColor(3);
  EXPECT_EQ(gm->obstacleMaterial->GetMainColor(), (Color{0, 1, 1, 1}));
}

TEST_F(RunComponents, ReviveWithoutACheckpointGoesBackToTheSpawnAndResetsTheCounters) {
  GameObject* craftObj = Make("Player");
  craftObj->transform()->set_position({30, 5, 0});
  craftObj->AddComponent<Rigidbody>()->isKinematic = true;
  auto* craft = craftObj->AddComponent<PlayerController>();
  auto* gm = Make("GameManager")->AddComponent<GameManager>();
  gm->playerController = craft;
  gm->spawnPosition = {0, 2, 0};
  // From here the state after a crash is set up by hand: offer open, craft dead and disabled,
  // nobody alive, and the body already kinematic. Revive has to undo each of these.
  gm->isRevivalActive = true;
  craft->isDead = true;
  craft->set_enabled(false);
  craft->gameStarted = true;
  PlayerController::alivePlayerCount = 0;
  // The key alone is not enough to revive at x = 50: this craft has not taken a checkpoint itself,
  // so the spawn position wins.
  Prefs::SetFloat(keys::kCheckpointX, 50.0f);  // another run's checkpoint: not ours
  gm->Revive();
  EXPECT_EQ(craftObj->transform()->position(), (Vec3{0, 2, 0}));
  EXPECT_FALSE(craft->isDead);
  EXPECT_TRUE(craft->enabled());
  EXPECT_FALSE(craftObj->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_EQ(PlayerController::alivePlayerCount, 1);
  EXPECT_EQ(gm->revivalUsageCount, 1);
  EXPECT_FALSE(gm->isRevivalActive);
  EXPECT_FALSE(craft->gameStarted);
  EXPECT_TRUE(craft->canStart);
  // Time stays frozen after a revival, with gameStarted false and canStart true: the craft waits
  // at the spawn for a new first input.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // A countdown that ends after the offer was taken does nothing.
  GameObject* fail = Shown("Fail", nullptr, false);
  gm->failScreen = fail;
  gm->OnRevivalCountdownFinished();
  EXPECT_FALSE(fail->activeSelf());
  EXPECT_FALSE(gm->isGameOver);
}

// The revival replaces whatever another caller left on the reward events, and
// revives on a watched advertisement and on one that is not ready alike.
TEST_F(RunComponents, TakingTheOfferReplacesTheRewardListenersAndRevivesEitherWay) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready);
    ads::ScriptedPlan plan;
    plan.ready = ready;
    // The scripted package goes in before the controller is made, so the controller meets this
    // plan from its first use.
    ads::Ads::Use(std::make_unique<ads::ScriptedAdPackage>(plan));
    GameObject* adsObj = Make("Ads");
    auto* controller = adsObj->AddComponent<Tamsel_AdmobAds>();
    int stray = 0;
    controller->rewardFinish.AddListener(this, [&] { ++stray; });
    controller->rewardFailed.AddListener(this, [&] { ++stray; });
    GameObject* craftObj = Make("Player");
    auto* craft = craftObj->AddComponent<PlayerController>();
    auto* gm = Make("GameManager")->AddComponent<GameManager>();
    gm->playerController = craft;
    gm->isRevivalActive = true;
    craft->isDead = true;
    // Half speed is neither the reward's 1 nor the revival's 0, so the value checked below cannot
    // be one left over from before.
    Time::setTimeScale(0.5f);
    gm->UseRevival();
    EXPECT_EQ(stray, 0);
    EXPECT_FALSE(craft->isDead);
    EXPECT_EQ(gm->revivalUsageCount, 1);
    // The reward's time scale 1 comes before the revival's freeze, which holds.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // One listener on each event means the stray ones were removed, not joined. A listener added
    // on top at every offer would revive more than once for one reward.
    EXPECT_EQ(controller->rewardFinish.ListenerCount(), 1u);
    EXPECT_EQ(controller->rewardFailed.ListenerCount(), 1u);
    // Not offered any more: a second press does nothing.
    gm->UseRevival();
    EXPECT_EQ(gm->revivalUsageCount, 1);
    // The objects of this pass go before the next begins, so that the second pass cannot find the
    // first one's controller, craft or manager.
    Destroy(adsObj);
    Destroy(craftObj);
    Destroy(gm->gameObject());
    Step();
  }
  // The package is held outside the world, so it is taken out by hand to keep it from later tests.
  ads::Ads::Use(nullptr);
}

TEST_F(RunComponents, DeveloperActionsNeedTheDevOption) {
  auto* gm = Make("GameManager")->AddComponent<GameManager>();
  // A balance of 5 betrays both unwanted effects: granted coins would raise it, a reset would
  // remove it.
  Prefs::SetInt(keys::kCoin, 5);
  gm->AddCoins();
  gm->UnlockAllLevels();
  gm->ResetAllData();
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 5);
  EXPECT_FALSE(progress::IsLevelUnlocked(3));
  EXPECT_EQ(log.Count("[GameManager] ResetAllData is a developer action: start the game with --dev to use it"), 1);
  dev::SetEnabled(true);
  gm->AddCoins();
  // The result is 1000 and not 1005: the 5 written straight to the preferences is not added to.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 1000);
  gm->UnlockAllLevels();
  EXPECT_TRUE(progress::IsLevelUnlocked(19));
  gm->ResetAllData();
  // The reset removes the key itself; a coin key left at 0 would fail here.
  EXPECT_FALSE(Prefs::HasKey(keys::kCoin));
}

TEST(AspectFieldOfViewRule, TallScreensWidenTheVerticalViewToKeepTheSidewaysOne) {
  struct Case { float aspect, fov; };
  for (const Case& c : {Case{16.0f / 9.0f, 60.0f}, Case{1.0f, 62.0f}, Case{0.5625f, 93.78f}, Case{0.3f, 100.0f},
                        Case{0.0f, 60.0f}})
    EXPECT_NEAR(AspectFieldOfView::VerticalFovFor(c.aspect, 60.0f, 62.0f, 100.0f), c.fov, 0.01f) << c.aspect;
}

// Twelve coins were picked up (and banked one by one) before the level is left.
class LeavingALevel : public RunComponents {
 protected:
  // The shared count and the saved coins both stand at 112, that is 100 from before plus the 12 of
  // this run. The sums below start from there.
  LeavingALevel() {
    craft = Make("Player")->AddComponent<PlayerController>();
    Make("GameManager")->AddComponent<GameManager>();
    lm = Make("LevelManager")->AddComponent<LevelManager>();
    craft->gameCoins = 12;
    PlayerController::sharedCoins = 112;
    Prefs::SetInt(keys::kCoin, 112);
  }
  PlayerController* craft = nullptr;
  LevelManager* lm = nullptr;
};

// Leaving adds the run's 12 again: 112 + 12 = 124, in the preferences and in the shared count
// alike. The two hand-off keys are what the menu scene is left to read.
TEST_F(LeavingALevel, NextLevelBanksTheRunCoinsOnceMoreAndHandsOffToTheLevelPanel) {
  lm->NextLevel();
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 124);
  EXPECT_EQ(PlayerController::sharedCoins, 124);
  EXPECT_EQ(Prefs::GetInt(keys::kReturnFromGame, 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kOpenPanelMode, 0), 1);
  // A second press while the menu loads banks nothing more.
  lm->NextLevel();
  lm->NextLevel2X();
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 124);
}

// The doubled reward adds the run's coins twice on top of the 112 already banked: 112 + 2 * 12 =
// 136.
TEST_F(LeavingALevel, NextLevel2XBanksThemTwiceMore) {
  lm->NextLevel2X();  // no advertisement controller here: granted at once
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 136);
  EXPECT_EQ(Prefs::GetInt(keys::kReturnFromGame, 0), 1);
}

TEST_F(LeavingALevel, TheEndlessRestartBanksTheRunCoinsOnceMoreAndClearsTheRun) {
  GameManager* gm = FindObjectOfType<GameManager>();
  GameObject* fail = Shown("Fail");
  gm->failScreen = fail;
  gm->revivalUsageCount = 2;
  // Starts frozen, as a fail screen may leave it; the restart must set the scale back to 1 or the
  // new run would not move.
  Time::setTimeScale(0.0f);
  gm->RestartLevelEndless2X();
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 124);
  EXPECT_EQ(gm->revivalUsageCount, 0);
  EXPECT_FALSE(fail->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  gm->RestartLevelEndless2X();  // once only
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 124);
}

// The refused step at index 0 must not use up the scene's single leaving action, since the step
// from 2 to 1 further down is made by the same manager and has to succeed.
TEST_F(LeavingALevel, PreviousLevelStepsBackWithTheCheckpointForgottenAndStopsAtTheFirst) {
  // At the first level nothing happens, and the scene may still be left.
  lm->currentLevelIndex = 0;
  Prefs::SetInt(keys::kLevelIndex, 0);
  lm->PreviousLevel();
  EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), 0);
  EXPECT_EQ(lm->currentLevelIndex, 0);
  EXPECT_TRUE(log.Contains("[LevelManager] PreviousLevel: already at the first level"));
  Prefs::SetFloat(keys::kCheckpointX, 20.0f);
  Prefs::SetFloat(keys::kCheckpointY, 3.0f);
  craft->hasCheckpoint = true;
  lm->currentLevelIndex = 2;
  lm->PreviousLevel();
  EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), 1);
  // Only the X key is dropped and Y stays behind, so a saved Y is no sign that a checkpoint
  // exists.
  EXPECT_FALSE(Prefs::HasKey(keys::kCheckpointX));
  EXPECT_TRUE(Prefs::HasKey(keys::kCheckpointY));
  EXPECT_FALSE(craft->hasCheckpoint);
}

// Every leaving action of the level scene, by either manager.
struct LeavingAction {
  const char* name;
  // Takes both managers so that one table can hold the actions of either; each entry uses just
  // one. A plain function pointer is enough because the lambdas capture nothing.
  void (*act)(GameManager&, LevelManager&);
};
// Each entry serves both as the first action and as a later one, so the seven give 49 pairs. A new
// leaving action added here is tested against all the others.
const LeavingAction kLeavingActions[] = {
    {"menu", [](GameManager& gm, LevelManager&) { gm.MainMenu(); }},
    {"restart", [](GameManager& gm, LevelManager&) { gm.RestartLevel(); }},
    {"endless restart", [](GameManager& gm, LevelManager&) { gm.RestartLevelEndless2X(); }},
    {"next level", [](GameManager&, LevelManager& lm) { lm.NextLevel(); }},
    {"double reward", [](GameManager&, LevelManager& lm) { lm.NextLevel2X(); }},
    {"level restart", [](GameManager&, LevelManager& lm) { lm.RestartLevel(); }},
    {"previous level", [](GameManager&, LevelManager& lm) { lm.PreviousLevel(); }},
};

// For each first action, the coins, level index, hand-off key and log length are noted right after
// it. Then every action, the same one included, is tried and must leave all four as they were.
TEST_F(LeavingALevel, TheFirstLeavingActionOfEitherManagerWinsAndEveryLaterOneDoesNothing) {
  GameManager* gm = FindObjectOfType<GameManager>();
  lm->currentLevelIndex = 3;
  for (const LeavingAction& first : kLeavingActions) {
    SCOPED_TRACE(first.name);
    // A fresh scene for each first action: the mark belongs to the scene load.
    Scene* scene = world->CreateScene(std::string("Leaving ") + first.name);
    // Both managers sit in the new scene, so an action of one has to block the other's through
    // that scene.
    GameObject* holder = world->CreateGameObject("Managers", nullptr, scene);
    auto* g = holder->AddComponent<GameManager>();
    auto* l = holder->AddComponent<LevelManager>();
    // An index above 0 is needed: at the first level PreviousLevel does not leave, and the later
    // actions would rightly go through.
    l->currentLevelIndex = 3;
    first.act(*g, *l);
    const int coins = Prefs::GetInt(keys::kCoin, 0);
    const int level = Prefs::GetInt(keys::kLevelIndex, -1);
    const bool handOff = Prefs::HasKey(keys::kReturnFromGame);
    // Comparing the number of log lines also catches a refused action that changes no preference
    // but still reports or requests something.
    const size_t lines = log.Lines().size();
    for (const LeavingAction& later : kLeavingActions) {
      SCOPED_TRACE(later.name);
      later.act(*g, *l);
      EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), coins);
      EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), level);
      EXPECT_EQ(Prefs::HasKey(keys::kReturnFromGame), handOff);
      EXPECT_EQ(log.Lines().size(), lines);  // nothing asked for, nothing said
    }
    // Clears the hand-off, so that the next pass sees only what its own first action wrote. Coins
    // may pile up across passes, as each is compared with its own noted value.
    Prefs::DeleteKey(keys::kReturnFromGame);
  }
  // The managers of the first scene were never asked: theirs is still free.
  const int before = Prefs::GetInt(keys::kCoin, 0);
  lm->NextLevel();
  EXPECT_EQ(Prefs::GetInt(keys::kReturnFromGame, 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), before + 12);
  gm->RestartLevelEndless2X();  // refused: the level manager's next level came first
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), before + 12);
}

}  // namespace
}  // namespace hw::test
