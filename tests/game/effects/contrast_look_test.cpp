// The high-contrast look of level 1 as drawn, seen through simulations of the three
// common colour-vision deficiencies (protanopia, deuteranopia, tritanopia): the
// rings stand out from what lies behind them and from the obstacles.
//
// The picture of a moment is drawn three times: as it is, without the rings and
// without the obstacles; the pixels that change tell where each lies. "Stands out"
// is the non-text contrast players are promised elsewhere: a luminance contrast of
// at least 3:1, and a colour difference (CIELAB) of at least 20, after the
// simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/image/image.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/effects/crack_parts_rings.h"
#include "tests/support/drawn_run.h"
#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

struct Rgb {
  float r, g, b;  // linear
};

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
enum class Vision { Protanopia, Deuteranopia, Tritanopia };
Rgb Simulate(Rgb c, Vision v) {
  static const float m[3][9] = {
      {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f},
      {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f},
      {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f}};
  const float* k = m[static_cast<int>(v)];
  auto clamp = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
  return {clamp(k[0] * c.r + k[1] * c.g + k[2] * c.b), clamp(k[3] * c.r + k[4] * c.g + k[5] * c.b),
          clamp(k[6] * c.r + k[7] * c.g + k[8] * c.b)};
}

float Luminance(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float ContrastRatio(float ya, float yb) { return (std::max(ya, yb) + 0.05f) / (std::min(ya, yb) + 0.05f); }

struct Lab {
  float l, a, b;
};
Lab ToLab(Rgb c) {
  const float x = (0.4124f * c.r + 0.3576f * c.g + 0.1805f * c.b) / 0.95047f;
  const float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  const float z = (0.0193f * c.r + 0.1192f * c.g + 0.9505f * c.b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}
float DeltaE(Lab p, Lab q) {
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

Rgb At(const Image& img, int x, int y) {
  const Color c = img.GetPixel(x, y);
  return {Linear(c.r), Linear(c.g), Linear(c.b)};
}

// Where two pictures of the same moment differ: what was switched off between them.
std::vector<bool> Changed(const Image& with, const Image& without) {
  std::vector<bool> mask(static_cast<std::size_t>(with.width * with.height));
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const Color a = with.GetPixel(x, y), b = without.GetPixel(x, y);
      mask[static_cast<std::size_t>(y * with.width + x)] =
          std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.15f;
    }
  return mask;
}

struct Measure {
  float edgeContrast = 0;    // median luminance contrast of the rings' rim against what lies behind it
  float edgeDeltaE = 0;      // median colour difference of the rim against it
  float ringVsObstacle = 0;  // luminance contrast between the rings' and the obstacles' mean fill
  float ringVsObstacleDeltaE = 0;
  int ringPixels = 0, obstaclePixels = 0;
};

// Pixels of a mask within `reach` pixels of one outside it: the shape's rim, where
// an outline is drawn; the rest is its fill.
std::vector<bool> Rim(const std::vector<bool>& mask, int w, int h, int reach) {
  std::vector<bool> rim(mask.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!mask[static_cast<std::size_t>(y * w + x)]) continue;
      bool edge = false;
      for (int dy = -reach; dy <= reach && !edge; ++dy)
        for (int dx = -reach; dx <= reach && !edge; ++dx) {
          const int px = x + dx, py = y + dy;
          edge = px < 0 || py < 0 || px >= w || py >= h || !mask[static_cast<std::size_t>(py * w + px)];
        }
      rim[static_cast<std::size_t>(y * w + x)] = edge;
    }
  return rim;
}

float Median(std::vector<float>& v) {
  if (v.empty()) return 0.0f;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// `behind`: the same moment without the rings.
Measure Look(const Image& img, const Image& behind, const std::vector<bool>& ring, const std::vector<bool>& obstacle,
             Vision v) {
  Measure m;
  const int w = img.width, h = img.height;
  const std::vector<bool> ringRim = Rim(ring, w, h, 2), obstacleRim = Rim(obstacle, w, h, 3);
  std::vector<float> contrast, delta;
  Rgb ringSum{0, 0, 0}, obstacleSum{0, 0, 0};
  int ringFill = 0, obstacleFill = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * w + x);
      if (!ring[i] && !obstacle[i]) continue;
      const Rgb c = Simulate(At(img, x, y), v);
      if (ring[i]) {
        ++m.ringPixels;
        if (ringRim[i]) {
          const Rgb o = Simulate(At(behind, x, y), v);
          contrast.push_back(ContrastRatio(Luminance(c), Luminance(o)));
          delta.push_back(DeltaE(ToLab(c), ToLab(o)));
        } else {
          ringSum = {ringSum.r + c.r, ringSum.g + c.g, ringSum.b + c.b};
          ++ringFill;
        }
      } else {
        ++m.obstaclePixels;
        if (!obstacleRim[i]) {
          obstacleSum = {obstacleSum.r + c.r, obstacleSum.g + c.g, obstacleSum.b + c.b};
          ++obstacleFill;
        }
      }
    }
  m.edgeContrast = Median(contrast);
  m.edgeDeltaE = Median(delta);
  if (ringFill && obstacleFill) {
    const float rn = 1.0f / static_cast<float>(ringFill), on = 1.0f / static_cast<float>(obstacleFill);
    const Rgb r{ringSum.r * rn, ringSum.g * rn, ringSum.b * rn},
        o{obstacleSum.r * on, obstacleSum.g * on, obstacleSum.b * on};
    m.ringVsObstacle = ContrastRatio(Luminance(r), Luminance(o));
    m.ringVsObstacleDeltaE = DeltaE(ToLab(r), ToLab(o));
  }
  return m;
}

