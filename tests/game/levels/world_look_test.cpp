// The world around the course as the shipped scenes build it: the floor is the
// environment's terrain and the ceiling its haze (on the levels' own colliders),
// each level of an environment lays its scenery out its own way, and nothing of
// the scenery stands in the course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_settings.h"
#include "game/core/pref_keys.h"
#include "game/core/tags.h"
#include "game/loading/skybox_manager.h"
#include "tests/support/shipped_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// World bounds of a local box through an object's matrix (its eight corners).
Bounds WorldBounds(const Transform* t, const Bounds& local) {
  const Mat4 m = t->localToWorldMatrix();
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 hi = lo * -1.0f;
  for (int c = 0; c < 8; ++c) {
    Vec3 p =
        local.center + Vec3{(c & 1) ? local.extents.x : -local.extents.x, (c & 2) ? local.extents.y : -local.extents.y,
                            (c & 4) ? local.extents.z : -local.extents.z};
    p = m.MultiplyPoint(p);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

Bounds WorldBounds(MeshRenderer* r) {
  const Mesh* mesh = r->GetMesh();
  return mesh ? WorldBounds(r->transform(), mesh->ComputeBounds()) : Bounds{};
}

// The solid a box collider makes.
Bounds SolidOf(const Transform* t) {
  const BoxCollider* box = t->gameObject()->GetComponent<BoxCollider>();
  return box ? WorldBounds(t, Bounds({0, 0, 0}, box->size)) : Bounds{};
}

class LevelWorld : public WorldTest {
 protected:
  LevelWorld() {
    UseShippedContent();
    RenderSettings::InstallSceneHandler();
    Log::SetStderrEnabled(false);
  }
  ~LevelWorld() override {
    world.reset();
    Log::SetStderrEnabled(true);
  }
  // An environment scene on its own, laid out for a level (as the level scene's
  // SkyboxManager loads it on top); its root.
  Transform* OpenEnvironment(const std::string& name, int level) {
    Prefs::SetInt(keys::kLevelIndex, level);
    EXPECT_TRUE(SceneManager::LoadSceneNow(name));
    Step(1);  // the layouts start
    const Scene* env = SceneManager::GetSceneByName(name);
    if (env && env->rootCount() > 0) return env->GetRootGameObjects().front()->transform();
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
  // The shipped level scene's table: the environment of each level.
  std::vector<std::string> EnvironmentOfEachLevel() {
    std::vector<std::string> out(20);
    if (const SkyboxManager* sky = FindObjectOfType<SkyboxManager>())
      for (const LevelEnvironment& e : sky->levelEnvironments)
        if (e.levelIndex >= 0 && e.levelIndex < 20 && out[static_cast<size_t>(e.levelIndex)].empty())
          out[static_cast<size_t>(e.levelIndex)] = e.environmentSceneName;
    return out;
  }
  // Every shown renderer below `root`.
  static std::vector<MeshRenderer*> Shown(Transform* root) {
    std::vector<MeshRenderer*> out;
    if (!root) {
      ADD_FAILURE() << "the environment lacks a group";
      return out;
    }
    root->gameObject()->GetComponentsInChildren<MeshRenderer>(out, /*includeInactive=*/false);
    return out;
  }
};

// What a level's scenery shows: each shown prop's kind and where it stands (to 0.1).
std::multiset<std::string> Signature(Transform* scenery) {
  std::multiset<std::string> out;
  for (Transform* slot : scenery->children())
    for (Transform* kind : slot->children()) {
      if (!kind->gameObject()->activeSelf()) continue;
      const Vec3 p = slot->position();
      out.insert(kind->gameObject()->name() + "@" + std::to_string(std::lround(p.x * 10)) + "," +
                 std::to_string(std::lround(p.z * 10)));
    }
  return out;
}

TEST_F(LevelWorld, LevelsOfOneEnvironmentLayTheirSceneryOutApart) {
  // Levels 1-4 share the meadow.
  std::vector<std::multiset<std::string>> shown;
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
  const std::vector<std::string> table = EnvironmentOfEachLevel();
  for (int level = 0; level < 4; ++level) {
    ASSERT_EQ(table[static_cast<size_t>(level)], "Env_Meadow");
    Transform* env = OpenEnvironment("Env_Meadow", level);
    ASSERT_TRUE(env);
    Transform* scenery = env->Find("Scenery");
    ASSERT_TRUE(scenery);
    shown.push_back(Signature(scenery));
    std::set<std::string> kinds;
    for (const std::string& s : shown.back()) kinds.insert(s.substr(0, s.find('@')));
    EXPECT_GE(kinds.size(), 3u) << "level " << level + 1 << " shows too few kinds of prop";
    EXPECT_GE(shown.back().size(), 40u) << "level " << level + 1;
  }
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b) {
      std::vector<std::string> common;
      std::set_intersection(shown[a].begin(), shown[a].end(), shown[b].begin(), shown[b].end(),
                            std::back_inserter(common));
      EXPECT_LT(common.size(), shown[a].size() / 10) << "levels " << a + 1 << " and " << b + 1 << " look alike";
    }
  // The same level twice looks the same.
  Transform* env = OpenEnvironment("Env_Meadow", 1);
  ASSERT_TRUE(env);
  ASSERT_TRUE(env->Find("Scenery"));
  EXPECT_EQ(Signature(env->Find("Scenery")), shown[1]);
}

TEST_F(LevelWorld, TheTerrainLiesOnTheFloorAndTheHazeOnTheCeilingInEveryEnvironment) {
  // Every level's floor and ceiling, from the shipped level scene.
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
  const std::vector<std::string> table = EnvironmentOfEachLevel();
  GameObject* levels = world->FindByName("Levels");
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->transform()->childCount(), 20);
  std::vector<Bounds> floors, ceilings;
  for (Transform* course : levels->transform()->children()) {
    SCOPED_TRACE(course->gameObject()->name());
    Transform* floor = course->Find("Bounds/Floor");
    Transform* ceiling = course->Find("Bounds/Ceiling");
    ASSERT_TRUE(floor && ceiling);
    // The colliders are the course's as they were: solid boxes on the obstacle layer,
    // drawn by the environment (their own block only in the high-contrast look).
    for (Transform* bound : {floor, ceiling}) {
      EXPECT_EQ(bound->gameObject()->layer(), Layers::NameToLayer(tags::kObstacleLayer));
      const BoxCollider* box = bound->gameObject()->GetComponent<BoxCollider>();
      ASSERT_TRUE(box);
      EXPECT_EQ(box->size.x, 1.0f);
      EXPECT_EQ(box->size.y, 1.0f);
      EXPECT_EQ(box->size.z, 2.0f);
      const MeshRenderer* own = bound->gameObject()->GetComponent<MeshRenderer>();
      EXPECT_TRUE(!own || !own->enabled()) << "drawn outside the high-contrast look";
    }
    floors.push_back(SolidOf(floor));
    ceilings.push_back(SolidOf(ceiling));
  }
  for (const std::string& name : std::set<std::string>(table.begin(), table.end())) {
    SCOPED_TRACE(name);
    Transform* env = OpenEnvironment(name, 0);
    ASSERT_TRUE(env);
    // The terrain's surface.
    float surfaceTop = -1e9f, x0 = 1e9f, x1 = -1e9f, faceFront = 1e9f, stoneTop = -1e9f;
    for (MeshRenderer* r : Shown(env->Find("Terrain"))) {
      const Bounds b = WorldBounds(r);
      if (r->gameObject()->name() == "Surface") {
        surfaceTop = std::max(surfaceTop, b.max().y);
        x0 = std::min(x0, b.min().x);
        x1 = std::max(x1, b.max().x);
      } else if (r->gameObject()->name() == "Face") {
        faceFront = std::min(faceFront, b.min().z);
      } else {
        stoneTop = std::max(stoneTop, b.max().y);
      }
    }
    // The haze: its lowest point, and how much of it there is.
    float hazeBottom = 1e9f;
    int hazePieces = 0;
    for (MeshRenderer* r : Shown(env->Find("Haze"))) {
      hazeBottom = std::min(hazeBottom, WorldBounds(r).min().y);
      ++hazePieces;
    }
    EXPECT_GT(hazePieces, 50);
    for (size_t level = 0; level < table.size(); ++level) {
      if (table[level] != name) continue;
      SCOPED_TRACE("level " + std::to_string(level + 1));
      const Bounds& f = floors[level];
      const Bounds& c = ceilings[level];
      // The surface is the floor's top, from before the course's start to past its end;
      // its edge faces the camera at the floor's front; nothing of it rises above the floor.
      EXPECT_NEAR(surfaceTop, f.max().y, 0.02f);
      EXPECT_LE(x0, f.min().x);
      EXPECT_GE(x1, f.max().x);
      EXPECT_LE(faceFront, f.min().z + 0.15f);
      EXPECT_LE(stoneTop, f.max().y + 0.02f);
      // The haze's underside is the ceiling's: nothing hangs below it.
      EXPECT_NEAR(hazeBottom, c.min().y, 0.02f);
      // No prop stands in the course (between the floor and the ceiling, across its depth).
      for (const char* group : {"Scenery", "HeightPoles", "Backdrop", "Clouds"})
        for (MeshRenderer* r : Shown(env->Find(group))) {
          const Bounds b = WorldBounds(r);
          const bool inDepth = b.min().z < f.max().z && b.max().z > f.min().z;
          const bool inHeight = b.min().y < c.min().y && b.max().y > f.max().y;
          const bool inLength = b.min().x < f.max().x && b.max().x > f.min().x;
          EXPECT_FALSE(inDepth && inHeight && inLength) << r->gameObject()->Path();
        }
    }
  }
}

}  // namespace
}  // namespace hw::test
