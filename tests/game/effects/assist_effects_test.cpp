// Reduced flashing and motion on the world's effects: the red flash, emission
// flashes, combo-lit scenery and hue cycles change colour steadily on their usual
// timing, and the scenery does not turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "game/core/assist_settings.h"
#include "game/effects/combo_edge_glow.h"
#include "game/effects/crack_parts_rings.h"
#include "game/effects/flash_effect.h"
#include "game/effects/rgb_colors.h"
#include "game/effects/rotate_rainbow.h"
#include "game/player/player_controller.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// One number for brightness, so that a rise or fall can be compared between frames; alpha is left
// out.
float Sum(Color c) { return c.r + c.g + c.b; }

// Turns both assist settings on before the test body creates its objects. The settings are global
// and outlive the fixture, so the destructor puts the defaults back for the tests that follow.
class AssistEffectsTest : public EffectsTest {
 protected:
  AssistEffectsTest() {
    Prefs::Use(nullptr);
    assist::Settings s;
    s.reduceFlashing = true;
    s.reduceMotion = true;
    assist::Use(s);
  }
  ~AssistEffectsTest() override { assist::Use({}); }
};

TEST_F(AssistEffectsTest, TheRedFlashTurnsTheRingRedderWithoutAGlowForTheSameHalfSecond) {
  const Color gold{1.0f, 0.78f, 0.2f, 1.0f}, glow{0.35f, 0.25f, 0.02f, 1.0f};
  auto shared = Material::Create("Standard");
  shared->SetColor("_Color", gold);
  shared->SetColor("_EmissionColor", glow);
  GameObject* root = Make("Ring");
  GameObject* intact = Make("Intact", root->transform());
  auto* renderer = intact->AddComponent<MeshRenderer>();
  renderer->set_sharedMaterial(shared);
  auto* cr = root->AddComponent<CrackPartsRings>();
  cr->objectToHideOnActivate = intact;
  Step(2);
  const float t0 = Time::time();
  cr->FlashRingRedImmediate();
  Material* own = renderer->materials()[0].get();
  const Color red = own->GetColor("_Color");
  // Six tenths of the way from gold to red: green falls from 0.78 to 0.312 and blue from 0.2 to
  // 0.08, while red stays at 1.
  EXPECT_EQ(red, Color::Lerp(gold, Color(1, 0, 0, 1), 0.6f)) << "towards red, not all the way";
  EXPECT_EQ(own->GetColor("_EmissionColor"), glow) << "no glow";
  EXPECT_GE(cr->redLockUntil, t0 + 0.5f - 1e-4f) << "the lock keeps its 0.5 s";
  // The first look comes at 0.4 s, still inside the flash, and the second at 0.6 s, just after its
  // end.
  StepSeconds(0.4f);
  EXPECT_EQ(own->GetColor("_Color"), red) << "steady, no blinking";
  StepSeconds(0.2f);
  EXPECT_EQ(own->GetColor("_Color"), gold) << "back after 0.5 s";
}

TEST_F(AssistEffectsTest, AnEmissionFlashHoldsOneColourWhileItFlashes) {
  GameObject* g = MakeRendered("Glint");
  std::shared_ptr<Material> shared = g->GetComponent<MeshRenderer>()->sharedMaterial();
  shared->EnableKeyword("_EMISSION");
  shared->SetColor("_EmissionColor", Color(0.2f, 0, 0, 1));
  auto* fx = g->AddComponent<FlashEffect>();
  fx->flashColor = {1, 1, 0, 1};
  Step();
  const Color steady = fx->material->GetColor("_EmissionColor");
  // Halfway between the material's own emission and the flash colour, which is (0.6, 0.5, 0, 1).
  EXPECT_EQ(steady, Color::Lerp(Color(0.2f, 0, 0, 1), Color(1, 1, 0, 1), 0.5f));
  // Two seconds at 60 frames a second, compared exactly on each frame, so even a single blink
  // fails.
  for (int i = 0; i < 120; ++i) {
    Step();
    ASSERT_EQ(fx->material->GetColor("_EmissionColor"), steady) << "frame " << i;
  }
  fx->StopFlash();
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(0.2f, 0, 0, 1));
}

