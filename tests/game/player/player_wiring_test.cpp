// The craft's calls into its collaborators: ring effects, the music manager, the
// follow camera, the main camera's shake, the loading overlay and the HUD labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/scene_render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/audio/sound_manager.h"
#include "game/core/pref_keys.h"
#include "game/loading/loading_manager.h"
#include "game/player/camera_follow.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

// Builds the craft's collaborators by hand, drives the craft through its handlers or the start
// key, and reads the effect from the log, the camera, the music level or the labels. Collaborators
// the craft looks up for itself are made before it, and references a test must set before waking
// are set on an inactive object. Each clip here is ten milliseconds of silence named after its
// slot, so a log line tells which slot was played. Making a craft and stepping logs a start sound,
// so most sound tests clear the log before the event they check.
AudioClipPtr Silence(const std::string& name) {
  return AudioClip::FromSamples(name, 48000, 1, std::vector<std::int16_t>(480, 0));
}

class WiringTest : public CraftTest {
 protected:
  // Ring effects with every clip named after its slot; made before the craft so the
  // craft can find it.
  RingSfxController* MakeRingSfx(bool active = true) {
    GameObject* g = world->CreateGameObject("RingSfx", nullptr, scene);
    // Switched off before the components are added, so that an inactive set of effects has never
    // been awake when the craft looks for it.
    if (!active) g->SetActive(false);
    g->AddComponent<AudioSourceComponent>();
    auto* sfx = g->AddComponent<RingSfxController>();
    for (int i = 0; i < 5; ++i) sfx->ringClips[static_cast<size_t>(i)] = Silence("step" + std::to_string(i + 1));
    sfx->explodeClip = Silence("explode");
    sfx->RingOutClip = Silence("edge");
    sfx->ComboSound = Silence("combo");
    sfx->ComboSound2 = Silence("combo2");
    sfx->ComboSoundFail = Silence("lost");
    sfx->CheckpointSound = Silence("checkpoint");
    sfx->ObjectToDisableMove = Silence("away");
    sfx->LevelComplete = Silence("complete");
    sfx->StartPlayer = Silence("start");
    // Spacing is not what these tests are about.
    sfx->minInterval = 0.0f;
    if (active) {
      // The pool is built when the component wakes; the clips above were set after.
      sfx->gameObject()->SetActive(false);
      sfx->gameObject()->SetActive(true);
    }
    return sfx;
  }

  Text* MakeText(const char* name, bool active = true) {
    GameObject* g = world->CreateGameObject(name, nullptr, scene);
    g->AddComponent<RectTransformUI>();
    auto* t = g->AddComponent<Text>();
    g->SetActive(active);
    return t;
  }

  Camera* MakeMainCamera(bool withFollow) {
    GameObject* g = world->CreateGameObject("Main Camera", nullptr, scene);
    // The tag marks this as the main camera, which the craft's shake and follow calls act on.
    g->set_tag("MainCamera");
    g->transform()->set_position({4, 1, -10});
    auto* cam = g->AddComponent<Camera>();
    if (withFollow) g->AddComponent<CameraFollow>();
    return cam;
  }

  std::vector<std::string> SfxLines() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 matches only at the start of the text, so other effect
    // lines, such as "Played on voice", are left out.
    for (const LogLine& l : log.Lines())
      if (l.text.rfind("[RingSfx] Playing: ", 0) == 0) out.push_back(l.text);
    return out;
  }
};

TEST_F(WiringTest, TheCraftTakesTheScenesRingEffectsEvenWhenInactiveUnlessOneIsSet) {
  UseScene("Level");
  RingSfxController* hidden = MakeRingSfx(/*active=*/false);
  PlayerController* pc = MakeCraft();
  EXPECT_EQ(pc->ringSfx.Get(), hidden);

  // A reference set before the craft wakes is kept.
  GameObject* g = world->CreateGameObject("Craft2", nullptr, scene);
  // On an active object the component would wake as soon as it was added, before the test could
  // set its reference.
  g->SetActive(false);
  auto* pc2 = g->AddComponent<PlayerController>();
  RingSfxController* other = MakeRingSfx();
  pc2->ringSfx = other;
  g->SetActive(true);
  EXPECT_EQ(pc2->ringSfx.Get(), other);
}

