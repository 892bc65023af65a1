/*
 * Each LateUpdate eases the camera towards the centre of its targets and its view size towards a
 * goal, both on unscaled time. Start rebuilds the target list from the enabled player controllers
 * and jumps into place; later frames drop lost targets, box the rest and take one smoothing step.
 * The kick is a separate layer, taken off the position before following and added back afterwards,
 * so the smoothing and its velocity never see it.
 */
#include "game/player/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene_render/camera.h"
#include "game/core/assist_settings.h"
#include "game/player/aspect_field_of_view.h"
#include "game/player/player_controller.h"

namespace hw {

// Duplicates are refused because the number of entries matters: one craft listed twice would count
// as two and switch on the dynamic view.
void CameraFollow::AddTarget(Transform* target) {
  if (!target) return;
  for (const Ref<Transform>& t : targets)
    if (t.Get() == target) return;
  targets.emplace_back(target);
}

void CameraFollow::SetZOffset(float newZOffset, float /*duration*/) { offset.z = newZOffset; }

void CameraFollow::Start() {
  // Targets added before Start are discarded here; those added later stay.
  targets.clear();
  if (!cameraComponent) {
    Camera* cam = GetComponent<Camera>();
    if (!cam) cam = GetComponentInChildren<Camera>();
    if (!cam) cam = Camera::main();
    cameraComponent = cam;
  }
  // Remembers the view size the camera began with, which is the one it eases back to whenever the
  // dynamic view does not apply.
  if (Camera* cam = cameraComponent.Get()) {
    if (cam->orthographic) initialOrthoSize = cam->orthographicSize;
    else initialFOV = cam->fieldOfView;
  }
  if (World* w = World::Current())
    for (PlayerController* pc : w->FindObjectsOfType<PlayerController>())
      if (pc->isActiveAndEnabled()) AddTarget(pc->transform());
  UpdateCameraPosition(true);
}

void CameraFollow::LateUpdate() { UpdateCameraPosition(false); }

void CameraFollow::DropLostTargets() {
  targets.erase(std::remove_if(targets.begin(), targets.end(),
                               [](const Ref<Transform>& r) {
                                 Transform* t = r.Get();
                                 if (!t) return true;
                                 PlayerController* pc = t->GetComponent<PlayerController>();
                                 // A target without a PlayerController is kept for as long as it
                                 // exists, so plain nodes can be framed too.
                                 return pc && !pc->enabled();
                               }),
                targets.end());
}

void CameraFollow::UpdateCameraPosition(bool instant) {
  if (targets.empty()) return;
  DropLostTargets();
  // Guards the front() below, as the drop may have emptied the list. The camera then stays where
  // it is.
  if (targets.empty()) return;

  // The smallest box round every target, grown in list order from the first.
  Vec3 first = targets.front()->position();
  // Growing from the first target rather than from zero keeps the world origin out of the box.
  Vec3 lo = first, hi = first;
  for (const Ref<Transform>& r : targets) {
    Vec3 p = r->position();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Vec3 centre = targets.size() == 1 ? first : (lo + hi) * 0.5f;

  // applied_ is what the last update added to the position. Left in, SmoothDamp would take it for
  // drift and pull against the kick.
  Transform* self = transform();
  // The following works on the position without the kick.
  Vec3 present = self->position() - applied_;
  Vec3 goal;
  goal.x = followX ? centre.x + offset.x : present.x;
  // The limits apply after the offset: a centre at 6 with an offset of 1 gives 7, held to a maxY
  // of 5.
  goal.y = followY ? Clamp(centre.y + offset.y, minY, maxY) : present.y;
  // Absolute depth, unless an AspectFieldOfView stretches the distance to the targets' plane:
  // plane 0, offset -10 and factor 1.5 give -15.
  goal.z = offset.z;
  // A narrow screen's view keeps the wide one's look-ahead by standing farther
  // from the framed plane (see AspectFieldOfView).
  if (const AspectFieldOfView* aspect = GetComponent<AspectFieldOfView>())
    goal.z = centre.z + (offset.z - centre.z) * aspect->DistanceScale();

  float dt = Time::unscaledDeltaTime();
  if (Camera* cam = cameraComponent.Get()) {
    // The exponential makes the easing independent of frame rate: two steps of half the length
    // cover the same share as one whole step.
    float k = Clamp01(1.0f - std::exp(-fovLerpSpeed * dt));
    if (dynamicFOVEnabled && targets.size() >= 2) {
      float spread = targets.size() == 2 ? Vec3::Distance(targets[0]->position(), targets[1]->position())
                                         : (hi - lo).Magnitude();
      // Equal limits would divide by zero, so they count as no spread. With limits 5 and 30, a
      // spread of 17.5 gives t = 0.5, and views of 60 and 90 then aim at 75.
      float t = fovDistanceMin == fovDistanceMax
                    ? 0.0f
                    : Clamp01((spread - fovDistanceMin) / (fovDistanceMax - fovDistanceMin));
      if (cam->orthographic)
        cam->orthographicSize += k * (minOrthoSize + t * (maxOrthoSize - minOrthoSize) - cam->orthographicSize);
      else
        cam->fieldOfView += k * (minFOV + t * (maxFOV - minFOV) - cam->fieldOfView);
    } else if (cam->orthographic) {
      cam->orthographicSize += k * (initialOrthoSize - cam->orthographicSize);
    } else {
      cam->fieldOfView += k * (initialFOV - cam->fieldOfView);
    }
  }

  Vec3 followed = goal;
  if (instant) {
    velocity = Vec3{};
  } else {
    followed = Vec3::SmoothDamp(present, goal, velocity, smoothTime, dt);
  }
  // Must come before the position is set: it refreshes applied_, which has to match what is added
  // here for the next update to subtract it correctly.
  ApplyKick(dt);
  self->set_position(followed + applied_);
}

void CameraFollow::Kick(Vec3 amount) {
  if (!assist::Current().reduceMotion) kick_ += amount;
}

void CameraFollow::ApplyKick(float dt) {
  // An exponential spring back: 5 % is left after kKickSeconds.
  applied_ = kick_;
  // Decays after applied_ was taken, so a new kick shows at full strength in its first update.
  kick_ = kick_ * std::exp(-3.0f * dt / kKickSeconds);
  if (kick_.SqrMagnitude() < 1e-8f) kick_ = Vec3{};
}

}  // namespace hw
