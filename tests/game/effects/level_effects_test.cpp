// The effects in the level scene: the craft's death explosion and the combo-lit
// pylons, loaded from the real scene file.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/particle_system.h"
#include "game/effects/rotate_rainbow.h"
#include "game/effects/tween_animation.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace hw::test {
namespace {

// Checks the death explosion and the pylons in the real level scene, so the references stored in
// that scene are tested along with the code. SetUp resets the static state, loads the scene and
// runs one frame before it looks up the craft. The tests then call the craft's own methods and
// read the results from what it is linked to: the particle systems under its death effect, the
// pylons that point back to it, and its spawn tween.
class LevelEffects : public testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(nullptr);
    PlayerController::alivePlayerCount = 0;
    Input::State().ReleaseAll();
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    // Types have to be registered before the scene loads, because the loader creates components
    // from the type names in the file.
    RegisterAllTypes();
    ASSERT_TRUE(SceneManager::LoadBuildList());
    world = std::make_unique<World>();
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
    world->RunFrame(1.0f / 60);
    craft = world->FindByPath("Player")->GetComponent<PlayerController>();
    ASSERT_NE(craft, nullptr);
  }
  void TearDown() override {
    world.reset();
    // The time scale is static and the level waits at 0, so without this the next test would begin
    // with game time standing still.
    Time::setTimeScale(1.0f);
    Prefs::Use(nullptr);
  }
  LogCapture log;
  std::unique_ptr<World> world;
  PlayerController* craft = nullptr;
};

TEST_F(LevelEffects, TheCraftsDeathPlaysFlashFireDebrisAndSmokeWhereItDied) {
  ParticleSystem* fx = craft->DieParticle.Get();
  ASSERT_NE(fx, nullptr) << "the level sets the craft's death effect";
  std::vector<ParticleSystem*> parts;
  fx->gameObject()->GetComponentsInChildren<ParticleSystem>(parts, true);
  ASSERT_EQ(parts.size(), 4u);
  for (ParticleSystem* p : parts) EXPECT_EQ(p->particleCount(), 0) << "nothing before the death";
  GameObject* obstacle = world->CreateGameObject("Obstacle");
  obstacle->set_layer(Layers::NameToLayer("Obstacle"));
  craft->HandleCollisionObject(obstacle);
  ASSERT_TRUE(craft->isDead);
  // Past the crash's 60 ms hit-stop. The craft never started, so the level waits at
  // time scale 0 (and the environment coming in stops it again): run it at 1.
  for (int i = 0; i < 5; ++i) {
    Time::setTimeScale(1.0f);
    world->RunFrame(1.0f / 60);
  }
  for (ParticleSystem* p : parts) EXPECT_GT(p->particleCount(), 0) << p->gameObject()->name();
  // Still drawn: the craft's renderers go off, the explosion's stay on.
  for (ParticleSystem* p : parts) EXPECT_TRUE(p->enabled()) << p->gameObject()->name();
}

TEST_F(LevelEffects, PylonsFollowTheCraftsComboAndTheSkinsRollAtSetUp) {
  std::vector<RotateRainbow*> pylons = world->FindObjectsOfType<RotateRainbow>();
  ASSERT_GE(pylons.size(), 30u);
  for (RotateRainbow* r : pylons) EXPECT_EQ(r->playerController.Get(), craft);
  craft->StartRingComboVisualsExternal();
  for (RotateRainbow* r : pylons) EXPECT_TRUE(r->externalComboActive);
  craft->StopRingComboVisualsExternal();
  for (RotateRainbow* r : pylons) EXPECT_FALSE(r->externalComboActive);
  auto* spawn = dynamic_cast<TweenAnimation*>(craft->spawnTweenAnimation.Get());
  ASSERT_NE(spawn, nullptr);
  EXPECT_TRUE(spawn->IsPlaying()) << "played at set-up, on real time while the game waits";
}

}  // namespace
}  // namespace hw::test
