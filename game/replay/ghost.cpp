#include "game/replay/ghost.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/player/player_controller.h"

namespace hw {

Ghost* Ghost::Create(std::vector<replay::Pose> path) {
  GameObject* go = World::Get().CreateGameObject("Ghost");
  Ghost* ghost = go->AddComponent<Ghost>();
  ghost->SetPath(std::move(path));
  go->SetActive(false);  // shown from the first physics step
  go->SetActive(true);
  return ghost;
}

namespace {

// Copies the look of `from` (its active objects with their meshes, nothing
// else) under `to`: new objects, so nothing of the craft's behaviour comes along.
void CopyLook(GameObject* from, Transform* to, float alpha) {
  GameObject* copy = World::Get().CreateGameObject(from->name(), to);
  Transform* t = copy->transform();
  t->set_localPosition(from->transform()->localPosition());
  t->set_localRotation(from->transform()->localRotation());
  t->set_localScale(from->transform()->localScale());
  if (MeshRenderer* original = from->GetComponent<MeshRenderer>(); original && original->enabled()) {
    MeshRenderer* r = copy->AddComponent<MeshRenderer>();
    r->SetMeshSpec(original->meshSpec());
    std::vector<std::shared_ptr<Material>> faded;
    for (const auto& m : original->sharedMaterials()) {
      if (!m) continue;
      std::shared_ptr<Material> f = m->Clone();
      Color c = f->GetMainColor();
      c.a *= alpha;
      f->SetTransparent(true);
      f->SetMainColor(c);
      faded.push_back(std::move(f));
    }
    r->set_sharedMaterials(std::move(faded));
  }
  for (Transform* child : from->transform()->children())
    if (child->gameObject()->activeSelf()) CopyLook(child->gameObject(), t, alpha);
}

}  // namespace

void Ghost::Dress() {
  dressed_ = true;
  PlayerController* craft = nullptr;
  for (PlayerController* pc : World::Get().FindObjectsOfType<PlayerController>())
    if (pc->playerID == 1) craft = pc;
  if (!craft) return;
  // The craft's first child with renderers is its look (the skins, dressed by now).
  for (Transform* child : craft->transform()->children()) {
    GameObject* g = child->gameObject();
    if (g->activeSelf() && !g->GetComponentsInChildren<MeshRenderer>().empty()) {
      CopyLook(g, transform(), alpha);
      look_ = transform()->children().back()->gameObject();
      break;
    }
  }
}

void Ghost::FixedUpdate() {
  if (!dressed_) Dress();
  ++step_;
}

void Ghost::Update() {
  if (path_.empty()) return;
  GameObject* look = look_.Get();
  const bool flying = step_ > 0 && step_ <= path_.size();
  if (look && look->activeSelf() != flying) look->SetActive(flying);
  if (!flying) return;
  // Between the pose of the last step and the one before it, as a body is drawn.
  const replay::Pose& to = path_[step_ - 1];
  const replay::Pose& from = path_[step_ >= 2 ? step_ - 2 : 0];
  const float f = std::clamp(Time::fixedStepFraction(), 0.0f, 1.0f);
  const Vec3 a = from.Position(), b = to.Position();
  transform()->set_position({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f});
  transform()->set_rotation(Quat::Slerp(from.Rotation(), to.Rotation(), f));
}

}  // namespace hw