TEST_F(WiringTest, RingStepsRiseWithTheStreakAndTheComboPlaysItsSoundsThenTheTopStep) {
  UseScene("Level");
  MakeRingSfx();
  PlayerController* pc = MakeCraft();
  Step();
  log.Clear();
  GameObject* ring = MakeVolume("Ring", "Ring", {50, 0, 0}, {1, 1, 1});
  // One ring object serves for all six calls, as the handler counts calls and not distinct rings.
  // The fifth call starts the combo and logs two lines, so six calls give seven; the sixth stays
  // on the top step.
  for (int i = 0; i < 6; ++i) pc->HandleTriggerObject(ring);
  EXPECT_EQ(SfxLines(), (std::vector<std::string>{
                            "[RingSfx] Playing: Ring 1 (streak 1) - step1",
                            "[RingSfx] Playing: Ring 2 (streak 2) - step2",
                            "[RingSfx] Playing: Ring 3 (streak 3) - step3",
                            "[RingSfx] Playing: Ring 4 (streak 4) - step4",
                            "[RingSfx] Playing: ComboActiveSound - combo",
                            "[RingSfx] Playing: 5th ring (combo active) - step5",
                            "[RingSfx] Playing: 5th ring (combo active) - step5",
                        }));
  // They were really handed to the voice pool.
  EXPECT_TRUE(log.ContainsSubstring("[RingSfx] Played on voice 1: step1"));  // voice 0 took the start sound

  // A ring-out: the edge sound, then the loss, and the next ring is step 1 again.
  log.Clear();
  pc->HandleTriggerObject(MakeVolume("Out", "RingOut", {60, 0, 0}, {1, 1, 1}));
  pc->HandleTriggerObject(ring);
  EXPECT_EQ(SfxLines(), (std::vector<std::string>{
                            "[RingSfx] Playing: RingOut - edge",
                            "[RingSfx] Playing: RingOutFail - lost",
                            "[RingSfx] Playing: Ring 1 (streak 1) - step1",
                        }));
}

TEST_F(WiringTest, EachRunEventPlaysItsSound) {
  struct Case {
    const char* what;
    std::function<void(PlayerController*)> act;
    const char* line;
  };
  // The actions build their volumes when called, not when listed, so each volume lands in the
  // world made for its own case.
  const std::vector<Case> cases = {
      {"checkpoint", [this](PlayerController* pc) {
         pc->HandleTriggerObject(MakeVolume("CP", "Checkpoint", {40, 0, 0}, {1, 1, 1}));
       }, "[RingSfx] Playing: CheckpointSound - checkpoint"},
      {"finish", [this](PlayerController* pc) {
         pc->HandleTriggerObject(MakeVolume("F", "Finish", {40, 0, 0}, {1, 1, 1}));
       }, "[RingSfx] Playing: LevelComplete - complete"},
      {"death", [this](PlayerController* pc) {
         pc->HandleCollisionObject(MakeObstacle({40, 0, 0}, {1, 1, 1}));
       }, "[RingSfx] Playing: Explode - explode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old world goes first: assigning the new one directly would build it while the old one
    // was still alive.
    world.reset();
    world = std::make_unique<World>();
    UseScene("Level");
    MakeRingSfx();
    PlayerController* pc = MakeCraft();
    Step();
    log.Clear();
    c.act(pc);
    // The whole list is compared, so a second sound on the same event fails as well as a wrong
    // one.
    EXPECT_EQ(SfxLines(), std::vector<std::string>{c.line});
  }
}

TEST_F(WiringTest, TheStartPlaysTheCraftSoundAndTheHintSoundOnceAndLimitsTheMusic) {
  UseScene("Level");
  GameObject* music = world->CreateGameObject("SoundManager", nullptr, scene);
  auto* sm = music->AddComponent<SoundManager>();
  // The craft is given no reference to the music manager, so the instance has to be in place
  // before the run starts.
  ASSERT_EQ(SoundManager::Instance(), sm);
  MakeRingSfx();
  GameObject* hint = world->CreateGameObject("StartHint", nullptr, scene);
  PlayerController* pc = MakeCraft();
  // The hint can be set after the craft is made because it is not handled until the run starts.
  pc->objectToDisableOnMove = hint;
  Step();
  EXPECT_EQ(SfxLines(), std::vector<std::string>{"[RingSfx] Playing: StartPlayer - start"});

  // Nothing lowers the music while the craft waits or during its start delay.
  EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, 0.8f);  // the saved level, applied at its start
  PressKey(KeyCode::Space);
  Step();
  ReleaseKey(KeyCode::Space);
  // Half a second after the key press the craft is still in its start delay, so the music must be
  // untouched.
  Step(30);
  EXPECT_FALSE(log.Contains("ApplyTemporaryMusicLimit"));
  EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, 0.8f);
  log.Clear();
  for (int i = 0; i < 120 && !pc->gameStarted; ++i) Step();
  ASSERT_TRUE(pc->gameStarted);
  // The count is exact: the limit is applied once at the start of the run and not again in each
  // frame.
  EXPECT_EQ(log.Count("ApplyTemporaryMusicLimit"), 1);
  EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, 0.1f);  // the saved 0.8 capped at 0.1
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(SfxLines(), std::vector<std::string>{"[RingSfx] Playing: ObjectToDisableMove - away"});

  // A second start (after a revival, say) finds the hint already handled: no sound.
  log.Clear();
  // Puts the craft back into its waiting state by hand; the hint is still set but already
  // inactive.
  pc->gameStarted = false;
  pc->canStart = true;
  PressKey(KeyCode::Space);
  Step();
  ReleaseKey(KeyCode::Space);
  for (int i = 0; i < 120 && !pc->gameStarted; ++i) Step();
  ASSERT_TRUE(pc->gameStarted);
  EXPECT_TRUE(SfxLines().empty());
}