class ContrastLook : public HeadlessGameTest {
 protected:
  ContrastLook() : HeadlessGameTest("contrast_look") {}

  // Level 1 before the first tap with the setting on or off; the measures under each vision.
  std::vector<Measure> Shoot(bool highContrast) {
    app::Options o = HeadlessOptions("_Level_1-10", "", -1);
    o.prefs.push_back({"LevelProgress_0", false, 0, 100.0f});  // no first-flight lesson over the rings
    o.prefs.push_back({"AssistHighContrast", true, highContrast ? 1 : 0});
    DrawnRun run(o, kWidth, kHeight);
    if (!run.ok()) {
      skipped_ = run.why();
      return {};
    }
    run.RunTo(12, 10);
    WritePng((dir_ / (highContrast ? "high_contrast.png" : "as_shipped.png")).string(), run.Picture(), nullptr);
    // The rings (with their outlines) and the obstacles, each switched off in turn;
    // their shadows stay out of all three pictures (a shadow is not the ring).
    std::vector<GameObject*> rings, obstacles;
    for (CrackPartsRings* c : run.world().FindObjectsOfType<CrackPartsRings>())
      if (c->gameObject()->name().rfind("Ring", 0) == 0) rings.push_back(c->gameObject());
    const int obstacleLayer = Layers::NameToLayer("Obstacle");
    for (MeshRenderer* r : run.world().FindObjectsOfType<MeshRenderer>())
      if (r->gameObject()->layer() == obstacleLayer) obstacles.push_back(r->gameObject());
    EXPECT_FALSE(rings.empty());
    EXPECT_FALSE(obstacles.empty());
    auto showAll = [&](const std::vector<GameObject*>& gs, bool on) {
      for (GameObject* g : gs) {
        std::vector<MeshRenderer*> rs;
        g->GetComponentsInChildren(rs, true);
        for (MeshRenderer* r : rs) r->set_enabled(on ? (r->gameObject()->name() != "Outline" || highContrast) : false);
      }
    };
    for (MeshRenderer* r : run.world().FindObjectsOfType<MeshRenderer>()) r->castShadows = false;
    const Image picture = run.Redraw();
    showAll(rings, false);
    const Image noRings = run.Redraw();
    showAll(rings, true);
    showAll(obstacles, false);
    const Image noObstacles = run.Redraw();
    showAll(obstacles, true);
    const std::vector<bool> ring = Changed(picture, noRings), obstacle = Changed(picture, noObstacles);
    Image masks = picture;
    for (int y = 0; y < masks.height; ++y)
      for (int x = 0; x < masks.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * masks.width + x);
        masks.SetPixel(x, y, ring[i] ? Color{1, 0, 1, 1} : obstacle[i] ? Color{0, 1, 1, 1} : masks.GetPixel(x, y));
      }
    WritePng((dir_ / (highContrast ? "high_contrast_masks.png" : "as_shipped_masks.png")).string(), masks, nullptr);
    std::vector<Measure> out;
    for (Vision v : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
      out.push_back(Look(picture, noRings, ring, obstacle, v));
    return out;
  }
  std::string skipped_;
};

const char* kVisions[] = {"protanopia", "deuteranopia", "tritanopia"};

TEST_F(ContrastLook, RingsStayDistinctFromTheBackgroundAndTheObstaclesUnderEachDeficiency) {
  const std::vector<Measure> on = Shoot(true);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_EQ(on.size(), 3u);
  for (std::size_t i = 0; i < on.size(); ++i) {
    SCOPED_TRACE(kVisions[i]);
    const Measure& m = on[i];
    std::printf("high contrast, %s: edge %.2f:1 dE %.1f, rings vs obstacles %.2f:1 dE %.1f\n", kVisions[i],
                m.edgeContrast, m.edgeDeltaE, m.ringVsObstacle, m.ringVsObstacleDeltaE);
    ASSERT_GT(m.ringPixels, 500) << "the rings are not in the picture";
    ASSERT_GT(m.obstaclePixels, 500) << "the obstacles are not in the picture";
    EXPECT_GE(m.edgeContrast, 3.0f) << "the rings' edge against what lies behind them";
    EXPECT_GE(m.edgeDeltaE, 20.0f);
    EXPECT_GE(m.ringVsObstacle, 3.0f) << "rings against obstacles";
    EXPECT_GE(m.ringVsObstacleDeltaE, 20.0f);
  }
}

// The same measures of the look as shipped, for the record and to show what the
// setting adds: without it at least one of them falls short.
TEST_F(ContrastLook, WithoutTheSettingTheRingsAreHarderToTellApart) {
  const std::vector<Measure> off = Shoot(false);
  if (!skipped_.empty()) GTEST_SKIP() << skipped_;
  ASSERT_EQ(off.size(), 3u);
  bool shortOfIt = false;
  for (std::size_t i = 0; i < off.size(); ++i) {
    const Measure& m = off[i];
    std::printf("as shipped, %s: edge %.2f:1 dE %.1f, rings vs obstacles %.2f:1 dE %.1f\n", kVisions[i], m.edgeContrast,
                m.edgeDeltaE, m.ringVsObstacle, m.ringVsObstacleDeltaE);
    shortOfIt |=
        m.edgeContrast < 3.0f || m.edgeDeltaE < 20.0f || m.ringVsObstacle < 3.0f || m.ringVsObstacleDeltaE < 20.0f;
  }
  EXPECT_TRUE(shortOfIt) << "the shipped look already passes: the check would not see a fault";
}

}  // namespace
}  // namespace hw::test
