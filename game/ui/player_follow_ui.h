#pragma once
// Keeps a screen-space UI element over a moving world object (a label over the
// craft), optionally countering the canvas scale so it keeps its pixel size.
// While the point is behind the camera the element is hidden through a canvas
// group on it; the follower keeps running and shows it again in front.
// With a top clearance the element keeps out of the canvas's top band (the HUD's
// row): one that would reach into it goes as far below the target as it would be
// above it (the offsets' heights mirrored).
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
  float topClearance = 0.0f;  // canvas units from the canvas's top edge; 0: none
  // The canvas's camera when the canvas is drawn in camera space, or one set in code;
  // when empty (or destroyed) the scene's main camera is used.
  Ref<Camera> cam;
  Ref<Canvas> canvas;
  Ref<RectTransformUI> rectTransform;
  Vec3 initialLocalScale{1, 1, 1};

  void Awake() override;
  void LateUpdate() override;

  bool IsShown() const { return shown_; }
  bool IsBelow() const { return below_; }  // put below the target, clear of the top band

 private:
  Camera* FindCamera() const;
  bool MapToCanvas(const CameraView& view, const Canvas& cv, Vec3 world, Vec2* local) const;
  void SetShown(bool shown);

  bool shown_ = true;
  bool below_ = false;
  float shownAlpha_ = 1.0f;
};

}  // namespace hw
