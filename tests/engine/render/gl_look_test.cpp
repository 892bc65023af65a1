// The screen effects (anti-aliasing, sun shadows, HDR glow, the sky) drawn to the
// hidden window and checked loosely, so that driver differences pass and a
// feature that does nothing does not. Each test writes its pictures next to the
// test binary for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/craft_mesh.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_context.h"
#include "tests/support/picture_measure.h"

namespace hw {
namespace {

constexpr int kW = 320, kH = 240;  // the test window's size

using test::Luma;
using test::MeanLuma;

void Save(const Image& img, const std::string& name) {
  std::string error;
  EXPECT_TRUE(WritePng(std::string(HW_TEST_BINARY_DIR) + "/look_" + name + ".png", img, &error)) << error;
}

// A stretch of level: ground, the craft above it, a glowing ring, a block.
struct LookScene {
  MeshCache cache;
  std::shared_ptr<const Mesh> craft = cache.Get(PrimitiveDesc::Craft());
  std::shared_ptr<const Mesh> ring = cache.Get(PrimitiveDesc::Torus(1.25f, 0.14f, 48, 12));
  std::shared_ptr<const Mesh> box = cache.Get(PrimitiveDesc::Box({1, 2, 2}));
  std::shared_ptr<const Mesh> ground = cache.Get(PrimitiveDesc::Plane(400, 400, 1));
  std::shared_ptr<Material> craftMat = Material::Create("Standard");
  std::shared_ptr<Material> ringMat = Material::Create("Standard");
  std::shared_ptr<Material> boxMat = Material::Create("Standard");
  std::shared_ptr<Material> groundMat = Material::Create("Standard");
  RenderEnvironment env;
  CameraView cam;
  Vec3 craftAt{0, 2.0f, 0};
  Vec3 ringAt{5, 2.5f, 0};

  LookScene() {
    craftMat->SetColor("_Color", {0.95f, 0.45f, 0.15f, 1});
    craftMat->SetFloat("_Glossiness", 0.6f);
    ringMat->SetColor("_Color", {1.0f, 0.78f, 0.2f, 1});
    ringMat->EnableKeyword("_EMISSION");
    ringMat->SetColor("_EmissionColor", {0.6f, 0.45f, 0.05f, 1});
    boxMat->SetColor("_Color", {0.75f, 0.18f, 0.2f, 1});
    groundMat->SetColor("_Color", {0.45f, 0.62f, 0.38f, 1});
    groundMat->SetFloat("_Glossiness", 0.0f);
    env.sun.direction = Quat::Euler(55, -30, 0) * Vec3::Forward();
    env.sun.shadows = true;
    env.ambient = {0.5f, 0.55f, 0.65f, 1};
    env.fog.mode = FogMode::Linear;
    env.fog.color = {0.78f, 0.87f, 0.97f, 1};
    env.fog.start = 25;
    env.fog.end = 110;
    env.skybox = Material::Create("Skybox/Gradient");
    env.skybox->SetColor("_SkyColor", {0.25f, 0.5f, 0.9f, 1});
    env.skybox->SetColor("_HorizonColor", {0.8f, 0.9f, 1.0f, 1});
    cam.position = {-1.5f, 3.2f, -6.5f};
    cam.rotation = Quat::Euler(14, 18, 0);
    cam.clearFlags = ClearFlags::Skybox;
  }

  Image Shoot(Renderer& r, const RenderQuality& q) {
    r.SetScreenSize(kW, kH);
    r.SetQuality(q);
    r.SetEnvironment(env);
    r.BeginFrame();
    r.Submit({ground.get(), groundMat.get(), Mat4::TRS({0, -1, 0}, Quat::Identity(), Vec3::One()), 0});
    r.Submit({craft.get(), craftMat.get(), Mat4::TRS(craftAt, Quat::Euler(0, 0, 8), Vec3::One()), 0});
    r.Submit({ring.get(), ringMat.get(), Mat4::TRS(ringAt, Quat::Identity(), Vec3::One()), 0});
    r.Submit({box.get(), boxMat.get(), Mat4::TRS({9, 0, 1.5f}, Quat::Identity(), Vec3::One()), 0});
    const CameraView* cams[] = {&cam};
    r.RenderCameras(cams);
    return r.ReadPixels();
  }

