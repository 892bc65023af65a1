// A camera renders into a RenderTexture that a RawImage on an overlay canvas
// shows; the screen is read back. The camera sees red in the top half of its
// view and its clear colour in the bottom half, so a flipped or stale picture shows.
#include <gtest/gtest.h>

#include "engine/platform/gl.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/framebuffer_readback.h"
#include "engine/render/mesh_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_render_pass.h"
#include "ui_fixture.h"
#include "tests/support/gl_context.h"

namespace hw {
namespace {

::testing::AssertionResult Near(Color got, Color want) {
  if (std::fabs(got.r - want.r) < 0.05f && std::fabs(got.g - want.g) < 0.05f && std::fabs(got.b - want.b) < 0.05f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// An orthographic camera 10 units high into a 64x64 target; a red slab fills the top half.
struct Preview {
  std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(64, 64);
  CameraView camera;
  Mesh slab = MakeBox({20, 5, 1});
  Material red{Shader::Find("Unlit/Color")};
  Preview() {
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.position = {0, 0, -5};
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = kBlue;
    camera.targetTexture = target;
    red.SetColor("_Color", kRed);
  }
  void Render(Renderer& r) {
    r.BeginFrame();
    r.Submit({&slab, &red, Mat4::TRS({0, 2.5f, 0}, Quat::Identity(), Vec3::One()), 0});
    r.RenderCamera(camera);
  }
};

// The screen's pixel at UI point (x, y) (y up), read back after the frame.
struct Shot {
  Image img;
  Color At(int x, int y) const { return img.GetPixel(x, img.height - 1 - y); }
};

Shot DrawFrame(test::UiWorld& w, Window* window) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window->DrawableWidth(), window->DrawableHeight());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  w.Frame();
  return {ReadFramebuffer(0, 0, window->DrawableWidth(), window->DrawableHeight())};
}

RawImage* MakeRawImage(test::UiWorld& w, std::shared_ptr<Texture> texture) {
  Canvas* canvas = w.MakeCanvas("Canvas");
  // 128x128 at (40, 40) from the bottom-left.
  RectTransformUI* r = w.MakeRect("Preview", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {40, 40}, {128, 128});
  auto* raw = r->gameObject()->AddComponent<RawImage>();
  raw->texture = std::move(texture);
  return raw;
}

TEST(UiRawImageGl, ShowsTheRenderTargetUprightAndFollowsTheUvRect) {
  test::GlContext& gl = test::SharedGl(480, 320);
  Window* window = gl.window.get();
  Renderer* renderer = gl.renderer.get();
  if (!renderer) GTEST_SKIP() << "no GL context: " << gl.why;
  test::UiWorld w(window->DrawableWidth(), window->DrawableHeight());
  Preview preview;
  RawImage* raw = MakeRawImage(w, preview.target);
  UiRenderPass::Install(w.world, window, renderer);
  preview.Render(*renderer);

  // uvRect counts v up from the bottom of the picture.
  struct Case {
    UiRect uv;
    Color upper, lower;  // at 3/4 and 1/4 of the image's height
  } cases[] = {
      {{0, 0, 1, 1}, kRed, kBlue},
      {{0, 0.5f, 1, 0.5f}, kRed, kRed},
      {{0, 0, 1, 0.5f}, kBlue, kBlue},
      {{0, 0.25f, 1, 0.5f}, kRed, kBlue},
  };
  for (const Case& c : cases) {
    raw->uvRect = c.uv;
    Shot shot = DrawFrame(w, window);
    SCOPED_TRACE(::testing::Message() << "uvRect y " << c.uv.y << " height " << c.uv.height);
    EXPECT_TRUE(Near(shot.At(104, 40 + 100), c.upper));
    EXPECT_TRUE(Near(shot.At(104, 40 + 28), c.lower));
    EXPECT_TRUE(Near(shot.At(20, 20), Color::Black())) << "outside the image";
    EXPECT_TRUE(Near(shot.At(200, 104), Color::Black())) << "outside the image";
  }

  // The image shows the target itself, not a copy: drawing the camera again shows at once.
  raw->uvRect = {0, 0, 1, 1};
  preview.camera.backgroundColor = kGreen;
  preview.Render(*renderer);
  Shot again = DrawFrame(w, window);
  EXPECT_TRUE(Near(again.At(104, 40 + 28), kGreen));
  EXPECT_TRUE(Near(again.At(104, 40 + 100), kRed));
  // A tint still applies to a render target.
  raw->color = {0.5f, 0.5f, 0.5f, 1};
  Shot tinted = DrawFrame(w, window);
  EXPECT_TRUE(Near(tinted.At(104, 40 + 100), {0.5f, 0, 0, 1}));
}

TEST(UiRawImageGl, WithoutARendererTheTargetIsSkippedWithOneWarningAndTheRestDraws) {
  test::GlContext& gl = test::SharedGl(480, 320);
  Window* window = gl.window.get();
  Renderer* renderer = gl.renderer.get();
  if (!renderer) GTEST_SKIP() << "no GL context: " << gl.why;
  test::UiWorld w(window->DrawableWidth(), window->DrawableHeight());
  Preview preview;
  preview.Render(*renderer);
  RawImage* raw = MakeRawImage(w, preview.target);
  // A plain texture beside it still draws.
  RectTransformUI* r = w.MakeRect("Plain", raw->canvas()->gameObject(), {0, 0}, {0, 0}, {0, 0}, {240, 40}, {64, 64});
  r->gameObject()->AddComponent<RawImage>()->texture = Texture::Solid(kGreen);
  UiRenderPass::Install(w.world, window);
  LogCapture log;
  Shot first = DrawFrame(w, window);
  DrawFrame(w, window);
  EXPECT_EQ(log.Count("[UI] a RawImage shows a render target but the UI pass has no renderer; skipped"), 1);
  EXPECT_TRUE(Near(first.At(104, 104), Color::Black()));
  EXPECT_TRUE(Near(first.At(270, 70), kGreen));

  // Handing the pass a renderer later makes the image appear.
  UiRenderPass::Install(w.world, window).SetRenderer(renderer);
  Shot later = DrawFrame(w, window);
  EXPECT_TRUE(Near(later.At(104, 40 + 100), kRed));
  EXPECT_TRUE(Near(later.At(104, 40 + 28), kBlue));
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// A texture freed and replaced by a new one (which may land at the same address,
// with the same version) must show the new pixels, not the old upload.
TEST(UiRawImageGl, ANewTextureNeverShowsAFreedOnesPixels) {
  test::GlContext& gl = test::SharedGl(480, 320);
  Window* window = gl.window.get();
  if (!window) GTEST_SKIP() << "no GL context: " << gl.why;
  test::UiWorld w(window->DrawableWidth(), window->DrawableHeight());
  auto solid = [](Color c) {
    std::vector<std::uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = static_cast<std::uint8_t>(c.r * 255);
      px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
      px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
      px[i + 3] = 255;
    }
    return Texture::FromPixels(4, 4, std::move(px));
  };
  RawImage* raw = MakeRawImage(w, solid(kRed));
  UiRenderPass::Install(w.world, window);
  EXPECT_TRUE(Near(DrawFrame(w, window).At(104, 104), kRed));
  for (int i = 0; i < 8; ++i) {  // several rounds make an address reuse likely
    Color want = i % 2 ? kRed : kGreen;
    raw->texture = nullptr;  // the old texture is freed here
    raw->texture = solid(want);
    EXPECT_TRUE(Near(DrawFrame(w, window).At(104, 104), want)) << "round " << i;
  }
}

}  // namespace
}  // namespace hw
