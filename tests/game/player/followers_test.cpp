// The X follower, the diagonal menu mover, the craft's trail gradients drawn by a
// trail renderer, and the follow camera read from scene data.
#include <gtest/gtest.h>

#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/trail_renderer.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_follow_x.h"
#include "game/player/player_controller.h"
#include "game/player/player_shop_move.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Runs the followers and the trail in a small simulated world, where a test places objects, steps
// frames and compares the resulting positions, colours or fields with values worked out by hand.
// Components are added in code or built from scene JSON, and behaviour that depends on an update
// is checked only after a step. The constructor registers the game's types, and the destructor
// restores the time scale, which is static and would otherwise stay at zero for later tests.
class FollowersTest : public WorldTest {
 protected:
  FollowersTest() { RegisterAllTypes(); }
  ~FollowersTest() override { Time::setTimeScale(1.0f); }
};

TEST_F(FollowersTest, FollowXTracksTheMainCameraAlongXOnly) {
  GameObject* camObj = Make("Main Camera");
  camObj->set_tag("MainCamera");
  camObj->AddComponent<Camera>();
  camObj->transform()->set_position({1, 5, -10});
  GameObject* bg = Make("Background");
  bg->transform()->set_position({0, -2, 30});
  auto* fx = bg->AddComponent<CameraFollowX>();
  fx->offsetX = 3;
  // No target is assigned here, so this frame is what lets the follower pick up the tagged camera
  // by itself.
  Step(1);
  EXPECT_EQ(fx->target.Get(), camObj->transform());
  camObj->transform()->set_position({40, 9, -4});
  Step(1);
  // x is the camera's 40 plus the offset 3; y and z keep the background's own values although the
  // camera moved on both.
  EXPECT_EQ(bg->transform()->position(), (Vec3{43, -2, 30}));
}

TEST_F(FollowersTest, FollowXWithoutAnyTargetStaysPut) {
  GameObject* bg = Make("Background");
  bg->transform()->set_position({2, 3, 4});
  bg->AddComponent<CameraFollowX>();
  Step(3);
  EXPECT_EQ(bg->transform()->position(), (Vec3{2, 3, 4}));
}

TEST_F(FollowersTest, ShopMoveGoesDiagonallyOnGameTime) {
  GameObject* g = Make("ShopCraft");
  g->transform()->set_position({0, 0, 2});
  g->AddComponent<PlayerShopMove>()->speed = 6;
  Step(30);  // half a second
  Vec3 p = g->transform()->position();
  // Speed applies to each axis, not to the diagonal's length: 6 units a second for 0.5 s gives 3
  // on both x and y.
  EXPECT_NEAR(p.x, 3.0f, 1e-3);
  EXPECT_NEAR(p.y, 3.0f, 1e-3);
  EXPECT_FLOAT_EQ(p.z, 2.0f);
  Time::setTimeScale(0.0f);
  Step(30);
  EXPECT_NEAR(g->transform()->position().x, 3.0f, 1e-3);
}

TEST_F(FollowersTest, CraftTrailGradientFadesFromItsColour) {
  Gradient g = PlayerController::CreateTrailGradient({0.2f, 0.4f, 0.9f, 1});
  Color head = g.Evaluate(0), tail = g.Evaluate(1), mid = g.Evaluate(0.5f);
  EXPECT_NEAR(head.r, 0.2f, 1e-5);
  EXPECT_NEAR(head.g, 0.4f, 1e-5);
  EXPECT_NEAR(head.b, 0.9f, 1e-5);
  EXPECT_NEAR(tail.b, 0.9f, 1e-5);
  EXPECT_NEAR(head.a, 185.0f / 255.0f, 1e-4);
  EXPECT_NEAR(tail.a, 0.0f, 1e-5);
  EXPECT_GT(mid.a, tail.a);
  EXPECT_LT(mid.a, head.a);

  // The same gradient given to a trail renderer colours its strip head to tail.
  GameObject* o = Make("Trail");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->colorGradient = g;
  // Far below the one unit moved per frame, so the spacing limit does not drop points.
  trail->minVertexDistance = 0.01f;
  for (int i = 0; i < 10; ++i) {
    o->transform()->set_position({static_cast<float>(i), 0, 0});
    Step(1);
  }
  const Mesh& m = trail->BuildMesh({0, 0, -10});
  // Stops the test here if the strip is too short, since back() and front() on an empty vector are
  // undefined.
  ASSERT_GE(m.colors.size(), 4u);
  EXPECT_NEAR(m.colors.back().a, 185.0f / 255.0f, 1e-3);  // the head is the newest point
  EXPECT_NEAR(m.colors.front().a, 0.0f, 1e-3);
}

TEST_F(FollowersTest, FollowCameraFieldsAndOperationsFromSceneData) {
  Json doc = Json::parse(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "fields": {"fieldOfView": 55}},
      {"type": "CameraFollow", "fields": {"offset": [1, 2, -8], "maxY": 3, "dynamicFOVEnabled": true,
                                          "cameraComponent": {"ref": "Cam"}}}]},
    {"name": "Target", "position": [0, 9, 0]}]})");
  BuildResult r = SceneLoader::Build(doc, "test", scene);
  ASSERT_TRUE(r.ok) << r.error;
  world->ActivateBuilt(r.roots);
  Step(1);
  auto* f = world->FindByName("Cam")->GetComponent<CameraFollow>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->dynamicFOVEnabled);
  // The value comes from the Camera that the "Cam" reference resolves to, after one frame has run.
  EXPECT_FLOAT_EQ(f->initialFOV, 55.0f);
  f->AddTarget(world->FindByName("Target")->transform());
  ASSERT_TRUE(Registry::CallOp(f, "UpdateCameraPosition", true));
  // Target (0, 9, 0) plus offset (1, 2, -8) gives y = 11, which maxY then cuts to 3; the cap
  // therefore applies after the offset.
  EXPECT_EQ(f->transform()->position(), (Vec3{1, 3, -8}));
  ASSERT_TRUE(Registry::CallOp(f, "ClearTargets"));
  EXPECT_TRUE(f->targets.empty());
  // The scene data spells this field "offset"; the lookup has to find it under the capitalised
  // name as well.
  const FieldInfo* off = Registry::Of(f)->FindField("Offset");
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->write(f), Json::array({1.0, 2.0, -8.0}));
}

}  // namespace
}  // namespace hw::test
