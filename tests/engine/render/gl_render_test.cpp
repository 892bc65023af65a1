// Draws small scenes into off-screen targets and checks the pixels read back.
// Tolerances allow for rasteriser differences between drivers.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/mesh_factory.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_context.h"

namespace hw {
namespace {

// Renders tiny scenes through the real renderer and judges them by a few probe pixels whose
// colours can be worked out by hand. A test usually takes a Scene, which pairs a 64x64 target with
// a camera 5 units in front of the origin, and passes its items to Draw, which runs one whole
// frame and returns the image. Tests with no items to submit, or with several cameras, drive the
// renderer directly in the same order: begin the frame, render, read back. ColorNear does the
// comparing, and the blue default background marks pixels where nothing was drawn.
constexpr float kTol = 0.04f;

::testing::AssertionResult ColorNear(Color got, Color want, float tol = kTol, bool checkAlpha = false) {
  bool ok = std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol &&
            (!checkAlpha || std::fabs(got.a - want.a) <= tol);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") want ("
                                       << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

// The target is shared so that a finished picture can also be handed to a material as a texture
// while the camera still points at it.
struct Scene {
  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(64, 64);
  CameraView camera;
  Scene() {
    camera.position = {0, 0, -5};
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 1, 1};
    camera.targetTexture = target;
  }
};

RenderEnvironment PlainEnvironment() {
  RenderEnvironment env;
  // This is the way the light travels, so it strikes faces that look back along -z at the camera
  // head-on.
  env.sun.direction = {0, 0, 1};  // straight from the camera
  env.sun.color = Color::White();
  env.ambient = {0.2f, 0.2f, 0.2f, 1};
  return env;
}

// The environment is set on every call, so fog or a disabled sun from an earlier draw does not
// carry over. Items hold plain pointers to mesh and material, which must outlive the call. The
// last field of an item is its layer.
Image Draw(Renderer& r, const CameraView& cam, std::initializer_list<DrawItem> items, RenderEnvironment env = PlainEnvironment()) {
  r.SetEnvironment(env);
  r.BeginFrame();
  for (const DrawItem& it : items) r.Submit(it);
  r.RenderCamera(cam);
  return r.ReadPixels(cam.targetTexture.get());
}

TEST(GlRender, ColouredBoxInTheCentreClearColourAtTheCorners) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh box = MakeBox();
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  Image img = Draw(*r, s.camera, {{&box, &red, Mat4::TRS({0, 0, 0}, Quat::Euler(20, 30, 0), Vec3::One()), 0}});
  ASSERT_EQ(img.width, 64);
  // The box is centred on the view axis, so its rotation cannot move it off this pixel.
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 32), Color::Red()));
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_TRUE(ColorNear(img.GetPixel(x, y), {0, 0, 1, 1})) << x << "," << y;
}

TEST(GlRender, UpAndRightOnScreenMatchTheWorld) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh box = MakeBox({0.5f, 0.5f, 0.5f});
  Material green(Shader::Find("Unlit/Color"));
  green.SetColor("_Color", {0, 1, 0, 1});
  // A box up and to the right must show in the top-right quarter of the image.
  Image img = Draw(*r, s.camera, {{&box, &green, Mat4::TRS({1.2f, 1.2f, 0}, Quat::Identity(), Vec3::One()), 0}});
  Vec3 sp = s.camera.WorldToScreenPoint({1.2f, 1.2f, 0});
  // Screen points count y upwards from the bottom, while image rows count down from the top, hence
  // the flip with 63, the last row.
  int x = static_cast<int>(sp.x), yTop = 63 - static_cast<int>(sp.y);
  EXPECT_GT(x, 32);
  EXPECT_LT(yTop, 32);
  EXPECT_TRUE(ColorNear(img.GetPixel(x, yTop), {0, 1, 0, 1}));
  // The same spot mirrored through the centre must be background. For instance, (45, 18) would
  // pair with (19, 45). A picture flipped on both axes would put the box here.
  EXPECT_TRUE(ColorNear(img.GetPixel(64 - x, 63 - yTop), {0, 0, 1, 1}));
}

