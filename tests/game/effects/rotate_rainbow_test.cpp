// Combo-lit scenery: what the combo changes and what the end gives back, the colour
// rules, and the hue cycle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/effects/rainbow_colors.h"
#include "game/effects/rgb_colors.h"
#include "game/effects/rotate_rainbow.h"
#include "game/player/player_controller.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Drives combo-lit scenery through the craft's external combo events and reads the outcome from
// the scenery's material. The fixture makes the craft first, then MakeScenery gives a material
// recognisable values, and Start() lets the component save them, so fields have to be set between
// those two calls. A combo start must replace the saved look and a stop must bring it back. The
// palette functions are tested directly with hand-computed colours, and the hue cycle runs on
// unscaled time. Colours that pass through arithmetic are compared here by channel with a
// tolerance, alpha included.
void ExpectColor(Color got, Color want, float tol = 1e-4f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

class RainbowTest : public EffectsTest {
 protected:
  RainbowTest() {
    Prefs::Use(nullptr);
    // The craft must be in the scene before any scenery starts, because a RotateRainbow with no
    // player set takes this one.
    craft = Make("Player")->AddComponent<PlayerController>();
    Time::setTimeScale(1.0f);
  }
  // Property checks are needed because the shaders differ in what they offer. The returned
  // component has not been stepped yet, so a test can still change its fields before Start().
  RotateRainbow* MakeScenery(const char* shader, const char* name = "Pylon") {
    GameObject* g = MakeRendered(name, shader);
    Material* m = g->GetComponent<MeshRenderer>()->sharedMaterial().get();
    m->SetColor(m->GetShader().colorProperty, Color(0.3f, 0.4f, 0.5f, 1));
    if (m->HasProperty("_EmissionColor")) m->SetColor("_EmissionColor", Color(0.1f, 0.1f, 0.2f, 1));
    if (m->HasProperty(m->GetShader().textureProperty)) {
      m->SetTexture(m->GetShader().textureProperty, own);
      // Offset and scale differ from each other and on both axes, so a restore that mixes them up
      // or falls back to defaults is noticed.
      m->SetTextureOffset(m->GetShader().textureProperty, {0.25f, 0.5f});
      m->SetTextureScale(m->GetShader().textureProperty, {2.0f, 3.0f});
    }
    auto* rr = g->AddComponent<RotateRainbow>();
    rr->comboBaseMapTexture = stripes;
    return rr;
  }
  void Start() { Step(2); Time::setTimeScale(1.0f); }

  PlayerController* craft = nullptr;
  std::shared_ptr<Texture> own = Texture::Solid(Color(0.5f, 0.5f, 0.5f, 1));
  std::shared_ptr<Texture> stripes = Texture::Solid(Color(1, 1, 1, 1));
};

TEST_F(RainbowTest, TheComboLightsScrollsAndTurnsItAndTheEndRestoresWhatItHadAtStart) {
  RotateRainbow* rr = MakeScenery("Standard");
  rr->emissionEndValue = 0.5f;  // keeps glowing after the start tween
  Start();
  Material* m = rr->targetMaterial.get();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(rr->usedTexPropertyId, "_MainTex");
  EXPECT_STREQ(rr->usedColorPropertyId, "_Color");
  EXPECT_EQ(rr->playerController.Get(), craft) << "the scene's craft when none is set";

  // No step follows before the first checks, so the handler has to apply these changes at once.
  // Only the y tiling is replaced: (2, 3) becomes (2, 10).
  craft->StartRingComboVisualsExternal();
  EXPECT_EQ(m->GetTexture("_MainTex"), stripes);
  EXPECT_EQ(m->GetTextureScale("_MainTex").y, 10.0f);
  EXPECT_EQ(m->GetTextureScale("_MainTex").x, 2.0f);
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 1, 1, 1));
  StepSeconds(0.25f);
  Color glow = m->GetColor("_EmissionColor");
  EXPECT_GT(glow.r + glow.g + glow.b, 0.0f) << "glowing while the start tween runs";
  // MakeScenery set the y offset to 0.5, so a larger value shows movement.
  EXPECT_GT(m->GetTextureOffset("_MainTex").y, 0.5f) << "scrolling";
  EXPECT_NE(rr->transform()->rotation(), Quat::Identity()) << "turning";

  craft->StopRingComboVisualsExternal();
  EXPECT_EQ(m->GetTexture("_MainTex"), own);
  EXPECT_EQ(m->GetTextureScale("_MainTex"), Vec2(2.0f, 3.0f));
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m->GetColor("_Color"), Color(0.3f, 0.4f, 0.5f, 1));
  // The stop does not go straight back to the saved emission: it first jumps to that colour times
  // this factor, then fades to it within the 0.3 s stepped below.
  const float spike = Color::LinearToGammaChannel(3.0f);
  ExpectColor(m->GetColor("_EmissionColor"), Color(0.1f, 0.1f, 0.2f, 1) * spike);
  Step();
  // 0.2 is the saved blue, so anything above it is what remains of the spike.
  EXPECT_GT(m->GetColor("_EmissionColor").b, 0.2f) << "the spike survives the next frame";
  StepSeconds(0.3f);
  ExpectColor(m->GetColor("_EmissionColor"), Color(0.1f, 0.1f, 0.2f, 1));
  // Unlike texture and colours, the rotation is not restored, only frozen.
  Quat kept = rr->transform()->rotation();
  StepSeconds(0.3f);
  EXPECT_EQ(rr->transform()->rotation(), kept) << "the turn stops where it is";
}

