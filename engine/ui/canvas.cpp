/*
 * Registers canvases with the UI system while they are enabled and works out how canvas units map
 * to screen pixels. PixelRect gives the covered area, ScaleFactor the scale, and Size and
 * CanvasToScreen combine the two. Results are computed on each call, not stored.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace hw {

void Canvas::OnEnable() { UiSystem::Current().AddCanvas(this); }

void Canvas::OnDisable() {
  // Find may return null, in which case there is no list to leave.
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on to the top, so the outermost enabled canvas wins.
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

float Canvas::ScaleFactor() const {
  if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) {
    UiRect r = PixelRect();
    return s->Compute(r.width, r.height);
  }
  return scaleFactor > 0 ? scaleFactor : 1.0f;
}

UiRect Canvas::PixelRect() const {
  const UiSystem* ui = UiSystem::Find();
  int w = ui ? ui->ScreenWidth() : 1280, h = ui ? ui->ScreenHeight() : 720;
  if (IsOverlay()) return {0, 0, static_cast<float>(w), static_cast<float>(h)};
  // IsOverlay was false, so the camera exists.
  const CameraView& cam = worldCamera.Get()->View();
  ViewRect v = cam.targetTexture ? cam.PixelRect() : cam.PixelRectIn(w, h);
  return {v.x, v.y, v.width, v.height};
}

Vec2 Canvas::Size() const {
  UiRect r = PixelRect();
  float s = ScaleFactor();
  return {r.width / s, r.height / s};
}

Affine2 Canvas::CanvasToScreen() const {
  UiRect r = PixelRect();
  float s = ScaleFactor();
  // Scaling comes first, so the canvas origin lands on the rectangle's centre.
  return Affine2::Translate(r.center()) * Affine2::Scale(s, s);
}

float CanvasScaler::Compute(float pixelWidth, float pixelHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return 1.0f;
  // Blending the two ratios on a log scale keeps halving and doubling symmetric.
  float logW = std::log2(pixelWidth / referenceResolution.x);
  float logH = std::log2(pixelHeight / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  // Ratios 4 and 1 with m = 0.5 give logs 2 and 0, hence 2, not 2.5.
  return std::exp2(logW + (logH - logW) * m);
}

}  // namespace hw
