// Ring passes, ring-outs, the streak and the combo with its notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/tween/tweens.h"
#include "game/core/pref_keys.h"
#include "game/player/player_controller.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// The contact handler is driven directly: volumes are tagged objects, no physics.
class RingTest : public WorldTest {
 protected:
  // The player counters and the time scale are static state that outlives a test's world, so they
  // are put back around each test: the counters here, the time scale in the destructor.
  RingTest() {
    Prefs::Use(nullptr);
    PlayerController::alivePlayerCount = 0;
    PlayerController::sharedCoins = 0;
  }
  ~RingTest() override {
    world.reset();  // the handlers below count into this fixture
    // The craft's set-up leaves the time scale at 0, which would otherwise carry over into the
    // next test.
    Time::setTimeScale(1.0f);
  }
  // The scene has to be active before the craft is made, because rules such as keeping the best
  // score depend on its name.
  void UseScene(const char* name) {
    scene = world->CreateScene(name);
    world->SetActiveScene(scene);
  }
  PlayerController* MakeCraft(int playerId) {
    auto* c = world->CreateGameObject("Player", nullptr, scene)->AddComponent<PlayerController>();
    c->playerID = playerId;
    return c;
  }
  // The craft's handler tells contacts apart by tag, so a volume needs no collider. Position and
  // scale only matter to effects on the volume itself, such as the ring's pop.
  GameObject* MakeVolume(const char* name, const char* tag, Vec3 at, Vec3 size) {
    GameObject* g = world->CreateGameObject(name, nullptr, scene);
    g->set_tag(tag);
    g->transform()->set_position(at);
    g->transform()->set_localScale(size);
    return g;
  }
  // References and subscriptions are in place before the single Step, so the craft's first frame
  // already finds them. The contact volumes come afterwards, since they only matter once a test
  // passes them to the handler.
  void SetUpCraft(const char* sceneName = "Level") {
    UseScene(sceneName);
    pc = MakeCraft(1);
    comboUi = Make("ComboUI");
    comboUi->SetActive(false);
    defaultTrail = Make("DefaultTrail");
    comboTrail = Make("ComboTrail");
    comboTrail->SetActive(false);
    // This trail is separate from the default and combo trails: those two are switched on and off,
    // while this one stays and changes its gradient.
    mainTrail = Make("MainTrail")->AddComponent<TrailRenderer>();
    comboTrailRenderer = comboTrail->AddComponent<TrailRenderer>();
    pc->ComboUIActive = comboUi;
    pc->defaultTrail = defaultTrail->AddComponent<TrailRenderer>();
    pc->comboTrail = comboTrailRenderer;
    pc->trail = mainTrail;
    pc->RingComboStartedExternal.Add(this, [this] { ++starts; });
    pc->RingComboStoppedExternal.Add(this, [this] { ++stops; });
    Step(1);
    ring = MakeVolume("Ring1", "Ring", {5, 0, 0}, {1, 1, 1});
    ringOut = MakeVolume("Edge", "RingOut", {5, 1.5f, 0}, {1, 1, 1});
  }
  // Every letter other than R counts as a ring-out.
  void Apply(char e) {
    if (e == 'R') pc->HandleTriggerObject(ring);
    else pc->HandleTriggerObject(ringOut);
  }

  // SetUpCraft fills these pointers. A test that builds its own craft, such as
  // MissingReferencesAreSkipped, leaves the UI and trail pointers null.
  PlayerController* pc = nullptr;
  GameObject* comboUi = nullptr;
  GameObject* defaultTrail = nullptr;
  GameObject* comboTrail = nullptr;
  GameObject* ring = nullptr;
  GameObject* ringOut = nullptr;
  TrailRenderer* mainTrail = nullptr;
  TrailRenderer* comboTrailRenderer = nullptr;
  int starts = 0, stops = 0;
};

// The three vectors hold one entry per letter of events and are indexed without a bounds check, so
// a new row must keep all four the same length.
struct StreakCase {
  const char* events;  // R ring pass, O ring-out
  std::vector<int> score, streak;
  std::vector<bool> combo;
  // Totals for the whole sequence, compared once after the last contact.
  int starts, stops;
};

class StreakTableTest : public RingTest, public testing::WithParamInterface<StreakCase> {};

