#pragma once
// Fitting the sun's shadow map to the stretch of world around a camera. Plain
// math, no GL: the renderer and the tests share it.
//
// A cascade covers the camera's view between two distances. It is fitted as the
// bounding sphere of that slice of the view, so turning the camera never changes
// its size, and its centre moves in whole shadow-map texels, so moving the camera
// never makes shadow edges crawl.
#include "engine/core/math.h"
#include "engine/render/camera_view.h"

namespace hw {

struct ShadowCascade {
  Mat4 viewProj;      // world to the cascade's clip space (x, y, z in -1..1)
  Vec3 center;        // centre of the covered sphere, world space
  float radius = 0;   // half the side of the covered square, world units
  float texelSize = 0;
};

// `lightDirection` is the way the light travels. `casterReach` extends the depth
// range towards the light so objects outside the slice still cast into it.
ShadowCascade FitShadowCascade(const CameraView& camera, float aspect, float nearDistance, float farDistance,
                               Vec3 lightDirection, int mapSize, float casterReach = 60.0f);

// Split distances of `count` cascades (1 or 2) over `shadowDistance`; the
// first cascade takes the near quarter when there are two.
float CascadeSplit(int cascade, int count, float nearClip, float shadowDistance);

}  // namespace hw