TEST(GlRender, LitFaceTowardsTheLightIsBrighterThanAmbient) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh box = MakeBox();
  Material white;
  // Zero gloss keeps a specular highlight from adding to the values compared below.
  white.SetFloat("_Glossiness", 0.0f);
  Image lit = Draw(*r, s.camera, {{&box, &white, Mat4::Identity(), 0}});
  RenderEnvironment dark = PlainEnvironment();
  dark.sun.enabled = false;
  Image unlit = Draw(*r, s.camera, {{&box, &white, Mat4::Identity(), 0}}, dark);
  EXPECT_TRUE(ColorNear(lit.GetPixel(32, 32), {1, 1, 1, 1}, 0.05f));
  // With the sun off, only the ambient term is left: white times 0.2 gives 0.2 in each channel.
  EXPECT_TRUE(ColorNear(unlit.GetPixel(32, 32), {0.2f, 0.2f, 0.2f, 1}, 0.05f));
}

TEST(GlRender, CullingMaskHidesOtherLayers) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh box = MakeBox();
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  // Clears bit 3 and keeps all the others, so an item on layer 3 is the only kind left out. The
  // background is still cleared, which is why blue is expected.
  s.camera.cullingMask = ~(1u << 3);
  Image img = Draw(*r, s.camera, {{&box, &red, Mat4::Identity(), 3}});
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 32), {0, 0, 1, 1}));
}

TEST(GlRender, EmissionShowsOnlyWithTheKeyword) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh box = MakeBox();
  Material m;
  m.SetColor("_Color", Color::Black());
  m.SetFloat("_Glossiness", 0.0f);  // no highlight either
  // The colour is set before the first draw, so that draw shows that the colour alone changes
  // nothing. The black base colour leaves emission as the only source of green.
  m.SetColor("_EmissionColor", {0, 1, 0, 1});
  RenderEnvironment env = PlainEnvironment();
  Image off = Draw(*r, s.camera, {{&box, &m, Mat4::Identity(), 0}}, env);
  // The same material object is drawn again, so the keyword change has to be picked up after the
  // material has already been used once.
  m.EnableKeyword("_EMISSION");
  Image on = Draw(*r, s.camera, {{&box, &m, Mat4::Identity(), 0}}, env);
  EXPECT_LT(off.GetPixel(32, 32).g, 0.1f);
  EXPECT_TRUE(ColorNear(on.GetPixel(32, 32), {0, 1, 0, 1}));
}

TEST(GlRender, TransparentQuadBlendsOverWhatIsBehind) {
  HW_REQUIRE_GL(r);
  Scene s;
  // Black adds nothing to the blend, so the quad's own share can be read directly.
  s.camera.backgroundColor = Color::Black();
  Mesh quad = MakeQuad(4, 4);
  Mesh box = MakeBox({0.5f, 0.5f, 0.5f});
  Material fade(Shader::Find("Unlit/Color"));
  fade.SetColor("_Color", {1, 1, 1, 0.5f});
  fade.SetTransparent(true);
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  // The transparent quad is submitted first but must still draw after the box behind it.
  Image img = Draw(*r, s.camera, {{&quad, &fade, Mat4::TRS({0, 0, -1}, Quat::Identity(), Vec3::One()), 0},
                                  {&box, &red, Mat4::TRS({0, 0, 1}, Quat::Identity(), Vec3::One()), 0}});
  // Half white over red: 0.5 * (1, 1, 1) + 0.5 * (1, 0, 0) = (1, 0.5, 0.5). Drawn in submission
  // order, the box could not show through the quad in this mix.
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 32), {1, 0.5f, 0.5f, 1}));
  // Here the quad covers only the black background: 0.5 * 1 + 0.5 * 0 = 0.5.
  EXPECT_TRUE(ColorNear(img.GetPixel(5, 5), {0.5f, 0.5f, 0.5f, 1}));
}

TEST(GlRender, TextureOffsetShiftsTheImage) {
  HW_REQUIRE_GL(r);
  Scene s;
  s.camera.orthographic = true;
  // Half the view height is 1, so the 2x2 quad fills the square target exactly and pixel x maps to
  // u = x / 64.
  s.camera.orthographicSize = 1.0f;
  Mesh quad = MakeQuad(2, 2);
  // Left half red, right half green; top row first.
  auto tex = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  ASSERT_NE(tex, nullptr);
  // Interpolation would mix the two texels across much of the quad; point sampling keeps two solid
  // halves.
  tex->filter = FilterMode::Point;
  Material m(Shader::Find("Unlit/Texture"));
  m.SetTexture("_MainTex", tex);
  Image plain = Draw(*r, s.camera, {{&quad, &m, Mat4::Identity(), 0}});
  EXPECT_TRUE(ColorNear(plain.GetPixel(16, 32), Color::Red()));
  EXPECT_TRUE(ColorNear(plain.GetPixel(48, 32), {0, 1, 0, 1}));
  m.SetTextureOffset("_MainTex", {0.5f, 0});
  Image shifted = Draw(*r, s.camera, {{&quad, &m, Mat4::Identity(), 0}});
  // Pixel 16 has u = 0.25, and the offset moves it to 0.75, in the green half.
  EXPECT_TRUE(ColorNear(shifted.GetPixel(16, 32), {0, 1, 0, 1}));
  // Pixel 48 goes from u = 0.75 to 1.25, which must wrap round to 0.25 to give red. Clamping at
  // the edge would leave it green.
  EXPECT_TRUE(ColorNear(shifted.GetPixel(48, 32), Color::Red()));
}