  // Where the sun puts the craft's shadow on the ground, on screen.
  Vec3 ShadowOnScreen() const {
    Vec3 d = env.sun.direction.Normalized();
    float t = (-1.0f - craftAt.y) / d.y;
    Vec3 hit = craftAt + d * t;
    CameraView v = cam;
    v.SetScreenSize(kW, kH);
    return v.WorldToScreenPoint(hit);
  }
};

RenderQuality Only(void (*set)(RenderQuality&)) {
  RenderQuality q = RenderQuality::Off();
  set(q);
  return q;
}

TEST(GlLook, LevelZeroPictureAndEverythingOffAreWritten) {
  HW_REQUIRE_GL(r);
  LookScene s;
  Image on = s.Shoot(*r, QualitySettings::Level(0));
  Image off = s.Shoot(*r, RenderQuality::Off());
  Save(on, "level0");
  Save(off, "off");
  ASSERT_EQ(on.width, kW);
  // The craft is orange in both.
  CameraView v = s.cam;
  v.SetScreenSize(kW, kH);
  Vec3 body = v.WorldToScreenPoint(s.craftAt);
  for (const Image* img : {&on, &off}) {
    Color c = img->GetPixel(static_cast<int>(body.x), kH - 1 - static_cast<int>(body.y));
    EXPECT_GT(c.r, c.b + 0.25f) << c.r << "," << c.g << "," << c.b;
  }
}

// At a lower render scale the scene is drawn smaller and scaled up to the whole
// screen: the same picture, softer. The UI would be drawn after, at full size.
TEST(GlLook, ALowerRenderScaleFillsTheScreenWithTheSamePicture) {
  HW_REQUIRE_GL(r);
  LookScene s;
  Image full = s.Shoot(*r, QualitySettings::Level(0));
  r->SetRenderScale(0.5f);
  Image half = s.Shoot(*r, QualitySettings::Level(0));
  r->SetRenderScale(1.0f);
  Save(half, "render_scale_half");
  ASSERT_EQ(half.width, kW);
  ASSERT_EQ(half.height, kH);
  CameraView v = s.cam;
  v.SetScreenSize(kW, kH);
  const Vec3 craft = v.WorldToScreenPoint(s.craftAt), ring = v.WorldToScreenPoint(s.ringAt);
  // The corners and the middle of the screen, the craft and the ring: where they were.
  for (Vec3 p : {Vec3{4, 4, 0}, Vec3{kW - 5.0f, kH - 5.0f, 0}, Vec3{kW / 2.0f, kH / 2.0f, 0}, craft, ring})
    EXPECT_NEAR(MeanLuma(half, p, 2), MeanLuma(full, p, 2), 0.06f) << p.x << "," << p.y;
  Color c = half.GetPixel(static_cast<int>(craft.x), kH - 1 - static_cast<int>(craft.y));
  EXPECT_GT(c.r, c.b + 0.25f) << "the craft is orange";
  // And softer: less energy in the steps between neighbouring pixels.
  auto edges = [](const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 1; x < img.width; ++x) {
        const double d = Luma(img.GetPixel(x, y)) - Luma(img.GetPixel(x - 1, y));
        sum += d * d;
      }
    return sum;
  };
  EXPECT_LT(edges(half), edges(full) * 0.9);
}

TEST(GlLook, ShadowDarkensTheGroundUnderTheCraftAndNowhereFarFromIt) {
  HW_REQUIRE_GL(r);
  LookScene s;
  RenderQuality q = Only([](RenderQuality& q) { q.shadows = true; });
  Image with = s.Shoot(*r, q);
  Image without = s.Shoot(*r, RenderQuality::Off());
  Save(with, "shadow_on");
  Save(without, "shadow_off");
  Vec3 under = s.ShadowOnScreen();
  ASSERT_GT(under.z, 0.0f);
  float lit = MeanLuma(without, under, 2), shaded = MeanLuma(with, under, 2);
  EXPECT_LT(shaded, lit * 0.85f) << "lit " << lit << " shaded " << shaded;
  // Open ground off to the side is untouched.
  Vec3 open = under + Vec3{-60, 0, 0};
  EXPECT_NEAR(MeanLuma(with, open, 2), MeanLuma(without, open, 2), 0.03f);
  // A light without shadows draws none, whatever the quality says.
  s.env.sun.shadows = false;
  Image lightSaysNo = s.Shoot(*r, q);
  EXPECT_NEAR(MeanLuma(lightSaysNo, under, 2), lit, 0.03f);
}

// A tilted white card on black: with anti-aliasing its edges have steps of grey.
struct EdgeScene {
  std::shared_ptr<const Mesh> quad = std::make_shared<Mesh>(MakeQuad(3, 3));
  std::shared_ptr<Material> white = Material::Create("Unlit/Color");
  CameraView cam;
  EdgeScene() {
    cam.position = {0, 0, -5};
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = Color::Black();
  }
  Image Shoot(Renderer& r, const RenderQuality& q) {
    r.SetScreenSize(kW, kH);
    r.SetQuality(q);
    r.SetEnvironment(RenderEnvironment{});
    r.BeginFrame();
    r.Submit({quad.get(), white.get(), Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 17), Vec3::One()), 0});
    const CameraView* cams[] = {&cam};
    r.RenderCameras(cams);
    return r.ReadPixels();
  }
};

