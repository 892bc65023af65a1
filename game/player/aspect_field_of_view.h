#pragma once
// Keeps a camera's view wide enough sideways on tall screens: the vertical field
// of view is the designed one on screens at least as wide as tall, and grows on
// narrower ones (a phone held upright) so the horizontal view never drops below
// minHorizontalFOV. Without it a portrait screen shows the craft cut at its edge.
//
// With referenceAspect set, a screen narrower than that aspect also keeps the
// reference screen's look-ahead: what the widened view still lacks sideways
// (maxVerticalFOV caps it) is made up by pulling the camera back from the plane
// it frames, so as many world units are seen ahead of the craft as on the
// reference screen at verticalFOV. CameraFollow on the same object applies the
// pull-back to whatever z it is given (the combo's camera moves included).
#include "engine/core/component.h"

namespace hw {

class Camera;

class AspectFieldOfView : public Component {
 public:
  float verticalFOV = 60.0f;       // degrees, on wide screens
  float minHorizontalFOV = 60.0f;  // degrees
  float maxVerticalFOV = 100.0f;   // degrees
  float referenceAspect = 0.0f;    // width / height whose sideways view is kept; 0: none
  Ref<Camera> targetCamera;        // the camera on this object when empty

  void Start() override;
  void LateUpdate() override;
  // The vertical field of view for a screen of this aspect (width / height).
  static float VerticalFovFor(float aspect, float verticalFOV, float minHorizontalFOV, float maxVerticalFOV);
  // How many times farther from the framed plane the camera must be on a screen
  // of this aspect to see as wide as on one of referenceAspect at verticalFOV
  // (1 when it already does, or when referenceAspect is not above 0).
  static float DistanceScaleFor(float aspect, float verticalFOV, float minHorizontalFOV, float maxVerticalFOV,
                                float referenceAspect);
  // DistanceScaleFor with this component's fields and the present screen.
  float DistanceScale() const;
};

}  // namespace hw
