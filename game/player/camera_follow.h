#pragma once
// Keeps the main camera on every live craft: it frames the centre of their
// positions plus an offset, smooths its way there on real time (so it settles
// while the game is frozen), keeps its height within limits and, with the dynamic
// view on, widens the field of view as two craft draw apart. An AspectFieldOfView
// on the same object pulls the camera back from the framed plane on narrow screens.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hw {

class Camera;
class Transform;

class CameraFollow : public Component {
 public:
  std::vector<Ref<Transform>> targets;
  float smoothTime = 0.1f;
  // x and y are added to the framed centre; z is the camera's absolute z.
  Vec3 offset{4, 1, -10};
  bool followX = true;
  bool followY = true;
  float minY = -5.0f;
  float maxY = 5.0f;
  bool dynamicFOVEnabled = false;
  float minFOV = 60.0f;
  float maxFOV = 90.0f;
  float minOrthoSize = 5.0f;
  float maxOrthoSize = 12.0f;
  float fovDistanceMin = 5.0f;
  float fovDistanceMax = 30.0f;
  float fovLerpSpeed = 5.0f;
  Ref<Camera> cameraComponent;
  float initialFOV = 60.0f;
  float initialOrthoSize = 5.0f;
  Vec3 velocity{};

  Vec3 Offset() const { return offset; }
  void SetOffset(Vec3 v) { offset = v; }

  // Adds a node when it is set and not listed yet.
  void AddTarget(Transform* target);
  void ClearTargets() { targets.clear(); }
  // Frames the targets now: at once when instant, else one smoothing step.
  void UpdateCameraPosition(bool instant);
  // Sets the offset's z at once; the duration is not used.
  void SetZOffset(float newZOffset, float duration);
  // A small kick of the view (a ring passed): the camera is pushed by `amount` at
  // once and springs back over about `kKickSeconds` of real time, on top of the
  // following, which it does not disturb.
  void Kick(Vec3 amount);
  static constexpr float kKickSeconds = 0.25f;
  Vec3 KickOffset() const { return kick_; }

  void Start() override;
  void LateUpdate() override;

 private:
  // Drops destroyed targets and dead craft (their controller disabled).
  void DropLostTargets();
  void ApplyKick(float dt);
  Vec3 kick_{};     // what is left of the kick
  Vec3 applied_{};  // what of it the camera's position holds now
};

}  // namespace hw