// Pixels neither background nor card: the steps an edge is drawn with.
int GreySteps(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      float l = Luma(img.GetPixel(x, y));
      if (l > 0.12f && l < 0.88f) ++n;
    }
  return n;
}

// The sum of squared steps between neighbours: a hard edge scores high.
double EdgeContrast(const Image& img) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 1; x < img.width; ++x) {
      double d = Luma(img.GetPixel(x, y)) - Luma(img.GetPixel(x - 1, y));
      sum += d * d;
    }
  return sum;
}

TEST(GlLook, AntiAliasingSoftensEdges) {
  HW_REQUIRE_GL(r);
  EdgeScene s;
  Image hard = s.Shoot(*r, RenderQuality::Off());
  EXPECT_LT(GreySteps(hard), 20);
  struct Case {
    const char* name;
    AntiAliasing aa;
  } cases[] = {{"fxaa", AntiAliasing::Fxaa}, {"msaa", AntiAliasing::Msaa}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderQuality q = RenderQuality::Off();
    q.antiAliasing = c.aa;
    Image soft = s.Shoot(*r, q);
    Save(soft, std::string("edges_") + c.name);
    EXPECT_GT(GreySteps(soft), 150);
    EXPECT_LT(EdgeContrast(soft), EdgeContrast(hard) * 0.85);
    // The inside of the card stays white, the outside black.
    EXPECT_GT(Luma(soft.GetPixel(kW / 2, kH / 2)), 0.97f);
    EXPECT_LT(Luma(soft.GetPixel(2, 2)), 0.03f);
  }
  Save(hard, "edges_none");
}