TEST_F(WiringTest, WithoutEffectsMusicOrCameraEveryStepIsSkipped) {
  UseScene("Level");
  PlayerController* pc = MakeCraft();
  EXPECT_FALSE(pc->ringSfx);
  StartFlying(pc);
  GameObject* ring = MakeVolume("Ring", "Ring", {50, 0, 0}, {1, 1, 1});
  // Five rings are enough to start a combo, so the combo's calls are tried without effects too.
  // The fifth ring still scores one, which gives the 5 checked below.
  for (int i = 0; i < 5; ++i) pc->HandleTriggerObject(ring);
  pc->HandleTriggerObject(MakeVolume("Out", "RingOut", {60, 0, 0}, {1, 1, 1}));
  pc->StopRingVisualsExternal();
  pc->HandleTriggerObject(MakeVolume("F", "Finish", {70, 0, 0}, {1, 1, 1}));
  // A few frames let routines started by these events run as well, not just the handlers.
  Step(3);
  EXPECT_EQ(pc->currentScore, 5);
  EXPECT_TRUE(SfxLines().empty());
}

TEST_F(WiringTest, TheFinishClearsTheFollowCamerasTargets) {
  UseScene("Level");
  Camera* cam = MakeMainCamera(/*withFollow=*/true);
  PlayerController* pc = MakeCraft();
  StartFlying(pc);
  auto* follow = cam->GetComponent<CameraFollow>();
  // The craft must be a target beforehand, or the empty list after the finish would prove nothing.
  ASSERT_EQ(follow->targets.size(), 1u);
  pc->HandleTriggerObject(MakeVolume("F", "Finish", {40, 0, 0}, {1, 1, 1}));
  EXPECT_TRUE(follow->targets.empty());
  // The camera stays put while the craft glides on.
  Vec3 at = cam->transform()->position();
  Step(30);
  // 30 frames at 3 units a second are about 1.5 units. The craft has really moved on, so the
  // camera is not still merely because its target is.
  EXPECT_GT(pc->transform()->position().x, 1.0f);
  EXPECT_LT((cam->transform()->position() - at).Magnitude(), 1e-4f);
}

