#include "game/menu/menu_icons.h"

#include <algorithm>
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

// A shape as a signed distance in pixels (< 0 inside) at a pixel centre.
using Distance = std::function<float(float x, float y)>;

float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Cover(float d) { return Clamp01(0.5f - d); }

struct Layer {
  Distance shape;
  Color colour;
};

// Paints the layers in order (later ones over earlier ones), smoothing every edge.
void Paint(const char* name, int size, const std::vector<Layer>& layers) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      Color out{0, 0, 0, 0};
      for (const Layer& l : layers) {
        if (l.colour.a < 0) {  // a cut: what lies under the shape becomes transparent
          out.a *= 1 - Cover(l.shape(fx, fy));
          continue;
        }
        float a = Cover(l.shape(fx, fy)) * l.colour.a;
        if (a <= 0) continue;
        float keep = 1 - a, alpha = a + out.a * keep;
        auto mix = [&](float c, float o) { return alpha > 0 ? (c * a + o * out.a * keep) / alpha : 0.0f; };
        out = {mix(l.colour.r, out.r), mix(l.colour.g, out.g), mix(l.colour.b, out.b), alpha};
      }
      std::uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
      p[0] = static_cast<std::uint8_t>(std::lround(Clamp01(out.r) * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(Clamp01(out.g) * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(Clamp01(out.b) * 255));
      p[3] = static_cast<std::uint8_t>(std::lround(Clamp01(out.a) * 255));
    }
  if (auto tex = Texture::FromPixels(size, size, std::move(px))) {
    tex->wrap = WrapMode::Clamp;
    Sprite::RegisterNamed(name, Sprite::FromTexture(tex, name));
  }
}

}  // namespace

void RegisterMenuIcons() {
  static std::once_flag once;
  std::call_once(once, [] {
    const float c = 32;
    const Color rim{0.78f, 0.5f, 0.08f, 1}, gold{1.0f, 0.8f, 0.16f, 1}, shine{1.0f, 0.93f, 0.55f, 1};
    Paint("menu/coin", 64,
          {
              {[=](float x, float y) { return Disc(x, y, c, c, 30); }, rim},
              {[=](float x, float y) { return Disc(x, y, c, c - 1.5f, 26); }, gold},
              // An inner ring and a short stroke read as a coin's face at small sizes too.
              {[=](float x, float y) { return std::fabs(Disc(x, y, c, c - 1.5f, 18)) - 2.0f; }, rim},
              {[=](float x, float y) { return Box(x, y, c, c - 1.5f, 3.5f, 10, 2); }, shine},
          });
    const Color white{1, 1, 1, 1}, cut{0, 0, 0, -1};
    // Drawn white, so the image's tint colours it; the keyhole is cut out (transparent).
    Paint("menu/padlock", 64,
          {
              {[=](float x, float y) {
                 float ring = std::fabs(Disc(x, y, c, 24, 14)) - 4.5f;               // the shackle's arch...
                 return y > 24 ? std::max(ring, Box(x, y, c, 30, 19, 6, 0)) : ring;  // ...and its legs
               },
               white},
              {[=](float x, float y) { return Box(x, y, c, 44, 22, 16, 5); }, white},
              {[=](float x, float y) { return std::min(Disc(x, y, c, 40, 5), Box(x, y, c, 48, 2.5f, 7, 1)); }, cut},
          });
    // A screen with a play mark: the advertisement.
    Paint("menu/ad", 64,
          {
              {[=](float x, float y) { return Box(x, y, c, c, 29, 22, 7); }, white},
              {[=](float x, float y) {
                 // A triangle pointing right, centred a little right of the middle.
                 float px = x - (c + 3), py = y - c;
                 float edge1 = -px - 9, edge2 = (px * 0.5f + std::fabs(py) * 0.866f) - 6.5f;
                 return std::max(edge1, edge2) * 0.9f;
               },
               cut},
          });
    // The logo's trail: a band that thickens from a point at the right to its round head at the
    // left, bending up a little at its tail (drawn stretched under the game's name).
    Paint("menu/swoosh", 64,
          {{[=](float x, float y) {
              float t = x / 64.0f;                            // 0 at the head, 1 at the tail
              float mid = 40 - 14 * t * t;                    // the band's centre line
              float half = 2.0f + 16.0f * (1 - t) * (1 - t);  // its half thickness
              return std::fabs(y - mid) - half;
            },
            white}});
    Paint("menu/ring", 64, {{[=](float x, float y) { return std::fabs(Disc(x, y, c, c, 27)) - 4.0f; }, white}});
  });
}

}  // namespace hw
