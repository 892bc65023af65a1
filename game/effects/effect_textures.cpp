/*
 * Resolves a texture name to a shared texture. The built-in pattern is painted in memory once,
 * while other names are looked up under the content folder and loaded on each request.
 */
#include "game/effects/effect_textures.h"

#include <cstdint>
#include <vector>

#include "engine/core/paths.h"
#include "engine/render/texture.h"
#include "engine/scene/field_codec.h"

namespace hw {
namespace {

std::shared_ptr<Texture> Stripes() {
  constexpr int kSize = 64;
  std::vector<std::uint8_t> px(static_cast<size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Bands are 8 pixels wide along x + y: a sum of 7 gives 0, white, and 8 gives 1, grey. The
      // pattern repeats every 16, which divides 64, so the tile's edges join.
      bool band = ((x + y) / 8) % 2 == 0;
      std::uint8_t v = band ? 255 : 190;
      size_t i = static_cast<size_t>((y * kSize + x) * 4);
      px[i] = px[i + 1] = px[i + 2] = v;
      px[i + 3] = 255;
    }
  auto t = Texture::FromPixels(kSize, kSize, std::move(px));
  if (t) t->name = "stripes";
  return t;
}

}  // namespace

std::shared_ptr<Texture> EffectTexture(const std::string& name) {
  if (name.empty()) return nullptr;
  if (name == "stripes") {
    static std::shared_ptr<Texture> stripes = Stripes();
    return stripes;
  }
  std::string full = Paths::FindContent(name);
  if (full.empty()) throw FieldError("no texture \"" + name + "\" (\"stripes\" or a PNG under the content folder)");
  std::string why;
  auto tex = Texture::LoadPng(full, &why);
  if (!tex) throw FieldError(why);
  tex->name = name;
  return tex;
}

}  // namespace hw
