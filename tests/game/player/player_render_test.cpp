// The craft's renderer side: the skin fade after the finish and hiding the craft on death.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/trail_renderer.h"
#include "game/player/player_controller.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Builds a small craft with a skin, a switched-off skin part, a trail and a death effect, and
// checks what the controller does to them at the finish, on death, at checkpoint effects and in a
// combo. A renderer outside the craft shares the skin's material, so a change written to the
// shared material instead of a copy shows up there. PlayerTrailTest adds two trails that share a
// material in the same way. Tests call the controller's handlers directly and then step time: the
// skin fade runs on real time, the trail fades on game time.
class PlayerRenderTest : public WorldTest {
 protected:
  // Skins is made first and so is the craft's first child, which the fade test relies on when it
  // calls GetChild(0). The controller is added once these parts exist, and the closing step lets
  // it start with DieParticle set.
  PlayerRenderTest() {
    Prefs::Use(nullptr);
    GameObject* craft = Make("Player");
    GameObject* skins = Make("Skins", craft->transform());
    body = Make("Body", skins->transform())->AddComponent<MeshRenderer>();
    shared = Material::Create("Universal Render Pipeline/Lit");
    shared->SetColor("_BaseColor", {0.2f, 0.4f, 0.6f, 1.0f});
    body->set_sharedMaterial(shared);
    hiddenPart = Make("Hidden", skins->transform())->AddComponent<MeshRenderer>();
    hiddenPart->gameObject()->SetActive(false);
    hiddenPart->set_sharedMaterial(Material::Create("Standard"));
    trailObj = Make("Trail", craft->transform())->AddComponent<TrailRenderer>();
    fx = Make("DieFx", craft->transform())->AddComponent<ParticleSystem>();
    fxMesh = Make("DieFxMesh", fx->transform())->AddComponent<MeshRenderer>();
    other = Make("Elsewhere")->AddComponent<MeshRenderer>();
    other->set_sharedMaterial(shared);
    pc = craft->AddComponent<PlayerController>();
    pc->DieParticle = fx;
    Step(1);
  }
  // The time scale is static and outlives the test, so a scale of 0 left by the fade test would
  // freeze the next one. The world goes first, while the test's scale still holds.
  ~PlayerRenderTest() override {
    world.reset();
    Time::setTimeScale(1.0f);
  }

  PlayerController* pc = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* hiddenPart = nullptr;
  MeshRenderer* other = nullptr;
  MeshRenderer* fxMesh = nullptr;
  TrailRenderer* trailObj = nullptr;
  ParticleSystem* fx = nullptr;
  std::shared_ptr<Material> shared;
};

TEST_F(PlayerRenderTest, SkinFadesOutOverThreeRealSecondsAfterTheFinish) {
  // Trails and particles of the skin fade too, on their own copies.
  Transform* skins = pc->transform()->GetChild(0);
  // This trail and the sparks join the skin after the controller has started, so the fade has to
  // find them later than that.
  auto* skinTrail = Make("SkinTrail", skins)->AddComponent<TrailRenderer>();
  skinTrail->material = shared;
  auto* sparks = Make("Sparks", skins)->AddComponent<ParticleSystem>();
  sparks->effect().material = Material::Create("Standard");
  sparks->effect().material->SetColor("_Color", {1, 1, 0, 0.8f});
  GameObject* finish = Make("Finish");
  finish->set_tag("Finish");
  pc->HandleTriggerObject(finish);
  Time::setTimeScale(0.0f);  // the completed screen freezes the game; the fade goes on
  Material* own = body->materials()[0].get();
  ASSERT_NE(own, shared.get());  // the renderer's own copy changes, not the shared one
  // Halfway through the three seconds. The wide bounds only ask that the fade is under way, not
  // that it follows a given curve.
  StepSeconds(1.5f);
  float mid = own->GetColor("_BaseColor").a;
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  // 1.5 + 1.6 = 3.1 s, just past the end of the fade.
  StepSeconds(1.6f);
  Color end = own->GetColor("_BaseColor");
  EXPECT_FLOAT_EQ(end.a, 0.0f);
  EXPECT_FLOAT_EQ(end.r, 0.2f);  // colour kept, only alpha fades
  EXPECT_FLOAT_EQ(end.b, 0.6f);
  // Still opaque although it uses the same material the skin began with.
  EXPECT_FLOAT_EQ(other->sharedMaterial()->GetColor("_BaseColor").a, 1.0f);
  // Inactive skin parts fade too (the Standard shader's "_Color").
  EXPECT_FLOAT_EQ(hiddenPart->materials()[0]->GetColor("_Color").a, 0.0f);
  EXPECT_FLOAT_EQ(skinTrail->material->GetColor("_BaseColor").a, 0.0f);
  EXPECT_NE(skinTrail->material, shared);
  EXPECT_FLOAT_EQ(sparks->effect().material->GetColor("_Color").a, 0.0f);
  // The sparks went from alpha 0.8 to 0 while their green stayed at 1.
  EXPECT_FLOAT_EQ(sparks->effect().material->GetColor("_Color").g, 1.0f);
}