// Follows the summed emission through a whole combo: it starts near the scenery's own 0.4 (0.1 +
// 0.1 + 0.2), climbs without a dip, holds, and returns to 0.4 after the stop.
TEST_F(AssistEffectsTest, ComboSceneryGlowsSteadilyEndsWithoutASpikeAndStaysStill) {
  auto* craft = Make("Player")->AddComponent<PlayerController>();
  GameObject* g = MakeRendered("Pylon", "Standard");
  g->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor("_EmissionColor", Color(0.1f, 0.1f, 0.2f, 1));
  auto* rr = g->AddComponent<RotateRainbow>();
  rr->useFixedEmissionColor = true;
  rr->useFixedPalette = false;
  rr->fixedEmissionColor = {1, 1, 1, 1};
  Step(2);
  Time::setTimeScale(1.0f);
  Material* m = rr->targetMaterial.get();
  ASSERT_NE(m, nullptr);
  craft->StartRingComboVisualsExternal();
  Step();
  float last = Sum(m->GetColor("_EmissionColor"));
  EXPECT_LT(last, 0.5f) << "no burst at the start";
  // 40 frames are about 0.67 s, so the loop runs past the end of the tween and last holds the
  // plateau value.
  for (int i = 0; i < 40; ++i) {  // rises over the 0.5 s of the start tween, never falls
    Step();
    const float now = Sum(m->GetColor("_EmissionColor"));
    EXPECT_GE(now, last - 1e-5f) << "frame " << i;
    last = now;
  }
  StepSeconds(1.0f);
  EXPECT_NEAR(Sum(m->GetColor("_EmissionColor")), last, 1e-4f) << "held for the combo";
  EXPECT_GT(last, 0.5f);
  EXPECT_EQ(rr->transform()->rotation(), Quat::Identity()) << "no turning";
  craft->StopRingComboVisualsExternal();
  // Read before any further step, so a burst set by the stop call itself would show.
  float prev = Sum(m->GetColor("_EmissionColor"));
  EXPECT_LE(prev, last + 1e-5f) << "no spike at the end";
  StepSeconds(0.3f);
  EXPECT_NEAR(Sum(m->GetColor("_EmissionColor")), 0.4f, 1e-4f) << "back to its own";
}

// Even with a colorChangeSpeed of 100 the hue may move only 0.05 to 0.11 of the colour circle in a
// second, which makes a full turn take roughly 9 to 20 seconds. The lower bound shows that the
// cycle still runs.
TEST_F(AssistEffectsTest, AFastHueCycleDriftsSlowly) {
  GameObject* g = MakeRendered("Cap");
  auto* rgb = g->AddComponent<RgbColors>();
  rgb->colorChangeSpeed = 100.0f;
  Step(2);
  float h0, h1, s, v;
  Color::RGBToHSV(rgb->mat->GetColor("_EmissionColor"), h0, s, v);
  StepSeconds(1.0f);
  Color::RGBToHSV(rgb->mat->GetColor("_EmissionColor"), h1, s, v);
  float moved = std::fabs(h1 - h0);
  // Hue wraps from 1 to 0, so the shorter way round counts: from 0.97 to 0.05 the plain difference
  // is 0.92, but the hue moved 0.08.
  moved = std::min(moved, 1.0f - moved);
  EXPECT_LT(moved, 0.11f);
  EXPECT_GT(moved, 0.05f);
}

}  // namespace
}  // namespace hw::test

// The screen's combo glow: as shipped a flare to full light within a tenth of a
// second; with reduced flashing a slow rise to half, and gone on the same timing.
namespace hw::test {
namespace {

// Runs the same glow object twice, first with flashing allowed and then reduced. The second pass
// can start from dark because the first ends by checking that alpha is back to 0.
TEST_F(AssistEffectsTest, TheComboEdgeGlowRisesSlowlyToHalfInsteadOfFlaring) {
  GameObject* g = Make("ComboGlow");
  auto* group = g->AddComponent<CanvasGroup>();
  auto* glow = g->AddComponent<ComboEdgeGlow>();
  glow->glow = group;
  Step(1);
  for (bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "reduced flashing" : "as shipped");
    assist::Settings s;
    s.reduceFlashing = calm;
    // Replaces the fixture's settings, and has to come before Flare() so that the flare runs under
    // the setting being tested.
    assist::Use(s);
    glow->Flare();
    float peak = 0.0f, atTenth = 0.0f;
    for (int frame = 1; frame <= 90; ++frame) {  // 1.5 s at 60 frames a second
      Step(1);
      peak = std::max(peak, group->alpha);
      // Frame 6 is 0.1 s at 60 frames a second, the moment that tells a flare from a slow rise:
      // above 0.9 as shipped, below 0.25 when reduced.
      if (frame == 6) atTenth = group->alpha;
    }
    if (calm) {
      EXPECT_LE(peak, ComboEdgeGlow::kCalmPeak + 1e-4f);
      EXPECT_LT(atTenth, 0.25f) << "a flare";
    } else {
      EXPECT_GT(atTenth, 0.9f);
    }
    // Two seconds after the flare, in both modes, alpha must be exactly 0 and not merely close to
    // it.
    StepSeconds(0.5f);
    EXPECT_EQ(group->alpha, 0.0f) << "the glow did not go";
  }
}

}  // namespace
}  // namespace hw::test
