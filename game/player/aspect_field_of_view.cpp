/*
 * Turns the screen's aspect into a vertical field of view and a camera distance factor. The static
 * functions hold the maths and depend only on their arguments; LateUpdate writes the angle to the
 * camera, while DistanceScale leaves the factor for a caller to apply. The factor is worked out
 * from the already widened and capped angle, so distance makes up only what the angle could not.
 */
#include "game/player/aspect_field_of_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/scene_render/camera.h"

namespace hw {

float AspectFieldOfView::VerticalFovFor(float aspect, float verticalFOV, float minHorizontalFOV, float maxVerticalFOV) {
  // Written as a negated test so that a NaN aspect is turned away too.
  if (!(aspect > 0.0f)) return verticalFOV;
  constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
  // The vertical view whose horizontal span at this aspect is the minimum.
  const float needed = 2.0f * std::atan(std::tan(minHorizontalFOV * 0.5f * kRad) / aspect) / kRad;
  // With 60, 60 and 100 degrees, aspect 0.5 needs about 98.2 and gets it, while aspect 2 needs
  // about 32.2 and is raised to 60. The inner max keeps the bounds in order when the cap is set
  // below verticalFOV, as std::clamp requires.
  return std::clamp(needed, verticalFOV, std::max(verticalFOV, maxVerticalFOV));
}

float AspectFieldOfView::DistanceScaleFor(float aspect, float verticalFOV, float minHorizontalFOV, float maxVerticalFOV,
                                          float referenceAspect) {
  if (!(aspect > 0.0f) || !(referenceAspect > 0.0f)) return 1.0f;
  constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
  // Half the width seen at distance 1: on the reference screen, and on this one.
  const float wanted = std::tan(verticalFOV * 0.5f * kRad) * referenceAspect;
  const float seen =
      std::tan(VerticalFovFor(aspect, verticalFOV, minHorizontalFOV, maxVerticalFOV) * 0.5f * kRad) * aspect;
  if (!(seen > 0.0f)) return 1.0f;
  // With the same angles and a reference aspect of 2, a screen of 0.5 wants 1.155 and sees 0.577,
  // so the factor is 2. The floor of 1 keeps wider screens from drawing the camera closer.
  return std::max(1.0f, wanted / seen);
}

float AspectFieldOfView::DistanceScale() const {
  const int w = Camera::ScreenWidth(), h = Camera::ScreenHeight();
  if (w <= 0 || h <= 0) return 1.0f;
  return DistanceScaleFor(static_cast<float>(w) / static_cast<float>(h), verticalFOV, minHorizontalFOV, maxVerticalFOV,
                          referenceAspect);
}

void AspectFieldOfView::Start() {
  if (!targetCamera) targetCamera = GetComponent<Camera>();
}

void AspectFieldOfView::LateUpdate() {
  Camera* cam = targetCamera.Get();
  if (!cam || cam->orthographic) return;
  const int w = Camera::ScreenWidth(), h = Camera::ScreenHeight();
  if (w <= 0 || h <= 0) return;
  const float fov = VerticalFovFor(static_cast<float>(w) / static_cast<float>(h), verticalFOV, minHorizontalFOV,
                                   maxVerticalFOV);
  if (cam->fieldOfView != fov) cam->fieldOfView = fov;
}

}  // namespace hw