TEST_F(WiringTest, StoppingTheComboFromOutsideBringsTheFollowCameraToFive) {
  UseScene("Level");
  Camera* cam = MakeMainCamera(/*withFollow=*/true);
  PlayerController* pc = MakeCraft();
  Step();
  auto* follow = cam->GetComponent<CameraFollow>();
  // Starts from a z other than -5, so the change shows; x and y must come through as they were.
  follow->SetOffset({4, 1, -12});
  pc->StopRingVisualsExternal();
  EXPECT_FLOAT_EQ(follow->Offset().z, -5.0f);
  EXPECT_FLOAT_EQ(follow->Offset().x, 4.0f);
  EXPECT_FLOAT_EQ(follow->Offset().y, 1.0f);
  // A ring-out of the craft's own combo does not move it.
  follow->SetOffset({4, 1, -12});
  pc->HandleTriggerObject(MakeVolume("Out", "RingOut", {60, 0, 0}, {1, 1, 1}));
  EXPECT_FLOAT_EQ(follow->Offset().z, -12.0f);
}

TEST_F(WiringTest, DeathShakesTheMainCameraInXAndYForAQuarterSecond) {
  UseScene("Level");
  // No follow component, so the shake is the only thing that moves this camera and any offset from
  // rest belongs to it.
  Camera* cam = MakeMainCamera(/*withFollow=*/false);
  PlayerController* pc = MakeCraft();
  StartFlying(pc);
  const Vec3 rest = cam->transform()->position();
  pc->HandleCollisionObject(MakeObstacle({40, 0, 0}, {1, 1, 1}));
  float maxOff = 0.0f;
  for (int i = 0; i < 12; ++i) {  // 0.2 s
    Step();
    Vec3 d = cam->transform()->position() - rest;
    EXPECT_LE(std::fabs(d.x), 0.6f + 1e-4f);
    EXPECT_LE(std::fabs(d.y), 0.6f + 1e-4f);
    EXPECT_FLOAT_EQ(d.z, 0.0f);
    // Keeps the widest swing on either axis; without it, a camera that never moved would pass the
    // limits above.
    maxOff = std::max(maxOff, std::max(std::fabs(d.x), std::fabs(d.y)));
  }
  // Not fading out: it is still swinging wide late in the shake.
  EXPECT_GT(maxOff, 0.2f);
  // This makes 18 frames, or 0.3 seconds: past the quarter second, and the camera must be back
  // exactly where it started.
  Step(6);
  EXPECT_LT((cam->transform()->position() - rest).Magnitude(), 1e-4f);
}

TEST_F(WiringTest, HudLabelsShowScoreAndBalanceAndHideTheComboLabelAndRingCounter) {
  UseScene("Level");
  Prefs::SetInt(keys::kCoin, 37);
  Text* score = MakeText("Score");
  score->text = "old";
  Text* coins = MakeText("Coins");
  Text* combo = MakeText("ComboLabel");
  Text* counter = MakeText("RingCounter");
  GameObject* g = world->CreateGameObject("Player", nullptr, scene);
  // Kept inactive until the labels are set, so the craft finds them when it wakes and can fill or
  // hide them.
  g->SetActive(false);
  auto* pc = g->AddComponent<PlayerController>();
  pc->scoreText = score;
  pc->coinText = coins;
  pc->comboText = combo;
  pc->ringCounterText = counter;
  g->SetActive(true);
  Step();
  EXPECT_EQ(score->text, "0");
  EXPECT_EQ(coins->text, "37");
  EXPECT_FALSE(combo->gameObject()->activeSelf());
  EXPECT_FALSE(counter->gameObject()->activeSelf());

  GameObject* ring = MakeVolume("Ring", "Ring", {50, 0, 0}, {1, 1, 1});
  std::vector<std::string> shown;
  for (int i = 0; i < 7; ++i) {
    pc->HandleTriggerObject(ring);
    // The label is read straight after each ring with no frame in between, so the handler itself
    // has to update it.
    shown.push_back(score->text);
  }
  // One a ring, two a ring from the combo on.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "7", "9"}));

  // The label goes off again on a ring-out and when the run manager stops the combo.
  for (auto stop : {0, 1}) {
    // The label is shown by hand before each way of stopping, since the first pass leaves it
    // hidden and the second would then pass without doing anything.
    combo->gameObject()->SetActive(true);
    if (stop == 0) pc->HandleTriggerObject(MakeVolume("Out", "RingOut", {60, 0, 0}, {1, 1, 1}));
    else pc->StopRingVisualsExternal();
    EXPECT_FALSE(combo->gameObject()->activeSelf()) << stop;
  }
  EXPECT_EQ(score->text, "9");  // a ring-out takes nothing off
}

