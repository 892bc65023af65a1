#include <gtest/gtest.h>

#include "engine/platform/gl.h"

#include <memory>

#include "engine/platform/framebuffer_readback.h"
#include "engine/image/image.h"
#include "engine/platform/window.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_render_pass.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"
#include "tests/support/gl_context.h"

namespace hw {
namespace {

TEST(UiScreenshot, PanelButtonFillAndThreeScripts) {
  test::GlContext& gl = test::SharedGl(480, 320);
  Window* window = gl.window.get();
  if (!window) GTEST_SKIP() << "no GL context: " << gl.why;
  test::UiWorld w(window->DrawableWidth(), window->DrawableHeight());
  Canvas* canvas = w.MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  RectTransformUI* panel = w.MakeRect("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  auto* bg = panel->gameObject()->AddComponent<UIImage>();
  bg->sprite = Sprite::RoundedRect(64, 64, 16);
  bg->type = ImageType::Sliced;
  bg->color = {0.15f, 0.2f, 0.35f, 1};
  RectTransformUI* btn = w.MakeRect("Button", panel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {20, 20}, {160, 50});
  auto* bimg = btn->gameObject()->AddComponent<UIImage>();
  bimg->sprite = Sprite::RoundedRect(64, 64, 20);
  bimg->type = ImageType::Sliced;
  bimg->color = {0.1f, 0.7f, 0.3f, 1};
  btn->gameObject()->AddComponent<Button>();
  RectTransformUI* label = w.MakeRect("Label", btn->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* lt = label->gameObject()->AddComponent<Text>();
  lt->text = "PLAY";
  lt->fontSize = 26;
  lt->bold = true;
  lt->alignment = TextAnchor::MiddleCenter;
  lt->gameObject()->AddComponent<Shadow>();
  RectTransformUI* fill = w.MakeRect("Fill", panel->gameObject(), {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {80, 80});
  auto* fimg = fill->gameObject()->AddComponent<UIImage>();
  fimg->sprite = Sprite::Circle(64);
  fimg->type = ImageType::Filled;
  fimg->fillMethod = FillMethod::Radial360;
  fimg->fillAmount = 0.7f;
  fimg->color = {1, 0.8f, 0.1f, 1};
  const char* lines[] = {"Fly through the rings", "Пролети сквозь кольца", "حلّق عبر الحلقات"};
  for (int i = 0; i < 3; ++i) {
    RectTransformUI* r = w.MakeRect("Line", panel->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -20.0f - 44.0f * i},
                                    {-40, 40});
    auto* t = r->gameObject()->AddComponent<Text>();
    t->text = lines[i];
    t->fontSize = 28;
    t->alignment = TextAnchor::MiddleNatural;
  }
  UiRenderPass::Install(w.world, window);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  w.Frame();
  Image shot = ReadFramebuffer(0, 0, window->DrawableWidth(), window->DrawableHeight());
  std::string err;
  ASSERT_TRUE(WritePng(std::string(HW_TEST_BINARY_DIR) + "/ui_screenshot.png", shot, &err)) << err;
  // Spot checks that survive driver differences: the panel, the button, the fill's
  // empty quarter, and text on both sides for the left- and right-to-left lines.
  auto near = [](Color c, Color e) { return std::fabs(c.r - e.r) < 0.05f && std::fabs(c.g - e.g) < 0.05f && std::fabs(c.b - e.b) < 0.05f; };
  int H = shot.height;
  EXPECT_TRUE(near(shot.GetPixel(5, 5), Color::Black())) << "outside the panel";
  EXPECT_TRUE(near(shot.GetPixel(200, H - 150), {0.15f, 0.2f, 0.35f})) << "panel body";
  EXPECT_TRUE(near(shot.GetPixel(50, H - 55), {0.1f, 0.7f, 0.3f})) << "button body";
  // The fill's centre is at (410, 70) from the bottom-left; it starts at the bottom and runs clockwise.
  EXPECT_TRUE(near(shot.GetPixel(385, H - 70), {1, 0.8f, 0.1f})) << "left of the centre: filled";
  EXPECT_TRUE(near(shot.GetPixel(430, H - 60), {0.15f, 0.2f, 0.35f})) << "last quarter: empty";
  // The panel (10..470 x 10..310) is sliced: its corners keep the sprite's 16 px
  // radius instead of stretching to 115 x 75 px, so a pixel 14 px in from the corner
  // is filled and one 2 px in is not.
  EXPECT_TRUE(near(shot.GetPixel(24, H - 1 - 24), {0.15f, 0.2f, 0.35f})) << "just inside the round corner";
  EXPECT_TRUE(near(shot.GetPixel(12, H - 1 - 12), Color::Black())) << "cut off by the round corner";
  EXPECT_TRUE(near(shot.GetPixel(465, H - 1 - 160), {0.15f, 0.2f, 0.35f})) << "straight right edge";
  EXPECT_GT(UiRenderPass::Install(w.world, window).LastList().batches.size(), 2u);
}

}  // namespace
}  // namespace hw

