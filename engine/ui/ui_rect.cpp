/*
 * Computes where UI elements lie on the screen. Frame does the work: it climbs through parents
 * that have a RectTransformUI, then sizes and places each element on the way back down. The
 * rectangle, corner and hit-test functions all go through it. No result is stored, so each call
 * repeats the climb.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace hw {

Vec3 RectTransformUI::anchoredPosition3D() const {
  return {anchoredPosition.x, anchoredPosition.y, transform()->localPosition().z};
}

// Only z goes to the Transform; its local x and y are kept, and the layout does not read them.
void RectTransformUI::set_anchoredPosition3D(Vec3 p) {
  anchoredPosition = {p.x, p.y};
  Vec3 lp = transform()->localPosition();
  lp.z = p.z;
  transform()->set_localPosition(lp);
}

// The climb does not stop at the first match, so with nested canvases the outermost enabled one is
// returned.
Canvas* RectTransformUI::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

void RectTransformUI::Frame(UiRect* ownRect, Affine2* toScreen) const {
  // A root canvas fills its pixel rectangle whatever its anchors say.
  if (auto* c = GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
    Vec2 size = c->Size();
    *ownRect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    // Cancels the pivot, so the canvas stays centred. At 800 wide with pivot x = 0, the rectangle
    // runs from 0 to 800 and the shift of -400 makes it -400 to 400.
    Vec2 shift{(pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y};
    *toScreen = c->CanvasToScreen() * Affine2::Translate(shift);
    return;
  }
  // These defaults remain when the parent has neither component: the size is then sizeDelta alone
  // and the parent map is the identity.
  UiRect pr{0, 0, 0, 0};
  Affine2 parentToScreen;
  if (Transform* p = transform()->parent()) {
    if (auto* prt = p->gameObject()->GetComponent<RectTransformUI>()) {
      prt->Frame(&pr, &parentToScreen);
    } else if (auto* pc = p->gameObject()->GetComponent<Canvas>()) {
      // A canvas without a rectangle component still gives its area.
      Vec2 size = pc->Size();
      pr = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
      parentToScreen = pc->CanvasToScreen();
    }
  }
  // In a parent 800 wide, anchors 0 and 1 with sizeDelta.x = -20 give 780. Equal anchors give
  // sizeDelta.x itself.
  float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  *ownRect = {-w * pivot.x, -h * pivot.y, w, h};
  *toScreen = parentToScreen * LocalToParent(pr);
}

UiRect RectTransformUI::rect() const {
  UiRect r;
  Affine2 m;
  Frame(&r, &m);
  return r;
}

Affine2 RectTransformUI::LocalToParent(const UiRect& pr) const {
  Vec2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
  Vec2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
  // The pivot sits at its own fraction between the two anchor points, then moves by
  // anchoredPosition.
  Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  Transform* t = transform();
  Vec3 s = t->localScale();
  Quat q = t->localRotation();
  // The rotated axes lose their z, so turning an element 60 degrees about y halves its width on
  // screen.
  Vec3 ex = q * Vec3(s.x, 0, 0);
  Vec3 ey = q * Vec3(0, s.y, 0);
  return {ex.x, ex.y, ey.x, ey.y, pivotPos.x, pivotPos.y};
}

Affine2 RectTransformUI::LocalToScreen() const {
  UiRect r;
  Affine2 m;
  Frame(&r, &m);
  return m;
}

void RectTransformUI::GetScreenCorners(Vec2 out[4]) const {
  UiRect r;
  Affine2 m;
  Frame(&r, &m);
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.y});
}

// Takes the bounds of the four corners, so a 100 pixel square turned by 45 degrees gives a box
// about 141 wide.
UiRect RectTransformUI::ScreenRect() const {
  Vec2 c[4];
  GetScreenCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransformUI::ContainsScreenPoint(Vec2 screen) const { return RectangleContainsScreenPoint(this, screen); }

void RectTransformUI::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

bool ScreenPointToLocalPointInRectangle(const RectTransformUI* rect, Vec2 screenPoint, const CameraView* /*camera*/,
                                        Vec2* localPoint) {
  if (!rect || !localPoint) return false;
  Affine2 inv;
  if (!rect->LocalToScreen().Inverse(&inv)) return false;
  *localPoint = inv.Apply(screenPoint);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransformUI* rect, Vec2 screenPoint, const CameraView* camera) {
  (void)camera;
  if (!rect) return false;
  UiRect r;
  Affine2 m, inv;
  // The point is brought into the element's own space, so rotated elements are tested by their
  // true shape, not their screen bounds. Edges count as inside.
  rect->Frame(&r, &m);
  if (!m.Inverse(&inv)) return false;
  return r.Contains(inv.Apply(screenPoint));
}

}  // namespace hw
