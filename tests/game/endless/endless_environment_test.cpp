// The endless run's surroundings: the look follows the difficulty phase and blends
// to it, the ground, haze and props come round again around the camera (also after
// a revival's jump back), a slot shows the props of the look current when it came
// round; and the shipped endless scene has an environment of its own, one look per
// phase, whose ground and haze lie on the pieces' floor and ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_settings.h"
#include "game/endless/difficulty_manager.h"
#include "game/endless/endless_environment.h"
#include "game/endless/endless_scenery.h"
#include "game/player/player_controller.h"
#include "tests/support/shipped_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

constexpr float kEps = 1e-4f;

class EndlessWorldParts : public WorldTest {
 protected:
  EndlessWorldParts() {
    RenderSettings::env() = RenderEnvironment{};
    RenderSettings::env().skybox = std::make_shared<Material>(Shader::Find("Skybox/Gradient"));
    difficulty = Make("DifficultyManager")->AddComponent<DifficultyManager>();
    ground = std::make_shared<Material>();
    GameObject* cam = Make("Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    camera = cam->transform();
  }
  ~EndlessWorldParts() override { RenderSettings::env() = RenderEnvironment{}; }

  EndlessLook Look(Color fog, Color sky, Color groundColor, float fogEnd) {
    EndlessLook l;
    l.fogColor = fog;
    l.fogEnd = fogEnd;
    l.skyTop = sky;
    l.colors.push_back({ground, groundColor});
    return l;
  }
  EndlessEnvironment* MakeEnvironment() {
    auto* e = Make("Environment")->AddComponent<EndlessEnvironment>();
    e->looks = {Look({1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, 100),
                Look({0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, 200),
                Look({0, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, 300)};
    e->difficulty = difficulty;
    e->blendSeconds = 2.0f;
    return e;
  }
  static void ExpectColor(Color got, Color want, float tol = kEps) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
  }
  Color SkyTop() const { return RenderSettings::env().skybox->GetColor("_SkyColor"); }

  DifficultyManager* difficulty = nullptr;
  std::shared_ptr<Material> ground;
  Transform* camera = nullptr;
};

TEST(EndlessLookRule, APhaseTakesItsOwnLookAndThoseBeyondTheLastKeepTheLast) {
  struct Case {
    int phase, count, look;
  };
  for (const Case& c : {Case{-1, 5, 0}, Case{0, 5, 0}, Case{3, 5, 3}, Case{4, 5, 4}, Case{7, 5, 4}, Case{2, 0, -1}}) {
    SCOPED_TRACE(std::to_string(c.phase) + " of " + std::to_string(c.count));
    EXPECT_EQ(EndlessEnvironment::LookFor(c.phase, c.count), c.look);
  }
}

TEST_F(EndlessWorldParts, TheLookFollowsThePhaseAndBlendsToIt) {
  difficulty->currentPhaseIndex = -1;  // before the first phase: the first look
  EndlessEnvironment* env = MakeEnvironment();
  Step(1);
  EXPECT_EQ(env->CurrentLook(), 0);
  ExpectColor(RenderSettings::env().fog.color, {1, 0, 0, 1});
  ExpectColor(SkyTop(), {0, 0, 1, 1});
  ExpectColor(ground->GetMainColor(), {0, 1, 0, 1});

  difficulty->currentPhaseIndex = 1;
  Step(60);  // half the blend
  EXPECT_EQ(env->CurrentLook(), 1);
  const Color half = RenderSettings::env().fog.color;
  EXPECT_GT(half.r, 0.3f);
  EXPECT_GT(half.g, 0.3f);
  EXPECT_GT(RenderSettings::env().fog.end, 120.0f);
  EXPECT_LT(RenderSettings::env().fog.end, 180.0f);
  Step(70);
  ExpectColor(RenderSettings::env().fog.color, {0, 1, 0, 1});
  EXPECT_NEAR(RenderSettings::env().fog.end, 200.0f, kEps);
  ExpectColor(SkyTop(), {1, 1, 0, 1});
  ExpectColor(ground->GetMainColor(), {1, 0, 0, 1});

  // A phase past the last look keeps the last; a change under way blends on from what is shown.
  difficulty->currentPhaseIndex = 9;
  Step(30);
  const Color partWay = RenderSettings::env().fog.color;
  difficulty->currentPhaseIndex = 0;
  Step(1);
  const Color next = RenderSettings::env().fog.color;
  EXPECT_LT(std::fabs(next.b - partWay.b) + std::fabs(next.g - partWay.g) + std::fabs(next.r - partWay.r), 0.1f)
      << "the look jumped when the phase changed during a blend";
  Step(130);
  ExpectColor(RenderSettings::env().fog.color, {1, 0, 0, 1});
}

TEST_F(EndlessWorldParts, TheLookDrawsNothingFromTheRunsRandomStreams) {
  MakeEnvironment();
  const Random::RunState before = Random::SaveRunState();
  Step(1);
  difficulty->currentPhaseIndex = 2;
  Step(200);
  const Random::RunState after = Random::SaveRunState();
  EXPECT_EQ(before.seeds, after.seeds);
  EXPECT_EQ(before.shared, after.shared);
}

TEST_F(EndlessWorldParts, PiecesComeRoundAroundTheCameraBothWays) {
  GameObject* root = Make("Terrain");
  for (int i = 0; i < 6; ++i)
    Make(("Tile" + std::to_string(i)).c_str(), root->transform())
        ->transform()
        ->set_localPosition({-20.0f + 20.0f * static_cast<float>(i), 0, 3});
  auto* loop = root->AddComponent<EndlessScenery>();
  loop->span = 120.0f;
  loop->behind = 20.0f;
  auto within = [&](float camX) {
    camera->set_position({camX, 4, -12});
    Step(1);
    std::vector<float> xs;
    for (Transform* t : root->transform()->children()) {
      const float x = t->position().x;
      EXPECT_GE(x, camX - 20.0f - kEps);
      EXPECT_LT(x, camX + 100.0f + kEps);
      EXPECT_EQ(t->position().z, 3.0f);
      xs.push_back(x);
    }
    // Still 20 apart: the tiles meet.
    std::sort(xs.begin(), xs.end());
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 20.0f, 1e-3f);
  };
  for (float x : {0.0f, 35.0f, 90.0f, 400.0f, 1234.5f}) within(x);
  within(1000.0f);  // a revival puts the craft back at its last checkpoint
  within(12.0f);
}

TEST_F(EndlessWorldParts, ASlotShowsThePropsOfTheLookCurrentWhenItCameRound) {
  EndlessEnvironment* env = MakeEnvironment();
  GameObject* root = Make("Scenery");
  for (int s = 0; s < 8; ++s) {
    GameObject* slot = Make(("Slot" + std::to_string(s)).c_str(), root->transform());
    slot->transform()->set_localPosition({10.0f * static_cast<float>(s), 0, 20});
    for (int g = 0; g < 3; ++g) {
      GameObject* group = Make(("Look" + std::to_string(g)).c_str(), slot->transform());
      for (int k = 0; k < 3; ++k) Make(("Kind" + std::to_string(k)).c_str(), group->transform());
    }
  }
  auto* loop = root->AddComponent<EndlessScenery>();
  loop->span = 80.0f;
  loop->behind = 5.0f;
  loop->byLook = true;
  loop->layout.seed = 7;
  loop->layout.shiftX = 1.0f;
  loop->layout.emptyMax = 0.0f;
  auto groupShown = [&](Transform* slot) {
    int shown = -1, count = 0;
    for (int g = 0; g < slot->childCount(); ++g)
      if (slot->GetChild(g)->gameObject()->activeSelf()) {
        shown = g;
        ++count;
        int kinds = 0;
        for (Transform* k : slot->GetChild(g)->children()) kinds += k->gameObject()->activeSelf();
        EXPECT_EQ(kinds, 1) << "one prop per slot";
      }
    EXPECT_EQ(count, 1);
    return shown;
  };
  camera->set_position({0, 4, -12});
  Step(1);
  for (Transform* slot : root->transform()->children()) EXPECT_EQ(groupShown(slot), 0);
  difficulty->currentPhaseIndex = 2;
  camera->set_position({36, 4, -12});  // slots 0-2 fall behind and come round
  Step(1);
  EXPECT_EQ(env->CurrentLook(), 2);
  for (Transform* slot : root->transform()->children()) {
    const bool cameRound = slot->position().x > 75.0f;  // the last one stands at 70 (give or take 1)
    EXPECT_EQ(groupShown(slot), cameRound ? 2 : 0) << slot->gameObject()->name() << " at " << slot->position().x;
  }
}

class EndlessWorldShipped : public WorldTest {
 protected:
  EndlessWorldShipped() {
    UseShippedContent();
    RenderSettings::InstallSceneHandler();
    Log::SetStderrEnabled(false);
  }
  ~EndlessWorldShipped() override {
    world.reset();
    Time::setTimeScale(1.0f);
    Log::SetStderrEnabled(true);
  }
};

TEST_F(EndlessWorldShipped, TheEndlessSceneHasItsOwnEnvironmentWithALookPerPhase) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Endless"));
  Step(2);
  auto* env = FindObjectOfType<EndlessEnvironment>();
  auto* phases = FindObjectOfType<DifficultyManager>();
  ASSERT_TRUE(env && phases);
  ASSERT_EQ(env->looks.size(), phases->phases.size());
  // Every look is its own: sky, fog and the ground's colour all differ from the others'.
  for (size_t a = 0; a < env->looks.size(); ++a)
    for (size_t b = a + 1; b < env->looks.size(); ++b) {
      const EndlessLook &la = env->looks[a], &lb = env->looks[b];
      auto far = [](Color x, Color y) {
        return std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) > 0.1f;
      };
      EXPECT_TRUE(far(la.skyHorizon, lb.skyHorizon) || far(la.skyTop, lb.skyTop)) << a << " " << b;
      EXPECT_TRUE(far(la.fogColor, lb.fogColor)) << a << " " << b;
      ASSERT_FALSE(la.colors.empty());
      EXPECT_TRUE(far(la.colors[0].color, lb.colors[0].color)) << a << " " << b;
      // The colours name the scene's own materials, in the same order in every look.
      ASSERT_EQ(la.colors.size(), lb.colors.size());
      for (size_t k = 0; k < la.colors.size(); ++k) EXPECT_EQ(la.colors[k].material, lb.colors[k].material);
    }
  // The ground is drawn with the first look's material, which the phases recolour.
  GameObject* surface = world->FindByPath("Environment/Terrain/Tile00/Surface");
  ASSERT_TRUE(surface);
  auto* r = surface->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sharedMaterial(), env->looks[0].colors[0].material);
  // Flown into the third phase (from 300 units on), its fog and its props come in.
  auto* craft = FindObjectOfType<PlayerController>();
  GameObject* scenery = world->FindByPath("Environment/Scenery");
  ASSERT_TRUE(craft && scenery);
  Time::setTimeScale(1.0f);
  craft->rb->isKinematic = true;
  // Which look each slot shows, and where it stands, when the phase changes.
  auto shownLook = [](Transform* slot) {
    for (int g = 0; g < slot->childCount(); ++g)
      if (slot->GetChild(g)->gameObject()->activeSelf()) return g;
    return -1;
  };
  std::vector<std::pair<float, int>> atChange;
  for (float x = 0; x <= 320.0f; x += 1.0f) {
    craft->transform()->set_position({x, 4.5f, 0});
    Step(1);
    if (atChange.empty() && phases->currentPhaseIndex == 2)
      for (Transform* slot : scenery->transform()->children())
        atChange.push_back({slot->position().x, shownLook(slot)});
  }
  ASSERT_EQ(phases->currentPhaseIndex, 2);
  ASSERT_FALSE(atChange.empty());
  Step(60 * 6);
  const Color fog = RenderSettings::env().fog.color, want = env->looks[2].fogColor;
  EXPECT_NEAR(fog.r, want.r, 1e-3f);
  EXPECT_NEAR(fog.g, want.g, 1e-3f);
  EXPECT_NEAR(fog.b, want.b, 1e-3f);
  // Flown on: a slot that came round since the change shows the third look's props;
  // one that has not keeps what it showed (nothing changes in sight).
  for (float x = 321.0f; x <= 480.0f; x += 1.0f) {
    craft->transform()->set_position({x, 4.5f, 0});
    Step(1);
  }
  EXPECT_EQ(phases->currentPhaseIndex, 2);
  int cameRound = 0, stayed = 0, stayedOther = 0;
  for (int i = 0; i < scenery->transform()->childCount(); ++i) {
    Transform* slot = scenery->transform()->GetChild(i);
    if (slot->position().x != atChange[static_cast<size_t>(i)].first) {
      ++cameRound;
      EXPECT_EQ(shownLook(slot), 2) << slot->gameObject()->name();
    } else {
      ++stayed;
      EXPECT_EQ(shownLook(slot), atChange[static_cast<size_t>(i)].second) << slot->gameObject()->name();
      stayedOther += atChange[static_cast<size_t>(i)].second != 2;
    }
  }
  EXPECT_GT(cameRound, 10);
  EXPECT_GT(stayedOther, 5);  // the earlier phases' props were still in sight when the phase changed
  EXPECT_GT(stayed, 0);
}

}  // namespace
}  // namespace hw::test
