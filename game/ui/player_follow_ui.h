#pragma once
// Keeps a screen-space UI element over a moving world object (a label over the
// craft), optionally countering the canvas scale so it keeps its pixel size.
// While the point is behind the camera the element is hidden through a canvas
// group on it; the follower keeps running and shows it again in front.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

namespace hw {

class PlayerFollowUI : public Component {
 public:
  Ref<Transform> target;
  Vec3 worldOffset{0, 0, 0};
  Vec2 screenOffset{0, 0};
  bool hideIfBehindCamera = true;
  bool keepConstantPixelSize = true;
  float scaleCompensation = 1.0f;
  Vec2 scaleClamp{0.5f, 2.0f};
  // The canvas's camera when the canvas is drawn in camera space, or one set in code;
  // when empty (or destroyed) the scene's main camera is used.
  Ref<Camera> cam;
  Ref<Canvas> canvas;
  Ref<RectTransformUI> rectTransform;
  Vec3 initialLocalScale{1, 1, 1};

  void Awake() override;
  void LateUpdate() override;

  bool IsShown() const { return shown_; }

 private:
  Camera* FindCamera() const;
  void SetShown(bool shown);

  bool shown_ = true;
  float shownAlpha_ = 1.0f;
};

}  // namespace hw
