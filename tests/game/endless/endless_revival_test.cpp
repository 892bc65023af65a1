// A revival in the shipped endless scene lands on track: the craft is carried along
// the real track past a checkpoint and far beyond it (more than the 200 units after
// which pieces behind go), crashes into a block of the track and is revived.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/render_settings.h"
#include "game/core/tags.h"
#include "game/endless/endless_level_generator.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "game/run/game_manager.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class EndlessRevival : public WorldTest {
 protected:
  EndlessRevival() {
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    RegisterAllTypes();
    RenderSettings::InstallSceneHandler();
    Prefs::Use(nullptr);
    SceneManager::LoadBuildList();
    Log::SetStderrEnabled(false);
  }
  ~EndlessRevival() override {
    world.reset();
    Log::SetStderrEnabled(true);
    Input::State().ReleaseAll();
    Time::setTimeScale(1.0f);
  }
  // Carries the kinematic craft forward in strides, the track growing and going behind it.
  void CarryTo(float x) {
    while (at_ < x) {
      at_ = std::min(x, at_ + 5.0f);
      craft->transform()->set_position({at_, 4.5f, 0});
      Step(1);
    }
  }
  // The first object below the track's pieces with this tag (or on the obstacle layer).
  GameObject* FindOnTrack(const char* tag, float fromX) {
    GameObject* found = nullptr;
    world->ForEachObject(
        [&](GameObject* g) {
          const bool match = tag ? g->CompareTag(tag) : g->layer() == Layers::NameToLayer(tags::kObstacleLayer);
          if (!found && match && g->transform()->position().x >= fromX && g->transform()->IsChildOf(track->transform()))
            found = g;
          return true;
        },
        /*includeInactive=*/false);
    return found;
  }
  // True when a piece of the track lies under x.
  bool TrackUnder(float x) const {
    for (const Ref<GameObject>& r : track->activePieces)
      if (const GameObject* piece = r.Get()) {
        const float x0 = piece->transform()->position().x;
        const float length = x0 == 0.0f ? track->startPieceLength : track->pieceLength;
        if (x0 <= x && x < x0 + length) return true;
      }
    return false;
  }

  PlayerController* craft = nullptr;
  EndlessLevelGenerator* track = nullptr;
  GameManager* gm = nullptr;
  float at_ = 0.0f;
};

TEST_F(EndlessRevival, ARevivalFarPastTheCheckpointLandsOnTrackWithTrackAhead) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Endless"));
  Step(2);
  craft = world->FindByPath("Player")->GetComponent<PlayerController>();
  track = world->FindByPath("Track")->GetComponent<EndlessLevelGenerator>();
  gm = world->FindByPath("GameManager")->GetComponent<GameManager>();
  ASSERT_TRUE(craft && track && gm);
  // Started as a press starts it, then carried (no collider: the carrying itself crashes nothing).
  craft->gameStarted = true;
  craft->canStart = false;
  Time::setTimeScale(1.0f);
  craft->rb->isKinematic = true;
  craft->GetComponent<Collider>()->set_enabled(false);

  // The first checkpoint piece's gate, passed.
  GameObject* gate = FindOnTrack(tags::kCheckpoint, 0.0f);
  ASSERT_NE(gate, nullptr);
  const float checkpointX = gate->transform()->position().x;
  CarryTo(checkpointX);
  craft->HandleTriggerObject(gate);
  ASSERT_TRUE(craft->hasCheckpoint);

  // 240 units on (the next checkpoint is 250 further: stop short of passing it), into a block.
  CarryTo(checkpointX + 240.0f);
  GameObject* block = FindOnTrack(nullptr, at_);
  ASSERT_NE(block, nullptr);
  CarryTo(block->transform()->position().x);
  craft->HandleCollisionObject(block);
  ASSERT_TRUE(craft->isDead);
  Step(5);

  gm->Revive();
  Step(2);
  const Vec3 p = craft->transform()->position();
  EXPECT_FLOAT_EQ(p.x, checkpointX);
  EXPECT_TRUE(TrackUnder(p.x)) << "no piece under x " << p.x << ", the track starts at " << track->TrackStartX();
  EXPECT_TRUE(TrackUnder(p.x + 60.0f));
  EXPECT_GT(track->nextSpawnX, p.x + 200.0f);
}

}  // namespace
}  // namespace hw::test
