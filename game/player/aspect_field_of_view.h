#pragma once
// Keeps a camera's view wide enough sideways on tall screens: the vertical field
// of view is the designed one on screens at least as wide as tall, and grows on
// narrower ones (a phone held upright) so the horizontal view never drops below
// minHorizontalFOV. Without it a portrait screen shows the craft cut at its edge.
#include "engine/core/component.h"

namespace hw {

class Camera;

class AspectFieldOfView : public Component {
 public:
  float verticalFOV = 60.0f;       // degrees, on wide screens
  float minHorizontalFOV = 60.0f;  // degrees
  float maxVerticalFOV = 100.0f;   // degrees
  Ref<Camera> targetCamera;        // the camera on this object when empty

  void Start() override;
  void LateUpdate() override;
  // The vertical field of view for a screen of this aspect (width / height).
  static float VerticalFovFor(float aspect, float verticalFOV, float minHorizontalFOV, float maxVerticalFOV);
};

}  // namespace hw
