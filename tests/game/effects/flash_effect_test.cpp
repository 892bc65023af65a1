// Emission flashes: the blink pattern, start and stop, an object without renderer,
// a coin, and the craft's coin effect.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "game/effects/flash_effect.h"
#include "game/player/player_controller.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Steps a FlashEffect through time and reads _EmissionColor from its material to see which half of
// the blink is showing. The component takes its material and begins flashing on its first frame,
// so the world is stepped before that material is read. From then on the flash colour shows for
// 0.2 s and the object's own emission for 0.5 s, until StopFlash puts the own emission back. The
// coin template and the craft's CoinEffect are checked through the same component.
class FlashTest : public EffectsTest {};

TEST_F(FlashTest, BlinksFlashColourThenOwnEmissionUntilStopped) {
  GameObject* g = MakeRendered("Glint");
  // Fetched before the effect starts, so the later comparison can tell the shared material from
  // the copy that the effect writes to.
  std::shared_ptr<Material> shared = g->GetComponent<MeshRenderer>()->sharedMaterial();
  shared->EnableKeyword("_EMISSION");
  shared->SetColor("_EmissionColor", Color(0.2f, 0.1f, 0, 1));
  auto* fx = g->AddComponent<FlashEffect>();
  fx->flashColor = {1, 1, 0, 1};
  Step();  // starts: flashing from its first frame
  ASSERT_NE(fx->material, nullptr);
  EXPECT_NE(fx->material, shared) << "the renderer's own copy";
  EXPECT_TRUE(fx->isFlashing);
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(1, 1, 0, 1));
  EXPECT_EQ(shared->GetColor("_EmissionColor"), Color(0.2f, 0.1f, 0, 1));
  StepSeconds(0.22f);
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(0.2f, 0.1f, 0, 1)) << "own emission after 0.2 s";
  // 0.22 + 0.5 = 0.72 s, just past the full 0.7 s period and so inside the second flash.
  StepSeconds(0.5f);
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(1, 1, 0, 1)) << "and again after 0.5 s more";
  fx->StartFlash();  // already flashing: nothing
  fx->StopFlash();
  EXPECT_FALSE(fx->isFlashing);
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(0.2f, 0.1f, 0, 1)) << "own emission back at once";
  StepSeconds(1.0f);
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(0.2f, 0.1f, 0, 1));
  fx->StartFlash();
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(1, 1, 0, 1)) << "a fresh routine";
}

TEST_F(FlashTest, WithoutARendererItMakesOneAndBlinksWhiteOnBlack) {
  GameObject* g = Make("Bare");
  auto* fx = g->AddComponent<FlashEffect>();
  Step();
  EXPECT_TRUE(log.Contains("FlashEffect: Renderer bulunamadı! Otomatik oluşturuluyor."));
  ASSERT_NE(g->GetComponent<MeshRenderer>(), nullptr);
  ASSERT_NE(fx->material, nullptr);
  EXPECT_TRUE(fx->material->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(1, 1, 1, 1));
  StepSeconds(0.25f);
  EXPECT_EQ(fx->material->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
}

TEST_F(FlashTest, WithoutAMaterialItWarnsAndDoesNothing) {
  // No frame is stepped here, so the component has not started and has no material when StartFlash
  // is called.
  auto* fx = Make("NoMat")->AddComponent<FlashEffect>();
  fx->StartFlash();
  EXPECT_TRUE(log.Contains("FlashEffect: Material bulunamadı! Flash efekti başlatılamıyor."));
  EXPECT_FALSE(fx->isFlashing);
}

TEST_F(FlashTest, TheTenCoinGlintsOnceASecond) {
  GameObject* coin = Template("Coin10x", {5, 2, 0});
  ASSERT_NE(coin, nullptr);
  auto* fx = coin->GetComponentInChildren<FlashEffect>();
  ASSERT_NE(fx, nullptr);
  Step();
  int flashes = 0;
  bool lit = false;
  for (int f = 0; f < 60 * 3; ++f) {
    bool now = fx->material->GetColor("_EmissionColor") == fx->flashColor;
    // Counts only the change from unlit to lit, since one flash spans several frames. A flash
    // already showing at the first sample counts too, because lit begins as false; starts near 0,
    // 1 and 2 s give the 3 expected from 180 frames.
    if (now && !lit) ++flashes;
    lit = now;
    Step();
  }
  EXPECT_EQ(flashes, 3) << "one flash a second: well under three a second";
}

TEST_F(FlashTest, TheCraftsCoinEffectStartsItsOwnFlash) {
  Prefs::Use(nullptr);
  GameObject* craft = MakeRendered("Player");
  auto* pc = craft->AddComponent<PlayerController>();
  auto* fx = craft->AddComponent<FlashEffect>();
  Step(2);
  // Ends the flash that began at start-up; otherwise isFlashing would be true whether or not
  // CoinEffect did anything.
  fx->StopFlash();
  pc->CoinEffect();
  EXPECT_TRUE(fx->isFlashing);
  GameObject* other = Make("Other");
  auto* plain = other->AddComponent<PlayerController>();
  plain->CoinEffect();  // no flash effect: nothing to do
}

}  // namespace
}  // namespace hw::test
