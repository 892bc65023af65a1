/*
 * Paints small flag pictures in code and registers them as sprites named "flag/" plus a language
 * code, so no image files are needed. Each flag is a function from a point to a colour; Register
 * samples it once per pixel, packs the results as opaque RGBA bytes and makes a texture and sprite
 * from them. RegisterLanguageFlags does this once, even when called from several threads.
 */
#include "game/language/language_flags.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace hw {
namespace {

constexpr int kW = 60, kH = 40;

// A flag is a colour for each point (u, v in 0..1, v down).
using Paint = std::function<Color(float u, float v)>;

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Splits 0..1 into equal bands: with three colours, t = 0.5 gives 1.5, hence index 1. The min
// keeps t = 1 in the last band; the list must not be empty.
Color Bands(float t, std::initializer_list<Color> colours) {
  int n = static_cast<int>(colours.size());
  int i = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
  return colours.begin()[i];
}

// Scaling u by 60/40 measures both axes in flag heights, so circles come out round; r = 0.25 is 10
// pixels.
bool InCircle(float u, float v, float cu, float cv, float r) {
  float du = (u - cu) * kW / kH, dv = v - cv;
  return du * du + dv * dv < r * r;
}

void Register(const char* code, const Paint& paint) {
  std::vector<std::uint8_t> px(static_cast<size_t>(kW * kH * 4));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Samples at the pixel's centre, so u and v never reach 0 or 1.
      Color c = paint((static_cast<float>(x) + 0.5f) / kW, (static_cast<float>(y) + 0.5f) / kH);
      std::uint8_t* p = &px[static_cast<size_t>((y * kW + x) * 4)];
      p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
      p[3] = 255;
    }
  std::string name = std::string("flag/") + code;
  if (auto tex = Texture::FromPixels(kW, kH, std::move(px))) Sprite::RegisterNamed(name, Sprite::FromTexture(tex, name));
}

}  // namespace

void RegisterLanguageFlags() {
  static std::once_flag once;
  std::call_once(once, [] {
    const Color white = Rgb(255, 255, 255), red = Rgb(206, 17, 38);
    // English: a red cross on white.
    Register("en", [=](float u, float v) { return std::fabs(u - 0.5f) < 0.09f || std::fabs(v - 0.5f) < 0.13f ? red : white; });
    // Turkish: a white crescent and star on red.
    Register("tr", [=](float u, float v) {
      // The cut-out disc is smaller and sits further right, passing the outer disc's right edge,
      // which leaves the crescent open on that side.
      bool crescent = InCircle(u, v, 0.38f, 0.5f, 0.25f) && !InCircle(u, v, 0.43f, 0.5f, 0.2f);
      return crescent || InCircle(u, v, 0.62f, 0.5f, 0.07f) ? white : Rgb(227, 10, 23);
    });
    Register("ru", [=](float, float v) { return Bands(v, {white, Rgb(0, 57, 166), Rgb(213, 43, 30)}); });
    // Arabic: green with a white band.
    Register("ar", [=](float, float v) { return std::fabs(v - 0.5f) < 0.12f ? white : Rgb(0, 122, 61); });
    Register("es", [=](float, float v) {
      return v < 0.25f || v >= 0.75f ? Rgb(170, 21, 27) : Rgb(241, 191, 0);
    });
    Register("de", [=](float, float v) { return Bands(v, {Rgb(0, 0, 0), Rgb(221, 0, 0), Rgb(255, 206, 0)}); });
    Register("pt", [=](float u, float v) {
      // Tested first, so the disc lies over the seam between the two fields at u = 0.4.
      if (InCircle(u, v, 0.4f, 0.5f, 0.16f)) return Rgb(255, 230, 0);
      return u < 0.4f ? Rgb(0, 102, 0) : Rgb(255, 0, 0);
    });
  });
}

}  // namespace hw