TEST(GlLook, EmissiveRingGetsAHaloAndAPlainOneDoesNot) {
  HW_REQUIRE_GL(r);
  MeshCache cache;
  auto ring = cache.Get(PrimitiveDesc::Torus(1.0f, 0.12f, 48, 12));
  auto glowing = Material::Create("Standard");
  glowing->SetColor("_Color", {0.5f, 0.4f, 0.1f, 1});
  glowing->EnableKeyword("_EMISSION");
  glowing->SetColor("_EmissionColor", {0.8f, 0.6f, 0.1f, 1});
  auto plain = Material::Create("Standard");
  plain->SetColor("_Color", {0.9f, 0.7f, 0.2f, 1});
  RenderEnvironment env;
  env.sun.direction = {0, 0, 1};
  env.ambient = {0.2f, 0.2f, 0.2f, 1};
  CameraView cam;
  cam.position = {6, 0, 0};  // looking along -X through both holes' planes
  cam.rotation = Quat::Euler(0, -90, 0);
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = {0.05f, 0.05f, 0.08f, 1};
  auto shoot = [&](const RenderQuality& q) {
    r->SetScreenSize(kW, kH);
    r->SetQuality(q);
    r->SetEnvironment(env);
    r->BeginFrame();
    r->Submit({ring.get(), glowing.get(), Mat4::TRS({0, 0, -1.6f}, Quat::Identity(), Vec3::One()), 0});
    r->Submit({ring.get(), plain.get(), Mat4::TRS({0, 0, 1.6f}, Quat::Identity(), Vec3::One()), 0});
    const CameraView* cams[] = {&cam};
    r->RenderCameras(cams);
    return r->ReadPixels();
  };
  RenderQuality bloom = RenderQuality::Off();
  bloom.hdr = true;
  bloom.bloom = true;
  Image with = shoot(bloom);
  Image without = shoot(RenderQuality::Off());
  Save(with, "bloom_on");
  Save(without, "bloom_off");
  cam.SetScreenSize(kW, kH);
  // Just inside each ring's hole, clear of the tube.
  Vec3 glowHole = cam.WorldToScreenPoint({0, 0.7f, -1.6f});
  Vec3 plainHole = cam.WorldToScreenPoint({0, 0.7f, 1.6f});
  float gw = MeanLuma(with, glowHole, 1), g0 = MeanLuma(without, glowHole, 1);
  float pw = MeanLuma(with, plainHole, 1), p0 = MeanLuma(without, plainHole, 1);
  EXPECT_GT(gw, g0 + 0.04f) << "around the glowing ring: " << g0 << " -> " << gw;
  EXPECT_LT(pw, p0 + 0.02f) << "around the plain ring: " << p0 << " -> " << pw;
  // Bloom switched off in the scene's settings: no halo.
  env.bloom.intensity = 0.0f;
  Image sceneSaysNo = shoot(bloom);
  EXPECT_NEAR(MeanLuma(sceneSaysNo, glowHole, 1), g0, 0.02f);
}

TEST(GlLook, ToneMapLeavesOrdinaryColoursAlone) {
  HW_REQUIRE_GL(r);
  EdgeScene s;
  struct Case {
    Color c;
  } cases[] = {{{0.5f, 0.5f, 0.5f, 1}}, {{0.2f, 0.6f, 0.3f, 1}}, {{0.75f, 0.1f, 0.05f, 1}}};
  RenderQuality hdr = RenderQuality::Off();
  hdr.hdr = true;
  for (const Case& c : cases) {
    s.white->SetColor("_Color", c.c);
    Color got = s.Shoot(*r, hdr).GetPixel(kW / 2, kH / 2);
    EXPECT_NEAR(got.r, c.c.r, 0.02f);
    EXPECT_NEAR(got.g, c.c.g, 0.02f);
    EXPECT_NEAR(got.b, c.c.b, 0.02f);
  }
  // Over-bright colours are squeezed below white as a whole, keeping their hue
  // (each channel clipped alone would turn this orange almost white).
  s.white->SetColor("_Color", {3.0f, 0.9f, 0.5f, 1});
  Color bright = s.Shoot(*r, hdr).GetPixel(kW / 2, kH / 2);
  EXPECT_GT(bright.r, 0.95f);
  EXPECT_NEAR(bright.g / bright.r, 0.3f, 0.02f);
  EXPECT_NEAR(bright.b / bright.r, 0.5f / 3.0f, 0.02f);
}

