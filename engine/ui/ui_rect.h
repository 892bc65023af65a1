#pragma once
// The layout rectangle of a UI element. Its anchors are fractions of the
// parent's rectangle; anchoredPosition places the pivot relative to the anchor
// point; sizeDelta is added to the distance between the anchors. The object's
// Transform contributes its local scale (x, y), its rotation (seen from the
// front) and the z of anchoredPosition3D.
//
// Layout is computed on demand from the canvas down, so it always reflects the
// current screen size and every edit made this frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera_view.h"
#include "engine/ui/ui_geometry.h"

namespace hw {

class Canvas;

class RectTransformUI : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  Vec3 anchoredPosition3D() const;
  void set_anchoredPosition3D(Vec3 p);

  // The rectangle in the element's own space (the pivot at the origin).
  UiRect rect() const;
  // The canvas this element lays out in (nullptr outside any canvas).
  Canvas* canvas() const;
  // Own space to screen pixels.
  Affine2 LocalToScreen() const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(Vec2 out[4]) const;
  // The smallest axis-aligned screen rectangle holding the element.
  UiRect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Own rectangle and own space to screen, in one walk up the tree.
  void Frame(UiRect* ownRect, Affine2* toScreen) const;

  // Fills the anchors from the parent's edges (stretch to fill).
  void StretchToParent();

 private:
  Affine2 LocalToParent(const UiRect& parentRect) const;
};

// Screen point (pixels, bottom-left origin) to a point in the element's own
// space. The camera is the canvas camera for a camera-space canvas and nullptr
// for an overlay; elements lie flat on the canvas plane, so both reduce to the
// inverse of the element's layout map. False when the element cannot map back
// (no rectangle, or a zero scale).
bool ScreenPointToLocalPointInRectangle(const RectTransformUI* rect, Vec2 screenPoint, const CameraView* camera,
                                        Vec2* localPoint);
// True when the screen point falls inside the element's rectangle.
bool RectangleContainsScreenPoint(const RectTransformUI* rect, Vec2 screenPoint, const CameraView* camera = nullptr);

}  // namespace hw
