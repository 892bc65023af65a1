#pragma once
// 2D geometry of the UI: rectangles and affine maps. UI screen points are in
// drawable pixels with (0, 0) at the bottom-left and y up, as camera screen
// points are.
#include <cmath>

#include "engine/core/math.h"

namespace hw {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // this after o: (this * o)(p) = this(o(p)).
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // False for a map that collapses the plane (a zero scale).
  bool Inverse(Affine2* out) const {
    float det = Determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    float id = 1.0f / det;
    out->a = d * id;
    out->b = -b * id;
    out->c = -c * id;
    out->d = a * id;
    out->tx = -(out->a * tx + out->c * ty);
    out->ty = -(out->b * tx + out->d * ty);
    return true;
  }
};

}  // namespace hw
