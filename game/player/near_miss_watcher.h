#pragma once
// A near miss: the craft passes within `distance` (0.3 units) of an obstacle
// without touching it. While an obstacle is that close it is watched; when it
// falls out of reach and the craft is still alive, a short "CLOSE!" popup shows
// by the craft (the popup object is switched on for `popupSeconds` of real time,
// its own tween animations play when it is) and the log says "[Feel] near miss".
// The score is not touched. At most one popup per `minInterval` seconds.
// The floor and the ceiling are no near miss: a solid that runs on along the course
// for `boundLength` units or more (the bands above and below a level or a piece;
// the longest obstacle is a low ceiling of 6) is not watched.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace hw {

class BoxCollider;
class Collider;
class PlayerController;

class NearMissWatcher : public Component {
 public:
  Ref<PlayerController> craft;
  Ref<GameObject> popup;
  float distance = 0.3f;
  float popupSeconds = 0.7f;
  float minInterval = 0.5f;
  float boundLength = 20.0f;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  int NearMisses() const { return nearMisses_; }

  // The gap between a point and a box of these half extents centred at the origin
  // (0 inside): the craft's box in its own frame.
  static float GapToBox(Vec3 localPoint, Vec3 halfExtents);

 private:
  static constexpr int kWatched = 16;
  static constexpr int kHits = 32;
  bool IsClose(const Collider& obstacle) const;

  Ref<BoxCollider> box_;
  std::array<std::int32_t, kWatched> watched_{};  // instance ids of the obstacles close now
  int watchedCount_ = 0;
  std::array<Collider*, kHits> hits_{};
  int nearMisses_ = 0;
  float lastPopupUnscaled_ = -1000.0f;
  float hideAtUnscaled_ = -1.0f;
};

}  // namespace hw
