#include "engine/ui/ui_image.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "engine/render/texture.h"

namespace hw {
namespace {

struct UvBox {
  float u0, u1, vBottom, vTop;
};

UiVertex At(const UiRect& r, const UvBox& uv, Vec2 p, Color c) {
  float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  return {p, {uv.u0 + (uv.u1 - uv.u0) * tx, uv.vBottom + (uv.vTop - uv.vBottom) * ty}, c};
}

void AddRect(UiMesh& mesh, const UiRect& full, const UiRect& part, const UvBox& uv, Color c) {
  mesh.AddQuad(At(full, uv, {part.x, part.y}, c), At(full, uv, {part.x, part.yMax()}, c),
               At(full, uv, {part.xMax(), part.yMax()}, c), At(full, uv, {part.xMax(), part.y}, c));
}

// The point where a ray from the centre at `angle` (radians, 0 = up, clockwise) leaves the box.
Vec2 BoxEdge(const UiRect& r, float angle) {
  Vec2 c = r.center();
  float dx = std::sin(angle), dy = std::cos(angle);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

void AddRadial(UiMesh& mesh, const UiRect& r, const UvBox& uv, Color col, float amount, int origin, bool clockwise) {
  constexpr float kPi = 3.14159265358979f;
  // Start angle of each origin, measured clockwise from up.
  const float starts[4] = {kPi, kPi * 0.5f, 0.0f, kPi * 1.5f};
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * 2.0f * kPi * (clockwise ? 1.0f : -1.0f);
  // Break at the corners so every triangle's outer edge lies on one side of the box.
  float cornerAngles[4];
  for (int i = 0; i < 4; ++i) {
    float sx = (i == 0 || i == 1) ? 1.0f : -1.0f;  // top-right, bottom-right, bottom-left, top-left
    float sy = (i == 0 || i == 3) ? 1.0f : -1.0f;
    cornerAngles[i] = std::atan2(sx * r.width * 0.5f, sy * r.height * 0.5f);
  }
  float breaks[8];
  int n = 0;
  breaks[n++] = 0.0f;
  for (float ca : cornerAngles) {
    // Offset of the corner from the start along the sweep direction, in 0..2pi.
    float off = (ca - start) * (clockwise ? 1.0f : -1.0f);
    off = std::fmod(off, 2.0f * kPi);
    if (off < 0) off += 2.0f * kPi;
    if (off > 0 && off < std::fabs(sweep)) breaks[n++] = off;
  }
  breaks[n++] = std::fabs(sweep);
  for (int i = 1; i < n; ++i)  // a handful of values: insertion sort
    for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j) std::swap(breaks[j - 1], breaks[j]);
  Vec2 centre = r.center();
  float dir = clockwise ? 1.0f : -1.0f;
  for (int i = 0; i + 1 < n; ++i) {
    if (breaks[i + 1] - breaks[i] <= 1e-6f) continue;
    Vec2 a = BoxEdge(r, start + dir * breaks[i]);
    Vec2 b = BoxEdge(r, start + dir * breaks[i + 1]);
    mesh.AddTriangle(At(r, uv, centre, col), At(r, uv, a, col), At(r, uv, b, col));
  }
}

// Nine quads: borders keep their pixel size (scaled down together when the
// rectangle is narrower or lower than the two borders), the rest stretches.
void AddSliced(UiMesh& mesh, const UiRect& r, const UvBox& uv, const Sprite& sp, Color c, bool fillCenter) {
  SpriteBorder b = sp.border;
  float texW = sp.texture && sp.texture->Width() ? static_cast<float>(sp.texture->Width()) : 1.0f;
  float texH = sp.texture && sp.texture->Height() ? static_cast<float>(sp.texture->Height()) : 1.0f;
  // Borders cannot take more than the sprite has.
  b.left = std::clamp(b.left, 0.0f, sp.rect.width);
  b.right = std::clamp(b.right, 0.0f, sp.rect.width - b.left);
  b.bottom = std::clamp(b.bottom, 0.0f, sp.rect.height);
  b.top = std::clamp(b.top, 0.0f, sp.rect.height - b.bottom);
  float sx = b.left + b.right > r.width ? r.width / (b.left + b.right) : 1.0f;
  float sy = b.bottom + b.top > r.height ? r.height / (b.bottom + b.top) : 1.0f;
  const float xs[4] = {r.x, r.x + b.left * sx, r.xMax() - b.right * sx, r.xMax()};
  const float ys[4] = {r.y, r.y + b.bottom * sy, r.yMax() - b.top * sy, r.yMax()};
  // v runs down the texture (vTop < vBottom), so the bottom border moves v up.
  const float us[4] = {uv.u0, uv.u0 + b.left / texW, uv.u1 - b.right / texW, uv.u1};
  const float vs[4] = {uv.vBottom, uv.vBottom - b.bottom / texH, uv.vTop + b.top / texH, uv.vTop};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      mesh.AddQuad({{xs[i], ys[j]}, {us[i], vs[j]}, c}, {{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, c},
                   {{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, c}, {{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, c});
    }
}

}  // namespace

UiRect UIImage::DrawRect() const {
  RectTransformUI* rt = rectTransform();
  if (!rt) return {};
  UiRect r = rt->rect();
  if (!preserveAspect || type == ImageType::Sliced || !sprite || r.width <= 0 || r.height <= 0) return r;
  float aspect = sprite->Aspect();
  Vec2 pv = rt->pivot;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    r.x += (r.width - w) * pv.x;
    r.width = w;
  } else {
    float h = r.width / aspect;
    r.y += (r.height - h) * pv.y;
    r.height = h;
  }
  return r;
}

void UIImage::PopulateMesh(UiMesh& mesh) {
  UiRect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  UvBox uv{0, 1, 1, 0};
  if (sprite) uv = {sprite->u0(), sprite->u1(), sprite->vBottom(), sprite->vTop()};
  if (type == ImageType::Sliced && sprite && !sprite->border.IsZero()) {
    AddSliced(mesh, r, uv, *sprite, color, fillCenter);
    return;
  }
  if (type != ImageType::Filled) {
    AddRect(mesh, r, r, uv, color);
    return;
  }
  float amount = Clamp01(fillAmount);
  if (amount <= 0) return;
  UiRect part = r;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      part.width = r.width * amount;
      if (fillOrigin == 1) part.x = r.xMax() - part.width;
      AddRect(mesh, r, part, uv, color);
      break;
    case FillMethod::Vertical:
      part.height = r.height * amount;
      if (fillOrigin == 1) part.y = r.yMax() - part.height;
      AddRect(mesh, r, part, uv, color);
      break;
    case FillMethod::Radial360:
      if (amount >= 1.0f) AddRect(mesh, r, r, uv, color);
      else AddRadial(mesh, r, uv, color, amount, fillOrigin, fillClockwise);
      break;
  }
}

UiTextureRef UIImage::MainTexture() const { return {sprite ? sprite->texture.get() : nullptr, -1}; }

void RawImage::PopulateMesh(UiMesh& mesh) {
  RectTransformUI* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  // uvRect counts v up from the bottom; plain textures keep their top row at v = 0.
  UvBox uv{uvRect.x, uvRect.xMax(), 1.0f - uvRect.y, 1.0f - uvRect.yMax()};
  if (texture && texture->IsRenderTarget()) uv = {uvRect.x, uvRect.xMax(), uvRect.y, uvRect.yMax()};
  AddRect(mesh, r, r, uv, color);
}

UiTextureRef RawImage::MainTexture() const { return {texture.get(), -1}; }

}  // namespace hw