// A combo pylon: a white pole (the combo turns its colour white) lit by the sun,
// glowing in one hue of the rainbow as the combo drives it. The glow keeps that
// hue on the pole and in its halo instead of burning to a white bar.
TEST(GlLook, ComboGlowKeepsItsHueOnAWhitePole) {
  HW_REQUIRE_GL(r);
  auto pole = std::make_shared<Mesh>(MakeCylinder(0.55f, 4.0f));
  auto mat = Material::Create("Standard");
  mat->SetColor("_Color", {1, 1, 1, 1});
  mat->EnableKeyword("_EMISSION");
  RenderEnvironment env;
  env.sun.direction = Vec3{0.3f, -0.4f, 1.0f}.Normalized();
  CameraView cam;
  cam.position = {0, 0, -6};
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = {0.1f, 0.12f, 0.16f, 1};
  cam.SetScreenSize(kW, kH);
  const Vec3 middle = cam.WorldToScreenPoint({0, 0, 0});
  const Vec3 beside = cam.WorldToScreenPoint({0.55f + 0.2f, 0, -0.55f});
  auto at = [](const Image& img, Vec3 p) {
    return img.GetPixel(static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y));
  };
  // The rainbow's hue at full saturation and value 0.9, times the pylon's
  // intensity 2 taken to gamma (1.35) and the combo's glow factor 0.7.
  const float glow = 0.9f * 1.353f * 0.7f;
  const struct {
    const char* name;
    int channel;
  } hues[] = {{"red", 0}, {"green", 1}, {"blue", 2}};
  for (const auto& h : hues) {
    Color e{0, 0, 0, 1};
    (&e.r)[h.channel] = glow;
    mat->SetColor("_EmissionColor", e);
    r->SetScreenSize(kW, kH);
    r->SetQuality(QualitySettings::Level(0));
    r->SetEnvironment(env);
    r->BeginFrame();
    r->Submit({pole.get(), mat.get(), Mat4::TRS({0, 0, 0}, Quat::Identity(), Vec3::One()), 0});
    const CameraView* cams[] = {&cam};
    r->RenderCameras(cams);
    Image img = r->ReadPixels();
    Save(img, std::string("combo_glow_") + h.name);
    // On the pole the hue's channel leads clearly; in the halo what the glow adds
    // to the background leans the same way.
    Color c = at(img, middle);
    float own = (&c.r)[h.channel];
    float other = std::max((&c.r)[(h.channel + 1) % 3], (&c.r)[(h.channel + 2) % 3]);
    EXPECT_GT(own - other, 0.3f) << h.name << " on the pole: " << c.r << "," << c.g << "," << c.b;
    Color halo = at(img, beside);
    Color added{halo.r - cam.backgroundColor.r, halo.g - cam.backgroundColor.g, halo.b - cam.backgroundColor.b, 1};
    own = (&added.r)[h.channel];
    other = std::max((&added.r)[(h.channel + 1) % 3], (&added.r)[(h.channel + 2) % 3]);
    EXPECT_GT(own, 0.02f) << h.name << ": no halo";
    EXPECT_GT(own, other * 1.5f) << h.name << " in the halo adds " << added.r << "," << added.g << "," << added.b;
  }
}