TEST(GlRender, TextureRowsKeepTheirOrientation) {
  HW_REQUIRE_GL(r);
  Scene s;
  s.camera.orthographic = true;
  s.camera.orthographicSize = 1.0f;
  Mesh quad = MakeQuad(2, 2);
  // Top row red, bottom row blue: the top of the picture must be at the top of the screen.
  auto tex = Texture::FromPixels(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
  tex->filter = FilterMode::Point;
  Material m(Shader::Find("Unlit/Texture"));
  m.SetTexture("_MainTex", tex);
  // The default blue background equals the bottom row's colour, so a missing quad could pass the
  // lower check. Green rules that out.
  s.camera.backgroundColor = {0, 1, 0, 1};
  Image img = Draw(*r, s.camera, {{&quad, &m, Mat4::Identity(), 0}});
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 10), Color::Red()));
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 54), {0, 0, 1, 1}));
}

TEST(GlRender, LinearFogReachesTheFogColourAtTheEnd) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh box = MakeBox({40, 40, 1});
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  RenderEnvironment env = PlainEnvironment();
  env.fog.mode = FogMode::Linear;
  env.fog.color = {0.5f, 0.5f, 0.5f, 1};
  env.fog.start = 5.0f;
  env.fog.end = 50.0f;
  // The front face is at z = 59.5, which is 64.5 from the camera and past the fog end of 50, so
  // nothing of the red should remain.
  Image far = Draw(*r, s.camera, {{&box, &red, Mat4::TRS({0, 0, 60}, Quat::Identity(), Vec3::One()), 0}}, env);
  EXPECT_TRUE(ColorNear(far.GetPixel(32, 32), {0.5f, 0.5f, 0.5f, 1}));
  // Now the front face is at z = -1.5, only 3.5 away and short of the fog start of 5, so the red
  // must be untouched.
  Image near = Draw(*r, s.camera, {{&box, &red, Mat4::TRS({0, 0, -1}, Quat::Identity(), Vec3::One()), 0}}, env);
  EXPECT_TRUE(ColorNear(near.GetPixel(32, 32), Color::Red()));
}

// A ground slab whose near edge lies exactly in the camera's plane (the level's
// ground meets the following camera that way): corners there have a clip-space w
// of zero, and WebGL's software rasteriser then got the slab's depth and
// interpolated positions wrong, so the slab hid what stands on it and showed in
// the fog colour.
TEST(GlRender, GroundReachingTheCameraPlaneKeepsDepthAndFog) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh ground = MakeBox({40, 1, 40});
  Mesh post = MakeBox({0.6f, 2, 0.6f});
  Material green(Shader::Find("Unlit/Color"));
  green.SetColor("_Color", {0, 1, 0, 1});
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  RenderEnvironment env = PlainEnvironment();
  env.fog.mode = FogMode::Linear;
  env.fog.color = {0.5f, 0.5f, 0.5f, 1};
  env.fog.start = 25.0f;
  env.fog.end = 30.0f;
  // The slab runs from z = -5 to 35 and its top is at y = -2, the height used for the probe points
  // below.
  const Vec3 groundAt{0, -2.5f, s.camera.position.z + 20.0f};  // near face at the camera's z
  const Vec3 postAt{0, -1, 0};                                   // stands on the ground, 5 ahead
  Image img = Draw(*r, s.camera,
                   {{&ground, &green, Mat4::TRS(groundAt, Quat::Identity(), Vec3::One()), 0},
                    {&post, &red, Mat4::TRS(postAt, Quat::Identity(), Vec3::One()), 0}},
                   env);
  // Ground seen a few units ahead, well inside the fog's start.
  Vec3 nearGround = s.camera.WorldToScreenPoint({1.5f, -2, -1});
  EXPECT_TRUE(ColorNear(img.GetPixel(static_cast<int>(nearGround.x), 63 - static_cast<int>(nearGround.y)), {0, 1, 0, 1}));
  // On the post's front face, 0.2 above the ground. Wrong depth for the slab would turn this pixel
  // green.
  Vec3 postFoot = s.camera.WorldToScreenPoint({0, -1.8f, -0.3f});
  EXPECT_TRUE(ColorNear(img.GetPixel(static_cast<int>(postFoot.x), 63 - static_cast<int>(postFoot.y)), Color::Red()));
}

