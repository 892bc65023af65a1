// Captions for the sounds that carry meaning: each cue the sound effects raise
// shows its word for a second of real time, also while the game is frozen.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_text.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/core/assist_settings.h"
#include "game/core/word_ids.h"
#include "game/ui/sound_cue_captions.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class SoundCueCaptionsTest : public test::WorldTest {
 protected:
  SoundCueCaptionsTest() { Shown(true); }
  ~SoundCueCaptionsTest() override {
    Time::setTimeScale(1.0f);
    assist::Use(assist::Settings{});
  }
  static void Shown(bool on) {
    assist::Settings s;
    s.soundCuesShown = on;
    assist::Use(s);
  }
};

// Switched off during a run (the pause menu's assist settings), the captions
// already in the scene show nothing more.
TEST_F(SoundCueCaptionsTest, WithTheSettingOffACueShowsNothing) {
  world->SetActiveScene(scene);
  SoundCueCaptions* captions = SoundCueCaptions::AddTo();
  ASSERT_NE(captions, nullptr);
  auto* sfx = Make("RingSfx")->AddComponent<RingSfxController>();
  Step(1);
  Shown(false);
  sfx->PlayCheckpointSound();
  Step(1);
  EXPECT_EQ(captions->Alpha(), 0.0f);
  Shown(true);
  sfx->PlayCheckpointSound();
  Step(1);
  EXPECT_EQ(captions->Alpha(), 1.0f);
}

TEST_F(SoundCueCaptionsTest, EachCueShowsItsWordForASecondOfRealTime) {
  world->SetActiveScene(scene);
  SoundCueCaptions* captions = SoundCueCaptions::AddTo();
  ASSERT_NE(captions, nullptr);
  EXPECT_EQ(SoundCueCaptions::AddTo(), captions) << "one per scene";
  auto* sfx = Make("RingSfx")->AddComponent<RingSfxController>();
  Time::setTimeScale(0.0f);  // the revival offer counts down with the world frozen
  Step(1);
  EXPECT_EQ(captions->Alpha(), 0.0f);
  struct Case {
    void (RingSfxController::*play)();
    WordIDs word;
  };
  const Case cases[] = {{&RingSfxController::PlayCountdownTick, WordIDs::REVIVAL},
                        {&RingSfxController::PlayComboActiveSound, WordIDs::XACTIVE},
                        {&RingSfxController::PlayCheckpointSound, WordIDs::CHECKPOINT}};
  for (const Case& c : cases) {
    (sfx->*c.play)();
    Step(1);
    EXPECT_EQ(captions->label->wordId, static_cast<int>(c.word));
    EXPECT_EQ(captions->group->alpha, 1.0f);
    StepSeconds(0.7f);
    EXPECT_EQ(captions->group->alpha, 1.0f);
    StepSeconds(0.3f);
    EXPECT_GT(captions->group->alpha, 0.0f);
    EXPECT_LT(captions->group->alpha, 1.0f) << "fading";
    StepSeconds(0.4f);
    EXPECT_EQ(captions->group->alpha, 0.0f);
  }
  // Gone with its scene: a cue is nothing then.
  world->Destroy(captions->gameObject());
  Step(1);
  sfx->PlayCheckpointSound();
  Step(1);
}

}  // namespace
}  // namespace hw