TEST_F(PlayerRenderTest, DeathHidesTheCraftButNotItsDeathEffect) {
  GameObject* obstacle = Make("Block");
  // The layer is what makes the block deadly; it needs no collider because the handler is called
  // directly.
  obstacle->set_layer(Layers::NameToLayer("Obstacle"));
  pc->HandleCollisionObject(obstacle);
  ASSERT_TRUE(pc->isDead);
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(trailObj->enabled());
  // The effect and its mesh sit below the craft, so hiding the craft's renderers has to leave out
  // DieParticle together with its children.
  EXPECT_TRUE(fx->enabled());
  EXPECT_TRUE(fxMesh->enabled());
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_TRUE(other->enabled());
  EXPECT_TRUE(hiddenPart->enabled());  // only active renderers are switched off
}

// Both trails given one material, as the scene loader does for equal descriptions.
class PlayerTrailTest : public PlayerRenderTest {
 protected:
  // The base constructor has already started the controller, so both trails are handed over
  // afterwards. The combo trail begins switched off, so finding it active later proves that a
  // combo start turned it on.
  PlayerTrailTest() {
    trailMaterial = Material::Create("Particles/Alpha Blended");
    defaultTrail = Make("DefaultTrail", pc->transform())->AddComponent<TrailRenderer>();
    comboTrail = Make("ComboTrail", pc->transform())->AddComponent<TrailRenderer>();
    defaultTrail->material = trailMaterial;
    comboTrail->material = trailMaterial;
    comboTrail->gameObject()->SetActive(false);
    pc->defaultTrail = defaultTrail;
    pc->comboTrail = comboTrail;
    Time::setTimeScale(1.0f);  // flying: the trail fades run on game time
  }
  // Looks the material up at each call, because a fade may have replaced the trail's material with
  // a copy since the last one.
  float Alpha(TrailRenderer* t) { return t->material->GetMainColor().a; }

  std::shared_ptr<Material> trailMaterial;
  TrailRenderer* defaultTrail = nullptr;
  TrailRenderer* comboTrail = nullptr;
};

TEST_F(PlayerTrailTest, FadingTheComboTrailLeavesTheDefaultTrailVisible) {
  pc->StartRingVisualsExternal();
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(comboTrail), 1.0f);
  pc->StopRingVisualsExternal();  // as the fail screen does
  StepSeconds(0.3f);
  EXPECT_FALSE(comboTrail->gameObject()->activeSelf());
  EXPECT_TRUE(defaultTrail->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(defaultTrail), 1.0f);
  // The test's own pointer shows that the material both trails began with was never faded; the
  // combo trail now holds a different one.
  EXPECT_FLOAT_EQ(trailMaterial->GetMainColor().a, 1.0f);
  EXPECT_NE(comboTrail->material, trailMaterial);
}

TEST_F(PlayerTrailTest, AStartRightAfterAStopKeepsTheComboTrail) {
  pc->StartRingVisualsExternal();
  StepSeconds(0.3f);
  pc->StopRingVisualsExternal();
  // One step is about 0.017 s, so the fade-out is still pending when the combo starts again. The
  // new start has to cancel it, or its end would switch the trail off; the 0.5 s that follow leave
  // ample time for that to show.
  Step(1);  // inside the 0.05 s fade-out
  pc->StartRingVisualsExternal();
  StepSeconds(0.5f);
  EXPECT_TRUE(comboTrail->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(comboTrail), 1.0f);
}

TEST_F(PlayerRenderTest, CheckpointEffectVolumesTurnRed) {
  GameObject* v = Make("CpFx");
  v->set_tag("CheckpointParticle");
  auto* ps = v->AddComponent<ParticleSystem>();
  // The tag selects this case, and the colour is read with no step in between, so the handler must
  // set it at once on the touched object's own particle system.
  pc->HandleTriggerObject(v);
  EXPECT_EQ(ps->startColor(), (Color{1, 0, 0, 1}));
}

TEST_F(PlayerRenderTest, FinishPlaysTheFinishEffect) {
  GameObject* plexus = Make("Plexus");
  auto* ps = plexus->AddComponent<ParticleSystem>();
  plexus->SetActive(false);
  pc->finishPlexus = plexus;
  GameObject* finish = Make("Finish");
  finish->set_tag("Finish");
  pc->HandleTriggerObject(finish);
  EXPECT_TRUE(plexus->activeSelf());
  // The test sets only the object; the controller finds the particle system on it and keeps it in
  // finishPlexusPS.
  EXPECT_EQ(pc->finishPlexusPS.Get(), ps);
  EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
}  // namespace hw::test