TEST_F(RainbowTest, TexturePropertyFollowsTheShader) {
  struct Case {
    const char* shader;
    const char* tex;
    bool swapped;
  };
  const Case cases[] = {
      {"Universal Render Pipeline/Lit", "_BaseMap", true},
      {"Standard", "_MainTex", true},
      {"Unlit/Color", "_MainTex", false},  // neither: never given a texture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    RotateRainbow* rr = MakeScenery(c.shader, c.shader);
    Start();
    EXPECT_STREQ(rr->usedTexPropertyId, c.tex);
    craft->StartRingComboVisualsExternal();
    // Comparing the equality with a bool covers both outcomes: a property name is chosen for
    // Unlit/Color too, but the stripes must not arrive there.
    EXPECT_EQ(rr->targetMaterial->GetTexture(c.tex) == stripes, c.swapped);
    craft->StopRingComboVisualsExternal();
    // Removed before the next case, so that one piece of scenery at a time answers the craft's
    // events.
    world->Destroy(rr->gameObject());
    Step();
  }
}

TEST_F(RainbowTest, WithTheDefaultEndValueTheGlowEndsWhenTheFactorCrossesZero) {
  RotateRainbow* rr = MakeScenery("Standard");
  rr->useFixedEmissionColor = true;
  rr->useFixedPalette = false;
  rr->fixedEmissionColor = {1, 1, 1, 1};
  Start();
  craft->StartRingComboVisualsExternal();
  Step();
  EXPECT_GT(rr->targetMaterial->GetColor("_EmissionColor").r, 0.5f);
  // The factor is 1 - 2(1 - (1 - t)²), which is zero at t = 1 - √0.5, about 0.29, so 0.15 s fits a
  // tween of about 0.5 s. At t = 0.4 it is already 1 - 2 × 0.64 = -0.28, and the glow must then be
  // exactly 0, not negative.
  StepSeconds(0.2f);  // out-quad from 1 to -1 crosses 0 at about 0.15 s
  EXPECT_EQ(rr->targetMaterial->GetColor("_EmissionColor").r, 0.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(rr->targetMaterial->GetColor("_EmissionColor").r, 0.0f) << "no glow for the rest of the combo";
}

TEST_F(RainbowTest, SubscriptionsFollowTheEnabledStateAndAreNeverDoubled) {
  RotateRainbow* rr = MakeScenery("Standard");
  Start();
  // Counts are compared with this baseline rather than with 1, so other listeners on the craft do
  // not matter.
  const size_t once = craft->RingComboStartedExternal.Count();
  rr->SubscribeEvents();
  rr->SubscribeEvents();
  EXPECT_EQ(craft->RingComboStartedExternal.Count(), once);
  rr->set_enabled(false);
  EXPECT_EQ(craft->RingComboStartedExternal.Count(), once - 1);
  // Fired while the component is disabled, so the flag shows whether the event still reached it.
  craft->StartRingComboVisualsExternal();
  EXPECT_FALSE(rr->externalComboActive);
  rr->set_enabled(true);
  craft->StartRingComboVisualsExternal();
  EXPECT_TRUE(rr->externalComboActive);
  // A stop without a start only restores the saved state.
  RotateRainbow* fresh = MakeScenery("Standard", "Fresh");
  // The start has to run first, because that is when the state to restore is saved.
  Step(2);
  fresh->OnRingComboStoppedExternal();
  EXPECT_EQ(fresh->targetMaterial->GetColor("_Color"), Color(0.3f, 0.4f, 0.5f, 1));
}

TEST_F(RainbowTest, PaletteColours) {
  std::vector<Color> two = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  // PaletteColor advances this cursor by speed times elapsed time and returns the colour at the
  // new position. It reads 0.5, 1.0, 1.5 and 2.0 after the four calls, and 2.0 wraps round to the
  // first entry.
  float pos = 0;
  ExpectColor(rainbow::PaletteColor(two, pos, 1.0f, 0.5f, true), Color(0.5f, 0, 0.5f, 1));
  ExpectColor(rainbow::PaletteColor(two, pos, 1.0f, 0.5f, true), Color(0, 0, 1, 1));
    ExpectColor(rainbow::PaletteColor(two, pos, 1.0f, 0.5f, true), Color(0.5f, 0, 0.5f, 1));  // and back
  ExpectColor(rainbow::PaletteColor(two, pos, 1.0f, 0.5f, true), Color(1, 0, 0, 1));
  // Without blending the position is rounded down: 0.75 still gives entry 0, and 1.25 gives entry
  // 1.
  pos = 0;
    ExpectColor(rainbow::PaletteColor(two, pos, 1.0f, 0.75f, false), Color(1, 0, 0, 1));  // without blending: steps
  ExpectColor(rainbow::PaletteColor(two, pos, 1.0f, 0.5f, false), Color(0, 0, 1, 1));
  ExpectColor(rainbow::RainbowAt(0.0f, 0.2f, 1, 1), Color(1, 0, 0, 1));
    ExpectColor(rainbow::RainbowAt(5.0f, 0.2f, 1, 1), Color(1, 0, 0, 1));  // one cycle every 5 s
  // The hue is time times speed, 2.5 × 0.2 = 0.5, which is cyan, and the last argument scales its
  // brightness to 0.9.
  ExpectColor(rainbow::RainbowAt(2.5f, 0.2f, 1, 0.9f), Color(0, 0.9f, 0.9f, 1));

  RotateRainbow* rr = MakeScenery("Standard");
  rr->SetCustomColors({Color(0, 1, 0, 1)}, true, true, 1.0f);
  rr->emissionEndValue = 1.0f;  // keep the glow on
  rr->emissionIntensity = 1.0f;
  Start();
  craft->StartRingComboVisualsExternal();
  StepSeconds(0.6f);
    ExpectColor(rr->targetMaterial->GetColor("_EmissionColor"), Color(0, 1, 0, 1));  // one entry: a constant colour
  // Both flags are passed as true, yet useCustomColors ends up false because the list is empty.
  rr->SetCustomColors({}, true, true, -1.0f);
  EXPECT_FALSE(rr->useCustomColors) << "an empty palette cannot be switched on";
}

TEST_F(RainbowTest, RgbColorsCyclesTheHueOnRealTime) {
  GameObject* g = MakeRendered("Cap");
  auto* rgb = g->AddComponent<RgbColors>();
  rgb->colorChangeSpeed = 0.25f;
  Time::setTimeScale(0.0f);
  Step(2);
  Material* m = rgb->mat.get();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  Color before = m->GetColor("_EmissionColor");
  // One second at 0.25 cycles is a quarter of the hue circle. A whole number of cycles would end
  // on the same colour and prove nothing.
  StepSeconds(1.0f);
  Color after = m->GetColor("_EmissionColor");
  EXPECT_NE(before, after) << "moves while the game is frozen";
  float h, s, v;
  Color::RGBToHSV(after, h, s, v);
  // The hue follows the absolute unscaled time, not the time since the component started. At 5 s
  // it would be 1.25, which wraps to 0.25.
  EXPECT_NEAR(h, std::fmod(Time::unscaledTime() * 0.25f, 1.0f), 0.01f);
  EXPECT_NEAR(s, 1.0f, 1e-4f);
  EXPECT_NEAR(v, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hw::test