TEST(GlRender, SplitScreenCamerasDrawIntoTheirOwnHalves) {
  HW_REQUIRE_GL(r);
  auto target = std::make_shared<RenderTexture>(64, 32);
  CameraView left, right;
  for (CameraView* c : {&left, &right}) {
    c->targetTexture = target;
    c->clearFlags = ClearFlags::SolidColor;
  }
  left.rect = {0, 0, 0.5f, 1};
  left.backgroundColor = Color::Red();
  right.rect = {0.5f, 0, 0.5f, 1};
  right.backgroundColor = {0, 1, 0, 1};
  // A clear in OpenGL is bounded by the scissor box and not by the viewport, so without a scissor
  // the later clear would paint both halves red. The array lists the left camera first, so the
  // order has to come from depth.
  right.depth = -1;  // drawn first; the left camera's clear must not wipe it
  r->BeginFrame();
  const CameraView* cams[] = {&left, &right};
  r->RenderCameras(cams);
  EXPECT_EQ(r->Stats().cameras, 2);
  Image img = r->ReadPixels(target.get());
  EXPECT_TRUE(ColorNear(img.GetPixel(10, 16), Color::Red()));
  EXPECT_TRUE(ColorNear(img.GetPixel(54, 16), {0, 1, 0, 1}));
}

TEST(GlRender, ChangedMeshIsUploadedAgain) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh quad = MakeQuad(1, 1);
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  // This draw matters beyond its own check: it gets the old vertices uploaded, so that there is a
  // stale copy to replace.
  Image before = Draw(*r, s.camera, {{&quad, &red, Mat4::Identity(), 0}});
  EXPECT_TRUE(ColorNear(before.GetPixel(32, 32), Color::Red()));
  for (Vec3& p : quad.positions) p.x += 1.5f;  // move it off the centre
  // Writing to positions directly notifies nobody, so this call must follow the edit. The quad now
  // spans x from 1 to 2 and the centre should be bare.
  quad.MarkChanged();
  Image after = Draw(*r, s.camera, {{&quad, &red, Mat4::Identity(), 0}});
  EXPECT_TRUE(ColorNear(after.GetPixel(32, 32), {0, 0, 1, 1}));
}

TEST(GlRender, RenderTextureCanBeShownOnAnotherSurface) {
  HW_REQUIRE_GL(r);
  Scene preview;
  preview.camera.backgroundColor = {1, 1, 0, 1};
  r->BeginFrame();
  // No items are submitted, so the yellow comes from the clear alone. It must be rendered before
  // the second frame samples it.
  r->RenderCamera(preview.camera);  // fills the preview with yellow
  Scene screen;
  screen.camera.orthographic = true;
  screen.camera.orthographicSize = 1.0f;
  Mesh quad = MakeQuad(1, 1);
  Material show(Shader::Find("Unlit/Texture"));
  show.SetTexture("_MainTex", preview.target);
  Image img = Draw(*r, screen.camera, {{&quad, &show, Mat4::Identity(), 0}});
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 32), {1, 1, 0, 1}));
  // The 1x1 quad covers only the middle half of the 2-unit view, pixels 16 to 48, so this corner
  // shows the screen's own background.
  EXPECT_TRUE(ColorNear(img.GetPixel(2, 2), {0, 0, 1, 1}));
}

TEST(GlRender, InvalidMeshIsSkippedNotDrawn) {
  HW_REQUIRE_GL(r);
  Scene s;
  Mesh broken = MakeBox();
  // The three extra indices make one whole triangle, so the count stays a multiple of three and
  // only the index 1000 is out of range.
  broken.indices.push_back(1000);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  Material red(Shader::Find("Unlit/Color"));
  red.SetColor("_Color", Color::Red());
  Image img = Draw(*r, s.camera, {{&broken, &red, Mat4::Identity(), 0}});
  // The box's own triangles would cover this pixel, so blue means the whole mesh was dropped and
  // not just the bad triangle.
  EXPECT_TRUE(ColorNear(img.GetPixel(32, 32), {0, 0, 1, 1}));
  EXPECT_EQ(r->Stats().drawCalls, 0);
}

}  // namespace
}  // namespace hw