TEST(GlLook, SkyShowsTheSunWhereTheLightComesFromAndCloudsWhenAsked) {
  HW_REQUIRE_GL(r);
  RenderEnvironment env;
  env.sun.direction = Vec3{0.0f, -0.42f, -0.9f}.Normalized();  // low in the sky, shining towards -Z
  env.skybox = Material::Create("Skybox/Gradient");
  CameraView cam;
  cam.position = {0, 0, 0};
  cam.rotation = Quat::LookRotation(-env.sun.direction);
  cam.clearFlags = ClearFlags::Skybox;
  auto shoot = [&](const RenderQuality& q) {
    r->SetScreenSize(kW, kH);
    r->SetQuality(q);
    r->SetEnvironment(env);
    r->BeginFrame();
    const CameraView* cams[] = {&cam};
    r->RenderCameras(cams);
    return r->ReadPixels();
  };
  Image clear = shoot(RenderQuality::Off());
  Save(clear, "sky_sun");
  // The middle of the screen looks at the sun: brighter than a spot beside it.
  float sun = Luma(clear.GetPixel(kW / 2, kH / 2));
  float beside = Luma(clear.GetPixel(kW / 2 + 60, kH / 2));
  EXPECT_GT(sun, beside + 0.1f);
  // Clouds overhead: look up and compare how much the sky varies.
  cam.rotation = Quat::Euler(-60, 30, 0);
  // Local variation: the gradient changes slowly, clouds do not.
  auto spread = [](const Image& img) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height; y += 2)
      for (int x = 8; x < img.width; x += 2) {
        sum += std::fabs(Luma(img.GetPixel(x, y)) - Luma(img.GetPixel(x - 8, y)));
        ++n;
      }
    return sum / n;
  };
  RenderQuality clouds = RenderQuality::Off();
  clouds.skyClouds = true;
  env.skybox->SetFloat("_CloudCover", 0.6f);
  Image cloudy = shoot(clouds);
  Image bare = shoot(RenderQuality::Off());
  Save(cloudy, "sky_clouds");
  EXPECT_GT(spread(cloudy), spread(bare) * 2 + 0.004) << spread(cloudy) << " vs " << spread(bare);
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(GlLook, CraftCloseUpShowsPaintGlassAndSmoothShading) {
  HW_REQUIRE_GL(r);
  auto craft = std::make_shared<Mesh>(BuildCraft());
  auto paint = Material::Create("Standard");
  paint->SetColor("_Color", {0.95f, 0.45f, 0.15f, 1});
  paint->SetFloat("_Glossiness", 0.6f);
  RenderEnvironment env;
  env.sun.direction = Quat::Euler(50, -30, 0) * Vec3::Forward();
  env.ambient = {0.5f, 0.55f, 0.65f, 1};
  env.skybox = Material::Create("Skybox/Gradient");
  CameraView cam;
  cam.position = {2.6f, 1.6f, -2.6f};
  cam.rotation = Quat::LookRotation(Vec3{0, 0.05f, 0} - cam.position);
  cam.fieldOfView = 40;
  r->SetScreenSize(kW, kH);
  r->SetQuality(QualitySettings::Level(0));
  r->SetEnvironment(env);
  r->BeginFrame();
  r->Submit({craft.get(), paint.get(), Mat4::Identity(), 0});
  const CameraView* cams[] = {&cam};
  r->RenderCameras(cams);
  Image img = r->ReadPixels();
  Save(img, "craft");
  int orange = 0, glass = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.GetPixel(x, y);
      if (c.r > 0.5f && c.r > c.b + 0.3f) ++orange;
      if (Luma(c) < 0.25f) ++glass;
    }
  EXPECT_GT(orange, kW * kH / 20);
  EXPECT_GT(glass, 60);
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(GlLook, RenderTargetsAreMultisampledWhenAskedAndKeepWhatANonClearingCameraLeaves) {
  HW_REQUIRE_GL(r);
  if (r->Capabilities().maxSamples < 4) GTEST_SKIP() << "no multisampled buffers here";
  auto quad = std::make_shared<Mesh>(MakeQuad(3, 3));
  auto white = Material::Create("Unlit/Color");
  auto target = std::make_shared<RenderTexture>(160, 120);
  CameraView cam;
  cam.position = {0, 0, -5};
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  cam.targetTexture = target;
  auto shoot = [&](const RenderQuality& q, const CameraView& c) {
    r->SetQuality(q);
    r->SetEnvironment(RenderEnvironment{});
    r->BeginFrame();
    r->Submit({quad.get(), white.get(), Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 17), Vec3::One()), 0});
    r->RenderCamera(c);
    return r->ReadPixels(target.get());
  };
  RenderQuality msaa = RenderQuality::Off();
  msaa.antiAliasing = AntiAliasing::Msaa;
  Image hard = shoot(RenderQuality::Off(), cam);
  Image soft = shoot(msaa, cam);
  EXPECT_LT(GreySteps(hard), 10);
  EXPECT_GT(GreySteps(soft), 80);
  // FXAA is for the screen; a target asked for it is multisampled instead.
  RenderQuality fxaa = RenderQuality::Off();
  fxaa.antiAliasing = AntiAliasing::Fxaa;
  EXPECT_GT(GreySteps(shoot(fxaa, cam)), 80);
  EXPECT_GT(Luma(soft.GetPixel(80, 60)), 0.97f);
  // A camera kept disabled still draws when rendered by hand.
  CameraView off = cam;
  off.enabled = false;
  off.backgroundColor = {0, 1, 0, 1};
  Image byHand = shoot(msaa, off);
  EXPECT_GT(byHand.GetPixel(2, 2).g, 0.95f);
  // A camera that does not clear draws over what the target holds.
  CameraView overlay = cam;
  overlay.clearFlags = ClearFlags::Nothing;
  overlay.position = {3, 0, -5};  // the card moves left, the old one stays
  Image both = shoot(msaa, overlay);
  EXPECT_GT(Luma(both.GetPixel(80, 60)), 0.97f);
  CameraView v = overlay;
  Vec3 moved = v.WorldToScreenPoint({0, 0, 0});
  EXPECT_GT(Luma(both.GetPixel(static_cast<int>(moved.x), 119 - static_cast<int>(moved.y))), 0.97f);
}

}  // namespace
}  // namespace hw
