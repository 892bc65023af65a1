#pragma once
// A world with the game's types registered and the checked-in content folder, plus
// small builders: a craft-like probe that flies through volumes, and objects with
// a mesh renderer.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_codecs.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw::test {

class EffectsTest : public WorldTest {
 protected:
  EffectsTest() {
    RegisterAllTypes();
    oldContent_ = Paths::ContentDir();
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Time::setTimeScale(1.0f);
  }
  ~EffectsTest() override {
    world.reset();
    Paths::SetContentDir(oldContent_);
    Time::setTimeScale(1.0f);
  }

  // A kinematic box tagged "Player" (a body, so its volume contacts are reported).
  GameObject* MakeProbe(Vec3 at, Vec3 size = {1.0f, 0.4f, 0.8f}) {
    GameObject* g = Make("Player");
    g->set_tag("Player");
    g->transform()->set_position(at);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }

  GameObject* MakeRendered(const char* name, const char* shader = "Standard", Transform* parent = nullptr) {
    GameObject* g = Make(name, parent);
    auto* r = g->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(Material::Create(shader));
    return g;
  }

  GameObject* Template(const std::string& name, Vec3 at = {}) {
    GameObject* g = InstantiateTemplate(name, at, Quat::Identity());
    EXPECT_NE(g, nullptr) << name;
    return g;
  }

  GameObject* Find(const std::string& path) const { return world->FindByPath(path); }

  std::string oldContent_;
};

}  // namespace hw::test