TEST_P(StreakTableTest, ScoreStreakAndComboAfterEachContact) {
  const StreakCase& c = GetParam();
  SetUpCraft();
  std::string ev = c.events;
  for (size_t i = 0; i < ev.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "after contact " << i << " (" << ev[i] << ")");
    Apply(ev[i]);
    EXPECT_EQ(pc->currentScore, c.score[i]);
    EXPECT_EQ(pc->consecutiveRingCount, c.streak[i]);
    EXPECT_EQ(pc->comboActive, c.combo[i]);
    EXPECT_EQ(comboUi->activeSelf(), c.combo[i]);
    EXPECT_EQ(comboTrail->activeSelf(), c.combo[i]);
    // Exactly one of the two trail objects is on at any point, so the default trail is expected to
    // be the inverse of the combo.
    EXPECT_EQ(defaultTrail->activeSelf(), !c.combo[i]);
    // The trail's gradient follows the combo: red during it, white otherwise.
    Color head = mainTrail->colorGradient.Evaluate(0.0f);
    EXPECT_EQ(head.g, c.combo[i] ? 0.0f : 1.0f);
  }
  EXPECT_EQ(starts, c.starts);
  EXPECT_EQ(stops, c.stops);
}

// In the first row the fifth ring starts the combo but still scores 1, giving 5; the next two
// score 2 each, giving 7 and 9, with a single start. In the third row the ring after the ring-out
// takes the score from 5 to 6, so doubling ends with the combo.
INSTANTIATE_TEST_SUITE_P(
    Contacts, StreakTableTest,
    testing::Values(
        // The fifth ring in a row starts the combo; from then on rings score 2 and the streak holds.
        StreakCase{"RRRRRRR", {1, 2, 3, 4, 5, 7, 9}, {1, 2, 3, 4, 5, 5, 5},
                   {false, false, false, false, true, true, true}, 1, 0},
        // A ring-out after four rings resets the streak; the next ring is streak 1 again.
        StreakCase{"RRRROR", {1, 2, 3, 4, 4, 5}, {1, 2, 3, 4, 0, 1}, {false, false, false, false, false, false}, 0, 2},
        // A ring-out during a combo ends it and announces the stop twice.
        StreakCase{"RRRRRORR", {1, 2, 3, 4, 5, 5, 6, 7}, {1, 2, 3, 4, 5, 0, 1, 2},
                   {false, false, false, false, true, false, false, false}, 1, 2},
        // A ring-out with nothing going on still announces the stop.
        StreakCase{"O", {0}, {0}, {false}, 0, 2}));

// The fifth ring sets comboActive and then raises the start event. The subscriber clears the flag
// inside that event, so the craft must look at the flag again afterwards before it swaps trails or
// marks the shake.
TEST_F(RingTest, ASubscriberEndingTheComboAtItsStartKeepsTheDefaultTrail) {
  SetUpCraft();
  // Registered under another owner pointer than the fixture's own subscription, which uses this.
  pc->RingComboStartedExternal.Add(&starts, [this] { pc->comboActive = false; });
  for (int i = 0; i < 5; ++i) Apply('R');
  EXPECT_FALSE(pc->comboActive);
  EXPECT_FALSE(comboTrail->activeSelf());
  EXPECT_TRUE(defaultTrail->activeSelf());
  EXPECT_FALSE(pc->hasShakenForCombo);
  EXPECT_TRUE(comboUi->activeSelf());  // the indicator was switched on by the start itself
}

