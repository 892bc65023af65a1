/*
 * Counts obstacles that came close to the craft and then got away from it. Each physics step
 * gathers nearby colliders with a sphere query, narrows them with IsClose and compares their ids
 * with those kept from the step before; an id that has gone is a near miss. Update only hides the
 * popup when its time is up. The craft's box is looked up once in Start, and without it
 * FixedUpdate watches nothing.
 */
#include "game/player/near_miss_watcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/player/player_controller.h"

namespace hw {

float NearMissWatcher::GapToBox(Vec3 p, Vec3 h) {
  const float dx = std::max(std::fabs(p.x) - h.x, 0.0f);
  const float dy = std::max(std::fabs(p.y) - h.y, 0.0f);
  const float dz = std::max(std::fabs(p.z) - h.z, 0.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void NearMissWatcher::Start() {
  if (PlayerController* pc = craft.Get()) box_ = pc->GetComponent<BoxCollider>();
  if (GameObject* p = popup.Get()) p->SetActive(false);
}

// Reads box_ unchecked, so callers must have tested it, as FixedUpdate does.
bool NearMissWatcher::IsClose(const Collider& obstacle) const {
  const BoxCollider* box = box_.Get();
  const Transform* t = box->transform();
  const Vec3 centre = t->position();
  const Vec3 q = obstacle.ClosestPoint(centre);
  const Vec3 scale = t->lossyScale();
  const Vec3 half{box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y),
                  box->size.z * 0.5f * std::fabs(scale.z)};
  // Undoing the rotation lines the point up with the box's axes. Scale goes into the half extents
  // instead, so the gap stays in world units and compares directly with distance.
  const Vec3 local = t->rotation().Inverse() * (q - (centre + t->rotation() * box->center));
  return GapToBox(local, half) < distance;
}

void NearMissWatcher::FixedUpdate() {
  const PlayerController* pc = craft.Get();
  if (!pc || !box_ || !pc->gameStarted || pc->hasFinished) {
    // Forgetting the ids keeps obstacles from before a stop from counting as passed once flight
    // resumes.
    watchedCount_ = 0;
    return;
  }
  if (pc->isDead) {
    watchedCount_ = 0;  // what it was close to is no miss now
    return;
  }
  const Transform* t = box_->transform();
  const Vec3 s = t->lossyScale();
  // Half the scaled box's diagonal plus the margin: a unit cube with distance 0.3 gives about
  // 1.17. This is a coarse radius that IsClose then refines.
  const float reach =
      0.5f * std::sqrt(box_->size.x * box_->size.x * s.x * s.x + box_->size.y * box_->size.y * s.y * s.y +
                       box_->size.z * box_->size.z * s.z * s.z) +
      distance;
  const std::uint32_t mask = 1u << Layers::NameToLayer("Obstacle");
  const int n = Physics::OverlapSphereNonAlloc(t->position(), reach, hits_.data(), kHits, mask, false);
  std::array<std::int32_t, kWatched> now{};
  int nowCount = 0;
  for (int i = 0; i < n && nowCount < kWatched; ++i) {
    const Collider* hit = hits_[static_cast<size_t>(i)];
    if (!hit || hit->bounds().size().x >= boundLength || !IsClose(*hit)) continue;
    now[static_cast<size_t>(nowCount++)] = hit->gameObject()->GetInstanceID();
  }
  // What was close and is not any more was passed without a touch.
  for (int i = 0; i < watchedCount_; ++i) {
    const std::int32_t id = watched_[static_cast<size_t>(i)];
    // The search ends at nowCount because the slots after it hold zeros, not ids.
    if (std::find(now.begin(), now.begin() + nowCount, id) != now.begin() + nowCount) continue;
    // Counted ahead of the interval test: two obstacles left in one step add 2 but show at most
    // one popup.
    ++nearMisses_;
    const float at = Time::unscaledTime();
    if (at - lastPopupUnscaled_ < minInterval) continue;
    lastPopupUnscaled_ = at;
    Log::Info("[Feel] near miss");
    if (GameObject* p = popup.Get()) {
      p->SetActive(false);  // its animations start again
      p->SetActive(true);
      hideAtUnscaled_ = at + popupSeconds;
    }
  }
  // This step's set becomes the one the next step compares against, so it is stored only after the
  // comparison.
  watched_ = now;
  watchedCount_ = nowCount;
}

void NearMissWatcher::Update() {
  // A negative time means no hide is pending.
  if (hideAtUnscaled_ >= 0.0f && Time::unscaledTime() >= hideAtUnscaled_) {
    hideAtUnscaled_ = -1.0f;
    if (GameObject* p = popup.Get()) p->SetActive(false);
  }
}

}  // namespace hw
