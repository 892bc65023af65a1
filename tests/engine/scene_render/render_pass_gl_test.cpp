// The render pass drawing scene objects through GL on a hidden window.
#include <gtest/gtest.h>

#include "engine/scene_render/camera.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_pass.h"
#include "engine/scene_render/render_settings.h"
#include "tests/support/gl_context.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Each test builds a scene, steps one frame so the installed pass draws it, then reads pixels
// back. The GL context is shared between tests, while screen size, settings and pass are set up
// again for each.
class RenderPassGlTest : public WorldTest {
 protected:
  void SetUp() override {
    GlContext& gl = SharedGl(160, 120);
    // A skip in SetUp also skips the test body, so the bodies can use renderer without a null
    // check.
    if (!gl.renderer) GTEST_SKIP() << "no GL context: " << gl.why;
    renderer = gl.renderer.get();
    Camera::SetScreenSize(160, 120);
    // Render settings are static; fog or a sky left by another test would change the colours read
    // here.
    RenderSettings::Reset();
    RenderPass::Install(*world, renderer);
  }
  Camera* MakeCamera(const char* name, Color clear) {
    GameObject* g = Make(name);
    // From z = -10 the camera looks along +z, so a box at the origin covers the centre pixel (80,
    // 60) of the 160 by 120 image.
    g->transform()->set_position({0, 0, -10});
    auto* c = g->AddComponent<Camera>();
    c->clearFlags = ClearFlags::SolidColor;
    c->backgroundColor = clear;
    return c;
  }
  MeshRenderer* MakeBox(const char* name, Vec3 at, Color color) {
    auto* r = Make(name)->AddComponent<MeshRenderer>();
    r->transform()->set_position(at);
    r->SetMeshSpec(MeshSpec::Of(PrimitiveType::Box));
    // An unlit shader draws the material colour as it is, so the tests need no light and can
    // compare pixels with that colour.
    auto m = Material::Create("Unlit/Color");
    m->SetColor("_Color", color);
    r->set_sharedMaterial(m);
    return r;
  }
  Renderer* renderer = nullptr;
};

// Allows for rounding in the stored image: 0.05 is about 12 steps of 255. Alpha is not compared.
bool Near(Color a, Color b, float tol = 0.05f) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

TEST_F(RenderPassGlTest, DrawsEnabledRenderersThroughTheCamera) {
  MakeCamera("Cam", {0, 0, 1, 1});
  MeshRenderer* box = MakeBox("Box", {0, 0, 0}, {1, 0, 0, 1});
  Step(1);
  Image img = renderer->ReadPixels();
  ASSERT_EQ(img.width, 160);
  EXPECT_TRUE(Near(img.GetPixel(80, 60), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(img.GetPixel(2, 2), {0, 0, 1, 1}));

  // A disabled renderer and a renderer on an inactive object are not drawn.
  box->set_enabled(false);
  Step(1);
  EXPECT_TRUE(Near(renderer->ReadPixels().GetPixel(80, 60), {0, 0, 1, 1}));
  box->set_enabled(true);
  box->gameObject()->SetActive(false);
  Step(1);
  EXPECT_TRUE(Near(renderer->ReadPixels().GetPixel(80, 60), {0, 0, 1, 1}));
}

TEST_F(RenderPassGlTest, CamerasDrawByDepthIntoTheirViewports) {
  Camera* back = MakeCamera("Back", {0, 1, 0, 1});
  Camera* right = MakeCamera("Right", {1, 1, 0, 1});
  // The right half starts at pixel 80, so x = 20 sees only the back camera and x = 140 lies in
  // both viewports.
  right->rect = {0.5f, 0, 0.5f, 1};
  right->depth = 1;
  back->depth = 0;
  Step(1);
  Image img = renderer->ReadPixels();
  EXPECT_TRUE(Near(img.GetPixel(20, 60), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(img.GetPixel(140, 60), {1, 1, 0, 1}));
  // Swapping the depths lets the full-screen camera cover the other.
  right->depth = -1;
  // Now -1 draws before 0, and the full-screen clear comes last.
  Step(1);
  EXPECT_TRUE(Near(renderer->ReadPixels().GetPixel(140, 60), {0, 1, 0, 1}));
}

TEST_F(RenderPassGlTest, CullingMaskHidesOtherLayers) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0, 1});
  MeshRenderer* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1, 1});
  box->gameObject()->set_layer(3);
  // Bit 3 is the box's layer: the inverted mask keeps the other layers, and the plain mask below
  // keeps only this one.
  cam->cullingMask = ~(1 << 3);
  Step(1);
  EXPECT_TRUE(Near(renderer->ReadPixels().GetPixel(80, 60), {0, 0, 0, 1}));
  cam->cullingMask = 1 << 3;
  Step(1);
  EXPECT_TRUE(Near(renderer->ReadPixels().GetPixel(80, 60), {1, 1, 1, 1}));
}

}  // namespace
}  // namespace hw::test
