/*
 * Turns live colliders into the plain lists of a LevelLayout. SurveyLevel gathers the colliders,
 * skips those that are switched off, has KindOf name what each one is, and files its bounds under
 * that kind. Solids also pass through TweenShift and SweptBox, so a moving one is stored as the
 * whole stretch it covers. The lists are put in x order only after the loop, so readers can walk
 * them from left to right.
 */
#include "game/levels/level_survey.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/core/transform.h"
#include "game/core/tags.h"
#include "game/effects/tween_animation.h"

namespace hw::levels {
namespace {

// How far a solid's move tween takes it from where it stands now (zero when it has none).
Vec3 TweenShift(const GameObject* go) {
  const TweenAnimation* t = go->GetComponent<TweenAnimation>();
  // A tween set to drive another object does not move this one. An unset targetObject means the
  // tween moves its own object.
  if (!t || (t->targetObject && t->targetObject.Get() != go)) return {0, 0, 0};
  const Transform* tr = go->transform();
  switch (t->animationType) {
    // An absolute goal becomes a distance from here: standing at x 4 with endValue 10 gives 6,
    // while a relative endValue of 10 is already the distance.
    case TweenAnimationType::Move: return t->isRelative ? t->endValue : t->endValue - tr->position();
    case TweenAnimationType::LocalMove: {
      Vec3 local = t->isRelative ? t->endValue : t->endValue - tr->localPosition();
      const Transform* parent = tr->parent();
      // A local offset is in the parent's units and axes. Under a parent scaled by 2 and turned 90
      // degrees about z, (3, 0, 0) becomes (6, 0, 0), then (0, 6, 0).
      return parent ? parent->TransformDirection(Vec3::Scale(parent->lossyScale(), local)) : local;
    }
    default: return {0, 0, 0};
  }
}

}  // namespace

SurveyKind KindOf(const Collider& c) {
  const GameObject* go = c.gameObject();
  if (!go) return SurveyKind::None;
  // The trigger flag is tested before tag or layer: a trigger on the obstacle layer is no
  // obstacle, and a solid tagged as a ring is no ring.
  if (c.isTrigger) {
    if (go->CompareTag(tags::kRing)) return SurveyKind::Ring;
    if (go->CompareTag(tags::kCoin) || go->CompareTag(tags::kCoin5x) || go->CompareTag(tags::kCoin10x))
      return SurveyKind::Coin;
    if (go->CompareTag(tags::kCheckpoint)) return SurveyKind::Checkpoint;
    if (go->CompareTag(tags::kFinish)) return SurveyKind::Finish;
    return SurveyKind::None;
  }
  if (go->layer() == Layers::NameToLayer(tags::kObstacleLayer)) return SurveyKind::Obstacle;
  return SurveyKind::None;
}

LevelLayout SurveyLevel(const GameObject* root, Vec2 start) {
  LevelLayout l;
  l.name = root ? root->name() : "";
  l.startX = start.x;
  l.startY = start.y;
  std::vector<Collider*> colliders;
  if (root) root->GetComponentsInChildren<Collider>(colliders);
  else if (World* w = World::Current()) colliders = w->FindObjectsOfType<Collider>();
  // Starting below zero lets even a solid of zero width be taken; on equal widths the first one
  // found stays.
  float floorWidth = -1, ceilingWidth = -1;
  l.finishX = start.x;
  bool finishSeen = false;
  for (Collider* c : colliders) {
    if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    Bounds b = c->bounds();
    Vec3 mn = b.min(), mx = b.max();
    switch (KindOf(*c)) {
      case SurveyKind::Ring: l.rings.push_back({b.center.x, b.center.y, b.extents.y}); break;
      case SurveyKind::Coin: {
        const GameObject* go = c->gameObject();
        int value = go->CompareTag(tags::kCoin10x) ? 10 : go->CompareTag(tags::kCoin5x) ? 5 : 1;
        l.coins.push_back({b.center.x, b.center.y, value});
        break;
      }
      case SurveyKind::Checkpoint: l.checkpoints.push_back(b.center.x); break;
      case SurveyKind::Finish:
        // The first finish ahead of the start counts.
        if (!finishSeen || b.center.x < l.finishX) l.finishX = b.center.x;
        finishSeen = true;
        break;
      case SurveyKind::Obstacle: {
        Vec3 shift = TweenShift(c->gameObject());
        l.obstacles.push_back(SweptBox({mn.x, mx.x, mn.y, mx.y}, shift.x, shift.y));
        float w = mx.x - mn.x;
        // Height is judged on the unswept bounds. With the start at y 0, a solid 40 wide with its
        // top at -3 beats a platform 5 wide with its top at -1. A solid that spans the start
        // height is neither floor nor ceiling.
        if (mx.y <= start.y && w > floorWidth) floorWidth = w, l.floorY = mx.y;
        if (mn.y >= start.y && w > ceilingWidth) ceilingWidth = w, l.ceilingY = mn.y;
        break;
      }
      case SurveyKind::None: break;
    }
  }
  std::sort(l.rings.begin(), l.rings.end(), [](const RingSpot& a, const RingSpot& b) { return a.x < b.x; });
  std::sort(l.coins.begin(), l.coins.end(), [](const CoinSpot& a, const CoinSpot& b) { return a.x < b.x; });
  std::sort(l.checkpoints.begin(), l.checkpoints.end());
  std::sort(l.obstacles.begin(), l.obstacles.end(), [](const Box2& a, const Box2& b) { return a.x0 < b.x0; });
  return l;
}

}  // namespace hw::levels
