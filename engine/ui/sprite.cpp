/*
 * Makes sprites from textures, generated pixels or PNG files, and shares them by name. Named looks
 * in one cache first, then tries the built-in names, then the content folder, and stores what it
 * finds. The scene codec reads through Named and writes the sprite's name back, so that name must
 * be one Named can resolve.
 */
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/paths.h"
#include "engine/render/texture.h"

namespace hw {

// The four coordinates divide pixels by texture size: x = 32 in a 128-pixel-wide texture gives
// 0.25. With no texture, or one of zero size, they fall back to the full 0 to 1 range.
float Sprite::u0() const { return texture && texture->Width() ? rect.x / static_cast<float>(texture->Width()) : 0.0f; }
float Sprite::u1() const {
  return texture && texture->Width() ? rect.xMax() / static_cast<float>(texture->Width()) : 1.0f;
}
float Sprite::vTop() const { return texture && texture->Height() ? rect.y / static_cast<float>(texture->Height()) : 0.0f; }
float Sprite::vBottom() const {
  return texture && texture->Height() ? rect.yMax() / static_cast<float>(texture->Height()) : 1.0f;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // The size must be read before the next line moves the pointer away.
  s->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  s->texture = std::move(texture);
  return s;
}

namespace {

// Coverage of a pixel by a rounded rectangle, by distance to its corner circle.
std::vector<std::uint8_t> RoundedPixels(int w, int h, float radius) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      // How far the pixel centre lies past the corner circle's centre on this axis; zero along the
      // straight middle part.
      float qx = std::max(std::max(radius - cx, cx - (w - radius)), 0.0f);
      float qy = std::max(std::max(radius - cy, cy - (h - radius)), 0.0f);
      float d = std::sqrt(qx * qx + qy * qy) - radius;  // < 0 inside
      // Spreads the edge over one pixel. With size 64 and radius 16, the left pixel of row 32 has
      // d = -0.5 and full cover, while the corner pixel has d of about 5.9 and none.
      float cover = Clamp01(0.5f - d);
      // Only alpha is written; the colour bytes stay 255, so the shape is white and can be tinted.
      px[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
    }
  return px;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::White() {
  // Built on the first call and shared by every later one; 64 bytes is 4 by 4 pixels of 4
  // channels.
  static std::shared_ptr<Sprite> white = [] {
    auto t = Texture::FromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
    t->name = "builtin/white";
    return FromTexture(t, "builtin/white");
  }();
  return white;
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int width, int height, int radius) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The radius stops at half the shorter side, so 20 by 10 with radius 16 gets 5 and opposite
  // corners do not overlap.
  float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(width, height) * 0.5f);
  auto t = Texture::FromPixels(width, height, RoundedPixels(width, height, r));
  t->wrap = WrapMode::Clamp;
  auto s = FromTexture(t, "builtin/rounded");
  // Past the radius every row and column is a straight edge.
  s->border = {r, r, r, r};
  return s;
}

std::shared_ptr<Sprite> Sprite::Circle(int diameter) {
  diameter = std::max(diameter, 1);
  // A radius of half the side leaves no straight part, which makes the rounded rectangle a circle.
  auto t = Texture::FromPixels(diameter, diameter, RoundedPixels(diameter, diameter, diameter * 0.5f));
  t->wrap = WrapMode::Clamp;
  return FromTexture(t, "builtin/circle");
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path, std::string* error) {
  auto t = Texture::LoadPng(path, error);
  if (!t) return nullptr;
  t->wrap = WrapMode::Clamp;
  return FromTexture(t, path);
}

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& NamedCache() {
  // The cache holds its own reference, so a named sprite stays loaded after its last user lets go.
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}
}  // namespace

void Sprite::RegisterNamed(const std::string& name, std::shared_ptr<Sprite> sprite) {
  // A null sprite is ignored and leaves an earlier entry in place. Users already holding a
  // replaced sprite keep the old one.
  if (sprite) NamedCache()[name] = std::move(sprite);
}

std::shared_ptr<Sprite> Sprite::Named(const std::string& name, std::string* error) {
  auto& cache = NamedCache();
  // Checked first, so a registered sprite wins over a built-in or a file of that name. Register
  // before the first lookup, or the name is treated as a content path.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Sprite> s;
  if (name == "builtin/white") s = White();
  else if (name == "builtin/rounded") s = RoundedRect();
  else if (name == "builtin/circle") s = Circle();
  else if (name.rfind("builtin/", 0) == 0) {
    // Reached only by names with the built-in prefix that matched none above, so a misspelt one is
    // reported here and not searched for on disk.
    if (error) *error = "no built-in sprite \"" + name + "\"";
    return nullptr;
  } else {
    // Content paths only: no absolute paths or climbing out of the content folder.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
      if (error) *error = "sprite path \"" + name + "\" must be relative to the content folder";
      return nullptr;
    }
    std::string full = Paths::FindContent(name);
    if (full.empty()) {
      if (error) *error = "sprite \"" + name + "\" is not in the content folder";
      return nullptr;
    }
    s = LoadPng(full, error);
    if (!s) return nullptr;
    // LoadPng named it by its full path; the content name replaces that so a saved scene holds the
    // string it was loaded from.
    s->name = name;
  }
  // Only successes get here, so a name that failed is looked up afresh next time.
  cache[name] = s;
  return s;
}

void FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& out, LoadContext&) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expected a sprite name, got " + JsonTypeName(j));
  std::string why;
  SpriteRef s = Sprite::Named(j.get<std::string>(), &why);
  // Thrown before the assignment, so a failed read leaves the field's old sprite in place.
  if (!s) throw FieldError(why);
  out = s;
}

// An empty field is written as null, which Read turns back into an empty one.
Json FieldCodec<SpriteRef>::Write(const SpriteRef& v) { return v ? Json(v->name) : Json(nullptr); }

}  // namespace hw
