/*
 * Places a UI element each frame at the canvas point where its target appears on screen. Awake
 * gathers the rectangle, canvas and camera, and LateUpdate looks again for a canvas or camera that
 * is empty. LateUpdate then projects the target, hides or shows the element, sets its position and
 * last its scale. Without a target, rectangle, canvas or camera view it leaves the element as it
 * was.
 */
#include "game/ui/player_follow_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/scene_render/camera.h"

namespace hw {

Camera* PlayerFollowUI::FindCamera() const {
  const Canvas* c = canvas.Get();
  if (c && c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera.Get()) return c->worldCamera.Get();
  return cam.Get();
}

void PlayerFollowUI::Awake() {
  rectTransform = GetComponent<RectTransformUI>();
  if (rectTransform) initialLocalScale = transform()->localScale();
  canvas = GetComponentInParent<Canvas>(true);
  cam = FindCamera();
}

void PlayerFollowUI::SetShown(bool shown) {
  if (shown == shown_) return;
  CanvasGroup* group = GetComponent<CanvasGroup>();
  // The group is added at the first hiding, so an element that never goes behind the camera needs
  // none.
  if (!shown && !group) group = gameObject()->AddComponent<CanvasGroup>();
  if (!group) {
    shown_ = shown;
    return;
  }
  if (!shown) {
    // The alpha is kept so that showing again brings back a half-faded element as it was, not
    // fully opaque.
    shownAlpha_ = group->alpha;
    group->alpha = 0.0f;
  } else {
    group->alpha = shownAlpha_;
  }
  shown_ = shown;
}

bool PlayerFollowUI::MapToCanvas(const CameraView& view, const Canvas& cv, Vec3 world, Vec2* local) const {
  const Vec3 s = view.WorldToScreenPoint(world);
  if (auto* canvasRect = cv.GetComponent<RectTransformUI>()) {
    // An overlay canvas is converted without a camera, although the world point was projected with
    // one.
    const CameraView* passCam = cv.IsOverlay() ? nullptr : &view;
    return ScreenPointToLocalPointInRectangle(canvasRect, {s.x, s.y}, passCam, local);
  }
  // A canvas without a rectangle component is laid out centred on its area.
  Affine2 toCanvas;
  if (!cv.CanvasToScreen().Inverse(&toCanvas)) return false;
  *local = toCanvas.Apply({s.x, s.y});
  return true;
}

void PlayerFollowUI::LateUpdate() {
  Transform* t = target.Get();
  RectTransformUI* rt = rectTransform.Get();
  if (!t || !rt) return;
  if (!canvas) canvas = GetComponentInParent<Canvas>(true);
  if (!cam) cam = FindCamera();
  Canvas* cv = canvas.Get();
  if (!cv) return;
  // Without a camera of its own it follows with the scene's main camera, looked up
  // each frame so a camera removed with its scene is never read.
  const CameraView* view = nullptr;
  if (Camera* own = cam.Get()) view = &own->View();
  else if (Camera* main = Camera::main()) view = &main->View();
  if (!view) return;

  const Vec3 s = view->WorldToScreenPoint(t->position() + worldOffset);
  if (hideIfBehindCamera && s.z < 0.0f) {
    SetShown(false);
    return;
  }
  SetShown(true);

  Vec2 local;
  bool mapped = MapToCanvas(*view, *cv, t->position() + worldOffset, &local);
  below_ = false;
  if (mapped && topClearance > 0.0f) {
    const RectTransformUI* canvasRect = cv->GetComponent<RectTransformUI>();
    const float top = canvasRect ? canvasRect->rect().yMax() : 0.5f * cv->Size().y;
    // How far the element extends above its pivot: height 40, pivot 0.5 and scale 1 give 20. With
    // top 540 and clearance 60, a pivot at 470 reaches 490, past the limit of 480, and the element
    // goes below.
    const float reach = rt->rect().height * (1.0f - rt->pivot.y) * std::fabs(transform()->localScale().y);
    if (local.y + screenOffset.y + reach > top - topClearance) {
      Vec2 mirrored;
      if (MapToCanvas(*view, *cv, t->position() + Vec3{worldOffset.x, -worldOffset.y, worldOffset.z}, &mirrored)) {
        rt->anchoredPosition = mirrored + Vec2{screenOffset.x, -screenOffset.y};
        below_ = true;
        // Stops the normal placement further down from overwriting the mirrored one.
        mapped = false;
      }
    }
  }
  if (mapped) rt->anchoredPosition = local + screenOffset;

  if (keepConstantPixelSize) {
    const float sf = cv->ScaleFactor();
    const float f = sf > 0.0f ? sf : 1.0f;
    // Blends between no correction and the full inverse of the canvas scale: at scale factor 2,
    // compensation 1 gives 0.5 and compensation 0.5 gives 0.75.
    const float c = 1.0f + (1.0f / f - 1.0f) * Clamp01(scaleCompensation);
    Vec3 scale = initialLocalScale * c;
    if (scaleClamp.x > 0.0f || scaleClamp.y > 0.0f) {
      auto clampAxis = [&](float v, float initial) {
        // The limits are multiples of the initial scale, not absolute sizes: 0.5 and 2 keep an
        // initial 3 between 1.5 and 6.
        v = std::max(v, initial * scaleClamp.x);
        return std::min(v, initial * scaleClamp.y);
      };
      scale = {clampAxis(scale.x, initialLocalScale.x), clampAxis(scale.y, initialLocalScale.y),
               clampAxis(scale.z, initialLocalScale.z)};
    }
    transform()->set_localScale(scale);
  }
}

}  // namespace hw
