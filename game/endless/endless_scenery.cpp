#include "game/endless/endless_scenery.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene_render/camera.h"
#include "game/endless/endless_environment.h"

namespace hw {

void EndlessScenery::Start() {
  if (!target)
    if (Camera* cam = Camera::main()) target = cam->transform();
  if (byLook && !environment) environment = FindObjectOfType<EndlessEnvironment>();
  Transform* root = transform();
  bases_.clear();
  laps_.assign(static_cast<size_t>(root->childCount()), 0);
  for (int i = 0; i < root->childCount(); ++i) bases_.push_back(SceneryLayout::BaseOf(*root->GetChild(i)));
  if (!byLook) return;
  const EndlessEnvironment* env = environment.Get();
  for (int i = 0; i < root->childCount(); ++i) Dress(i, 0, env ? env->CurrentLook() : 0);
}

void EndlessScenery::Update() {
  const Transform* cam = target.Get();
  if (!cam || span <= 0.0f) return;
  // Every piece keeps within [camera - behind, camera - behind + span): one that
  // falls behind goes a span ahead, and after a jump back (a revival puts the
  // craft at its last checkpoint) one too far ahead comes a span back.
  const float low = cam->position().x - behind, high = low + span;
  Transform* root = transform();
  const int count = std::min(root->childCount(), static_cast<int>(bases_.size()));
  for (int i = 0; i < count; ++i) {
    Transform* piece = root->GetChild(i);
    const float x = piece->position().x;
    if (x >= low && x < high) continue;
    SceneryLayout::Base& base = bases_[static_cast<size_t>(i)];
    std::int32_t& lap = laps_[static_cast<size_t>(i)];
    const float step = x < low ? span : -span;
    float moved = 0.0f;
    for (float at = x; at < low || at >= high; at += step) {
      moved += step;
      lap += x < low ? 1 : -1;
    }
    base.position.x += moved;
    Vec3 p = piece->localPosition();
    piece->set_localPosition({p.x + moved, p.y, p.z});
    if (byLook) {
      const EndlessEnvironment* env = environment.Get();
      Dress(i, lap, env ? env->CurrentLook() : 0);
    }
  }
}

void EndlessScenery::Dress(int i, int lap, int look) {
  Transform* root = transform();
  if (i < 0 || i >= root->childCount() || i >= static_cast<int>(bases_.size())) return;
  Transform* slot = root->GetChild(i);
  Transform* group = nullptr;
  if (slot->childCount() > 0) {
    const int g = std::clamp(look, 0, slot->childCount() - 1);
    for (int k = 0; k < slot->childCount(); ++k) slot->GetChild(k)->gameObject()->SetActive(k == g);
    group = slot->GetChild(g);
  }
  const int kinds = group ? group->childCount() : 0;
  // Each slot's laps are its own variants, so neighbours mix their kinds.
  layout.Apply(*slot, bases_[static_cast<size_t>(i)], layout.Place(lap * 1009 + i, i, kinds),
               kinds > 0 ? group : nullptr);
}

}  // namespace hw