TEST_F(RingTest, TrailGradientsFadeFromAlpha185To0) {
  SetUpCraft();
  const Gradient& g = mainTrail->colorGradient;
  ASSERT_EQ(g.ColorKeys().size(), 2u);
  ASSERT_EQ(g.AlphaKeys().size(), 2u);
  EXPECT_NEAR(g.Evaluate(0.0f).a, 185.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(g.Evaluate(1.0f).a, 0.0f, 1e-6f);
  // Colour stays constant along the trail and only alpha falls, so the midpoint is still fully
  // white and the red gradient below is still red at its far end.
  EXPECT_EQ(g.Evaluate(0.5f).r, 1.0f);
  Gradient red = PlayerController::CreateTrailGradient({1, 0, 0, 1});
  EXPECT_EQ(red.Evaluate(1.0f).r, 1.0f);
  EXPECT_EQ(red.Evaluate(0.0f).g, 0.0f);
}

TEST_F(RingTest, ComboTrailMaterialFadesInAndOut) {
  SetUpCraft();
  comboTrailRenderer->material = Material::Create("Unlit/Color");
  ASSERT_NE(comboTrailRenderer->material, nullptr);
  // Set-up stopped time, so it has to run again for the fade to advance.
  Time::setTimeScale(1.0f);
  for (int i = 0; i < 5; ++i) Apply('R');
  // Alpha drops to 0 at the moment the combo starts, before any frame has run.
  EXPECT_EQ(comboTrailRenderer->material->GetMainColor().a, 0.0f);
  Step(6);  // still inside the 0.1 s delay
  EXPECT_LT(comboTrailRenderer->material->GetMainColor().a, 0.05f);
  // At 60 frames a second this makes 18 frames, or 0.3 s, since the start: the 0.1 s delay and the
  // fade have both ended.
  Step(12);
  EXPECT_FLOAT_EQ(comboTrailRenderer->material->GetMainColor().a, 1.0f);
  pc->StopRingVisualsExternal();
  EXPECT_TRUE(comboTrail->activeSelf());  // off once its fade is done
  Step(6);
  EXPECT_FLOAT_EQ(comboTrailRenderer->material->GetMainColor().a, 0.0f);
  EXPECT_FALSE(comboTrail->activeSelf());
}

TEST_F(RingTest, ComboStartMarksPlayerOneAsShaken) {
  SetUpCraft();
  for (int i = 0; i < 5; ++i) Apply('R');
  EXPECT_TRUE(pc->hasShakenForCombo);
  Apply('O');
  EXPECT_FALSE(pc->hasShakenForCombo);
}

// The outside start needs no streak of five: it is called after three rings and switches on the
// same visuals as a combo the craft earned itself.
TEST_F(RingTest, RunManagerStartAndStopOfTheCombo) {
  SetUpCraft();
  for (int i = 0; i < 3; ++i) Apply('R');
  pc->StartRingVisualsExternal();
  EXPECT_TRUE(pc->comboActive);
  EXPECT_TRUE(comboUi->activeSelf());
  EXPECT_TRUE(comboTrail->activeSelf());
  EXPECT_FALSE(defaultTrail->activeSelf());
  EXPECT_TRUE(pc->hasShakenForCombo);
  EXPECT_EQ(starts, 1);
  log.Clear();
  pc->StopRingVisualsExternal();
  EXPECT_FALSE(pc->comboActive);
  EXPECT_EQ(pc->consecutiveRingCount, 0);
  EXPECT_FALSE(pc->hasShakenForCombo);
  EXPECT_FALSE(comboUi->activeSelf());
  // SetUpCraft gives the combo trail no material, so there is no fade to wait for and the object
  // goes off at once, unlike in ComboTrailMaterialFadesInAndOut.
  EXPECT_FALSE(comboTrail->activeSelf());
  EXPECT_TRUE(defaultTrail->activeSelf());
  EXPECT_EQ(stops, 2);  // once by the combo stop, once more at the end
  EXPECT_TRUE(log.Contains("[PC1] StopRingVisualsExternal begin (was comboActive=True)"));
  EXPECT_TRUE(log.Contains("[PC1] StopRingVisualsExternal end (comboActive=False)"));
  pc->StopRingVisualsExternal();
  // A stop without a running combo still logs. The first stop wrote True here, so this line can
  // only come from the second call.
  EXPECT_TRUE(log.Contains("[PC1] StopRingVisualsExternal begin (was comboActive=False)"));
}

TEST_F(RingTest, PlayerTwoDoesNotMarkTheComboShake) {
  SetUpCraft();
  // The id changes after set-up, which shows that both the shake rule and the log prefix read it
  // at the time of the call.
  pc->playerID = 2;
  pc->StartRingVisualsExternal();
  EXPECT_FALSE(pc->hasShakenForCombo);
  log.Clear();
  pc->StopRingVisualsExternal();
  EXPECT_TRUE(log.Contains("[PC2] StopRingVisualsExternal begin (was comboActive=True)"));
}

TEST_F(RingTest, ResetComboStateClearsStreakAndCombo) {
  SetUpCraft();
  for (int i = 0; i < 6; ++i) Apply('R');
  pc->ResetComboState();
  EXPECT_FALSE(pc->comboActive);
  EXPECT_EQ(pc->consecutiveRingCount, 0);
  EXPECT_FALSE(comboTrail->activeSelf());
  EXPECT_TRUE(defaultTrail->activeSelf());
  // A reset announces the stop once, whereas a ring-out or StopRingVisualsExternal announces it
  // twice.
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(pc->currentScore, 7);  // the score stays
}

// With no UI, trails or subscribers the combo must still count: six rings give 5 + 2 = 7. A null
// contact changes nothing.
TEST_F(RingTest, MissingReferencesAreSkipped) {
  UseScene("Level");
  pc = MakeCraft(1);
  Step(1);
  ring = MakeVolume("Ring1", "Ring", {5, 0, 0}, {1, 1, 1});
  for (int i = 0; i < 6; ++i) pc->HandleTriggerObject(ring);
  pc->StopRingVisualsExternal();
  pc->HandleTriggerObject(nullptr);
  EXPECT_EQ(pc->currentScore, 7);
}

struct BestCase {
  const char* scene;
  // A negative value means no best score is stored before the craft starts.
  int storedBest;
  int rings;
  int expectedKey;  // -1: key absent
};

class BestScoreTest : public RingTest, public testing::WithParamInterface<BestCase> {};

TEST_P(BestScoreTest, BestScoreIsKeptOnlyInTheEndlessScene) {
  const BestCase& c = GetParam();
  // Stored before SetUpCraft because the craft reads the best score during its set-up.
  if (c.storedBest >= 0) Prefs::SetInt(keys::kBestScore, c.storedBest);
  SetUpCraft(c.scene);
  for (int i = 0; i < c.rings; ++i) Apply('R');
  // A negative expectedKey means the stored value must be unchanged. The TwoPlayer row stores 2
  // and still reads 2; where nothing was stored, the -1 read back is GetInt's default.
  if (c.expectedKey < 0) {
    EXPECT_EQ(Prefs::GetInt(keys::kBestScore, -1), c.storedBest);
  } else {
    EXPECT_EQ(Prefs::GetInt(keys::kBestScore, -1), c.expectedKey);
  }
}

// The third row earns 5 + 2 = 7 with six rings and so beats the stored 4. EndlessBonus shows that
// the scene name must match as a whole, not just by its beginning.
INSTANTIATE_TEST_SUITE_P(Scenes, BestScoreTest,
                         testing::Values(BestCase{"Endless", -1, 3, 3}, BestCase{"Endless", 10, 3, 10},
                                         BestCase{"Endless", 4, 6, 7}, BestCase{"Level", -1, 6, -1},
                                         BestCase{"EndlessBonus", -1, 3, -1}, BestCase{"TwoPlayer", 2, 6, -1}));

TEST_F(RingTest, RingPassPopsTheRingAndSettlesBack) {
  SetUpCraft();
  // The uneven scale shows that the ring returns to the scale it had rather than to one: y must go
  // from 2 to 4 and back to 2.
  ring->transform()->set_localScale({1, 2, 1});
  Time::setTimeScale(1.0f);
  Apply('R');
  Step(24);  // 0.4 s: grown to twice its scale
  EXPECT_NEAR(ring->transform()->localScale().y, 4.0f, 0.05f);
  Step(54);  // past 1.2 s: back to the scale it had, upright again
  EXPECT_NEAR(ring->transform()->localScale().y, 2.0f, 1e-4f);
  EXPECT_NEAR(ring->transform()->localScale().x, 1.0f, 1e-4f);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_GT(std::fabs(Quat::Dot(ring->transform()->localRotation(), Quat::Identity())), 1.0f - 1e-5f);
}

TEST_F(RingTest, ContactsWithOtherTagsChangeNothing) {
  SetUpCraft("TwoPlayer");
  const char* tags[] = {"coin", "coin5x", "coin10x", "CheckpointParticle", "Checkpoint", "Untagged"};
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    GameObject* g = MakeVolume("V", tag, {3, 0, 0}, {1, 1, 1});
    pc->HandleTriggerObject(g);
    EXPECT_EQ(pc->currentScore, 0);
    EXPECT_FALSE(pc->hasCheckpoint);  // checkpoints are off in the two-player scene
    EXPECT_FALSE(pc->hasFinished);
  }
}

}  // namespace
}  // namespace hw::test