TEST_F(WiringTest, OnlyPlayerOneShowsTheBalance) {
  UseScene("Level");
  Prefs::SetInt(keys::kCoin, 12);
  Text* coins = MakeText("Coins");
  // A mark no balance could produce: had player 2 written the stored 12, or even 0, it would be
  // gone.
  coins->text = "-";
  GameObject* g = world->CreateGameObject("Player2", nullptr, scene);
  g->SetActive(false);
  auto* pc = g->AddComponent<PlayerController>();
  pc->playerID = 2;
  pc->coinText = coins;
  g->SetActive(true);
  Step();
  EXPECT_EQ(coins->text, "-");
}

TEST_F(WiringTest, ASharedComboFlashesTheScreenForPlayerOneOnly) {
  UseScene("Level");
  MakeRingSfx();
  GameObject* flashObject = world->CreateGameObject("Flash", nullptr, scene);
  flashObject->AddComponent<RectTransformUI>();
  auto* flash = flashObject->AddComponent<UIImage>();
  flashObject->SetActive(false);
  PlayerController* pc = MakeCraft();
  pc->comboFlashImage = flash;
  StartFlying(pc);  // the fade runs on game time
  log.Clear();
  pc->StartRingVisualsExternal();
  EXPECT_EQ(SfxLines(), std::vector<std::string>{"[RingSfx] Playing: ComboActiveSound - combo"});
  EXPECT_TRUE(flashObject->activeSelf());
  EXPECT_FLOAT_EQ(flash->color.a, 1.0f);
  // The fade is checked in the middle, with wide limits that allow for any curve, and then again
  // after 14 frames, about 0.23 seconds, when it must have finished and switched the image off.
  Step(6);  // 0.1 s
  EXPECT_GT(flash->color.a, 0.05f);
  EXPECT_LT(flash->color.a, 0.95f);
  Step(8);
  EXPECT_FALSE(flashObject->activeSelf());
  // Once per combo: a second start within it does not flash again.
  pc->StartRingVisualsExternal();
  EXPECT_FALSE(flashObject->activeSelf());

  // Player 2 never flashes.
  PlayerController* p2 = MakeCraft(2);
  // Player 2 gets the very image player 1 used, now off, so a flash from either would show on it.
  p2->comboFlashImage = flash;
  Step();
  p2->StartRingVisualsExternal();
  EXPECT_FALSE(flashObject->activeSelf());
}

// Restart through the loading overlay when one exists.
TEST_F(WiringTest, RestartGoesThroughTheLoadingOverlayWhenThereIsOne) {
  UseScene("Level");
  GameObject* canvasObject = world->CreateGameObject("LoadingCanvas", nullptr, scene);
  canvasObject->AddComponent<RectTransformUI>();
  canvasObject->AddComponent<Canvas>();
  GameObject* panel = world->CreateGameObject("Panel", canvasObject->transform(), scene);
  // The panel sleeps while it is put together, so the loading manager wakes with its canvas group
  // already set.
  panel->SetActive(false);
  panel->AddComponent<RectTransformUI>();
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* lm = panel->AddComponent<LoadingManager>();
  lm->overlayCanvasGroup = group;
  panel->SetActive(true);
  ASSERT_EQ(LoadingManager::Instance(), lm);
  PlayerController* pc = MakeCraft();
  Step();
  log.Clear();
  pc->RestartGame();
  // Two frames are far less than the 0.5 second minimum in the log line, so loading must still be
  // under way.
  Step(2);
  // "Level" is not in the build: the overlay shows, waits, and the scene stays.
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=Level, min=0.5"));
  EXPECT_TRUE(lm->IsLoading());
}

}  // namespace
}  // namespace hw::test
