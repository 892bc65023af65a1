/*
 * Checks how canvas scale, anchors, pivots and transforms turn a UI element's settings into a
 * rectangle in screen pixels. The first test calls the scaler directly; the others build a fresh
 * world holding a canvas, place elements through the fixture, and compare screen rectangles, point
 * conversions or canvas order with numbers worked out by hand. Positions and sizes are in canvas
 * units with y pointing up, and the canvas scale converts them to pixels. The fixture's world must
 * exist before the current UI system is used.
 */
#include <gtest/gtest.h>

#include "engine/scene_render/camera.h"
#include "ui_fixture.h"

namespace hw {
namespace {

// EXPECT rather than ASSERT, so one failure still reports the other sides of the rectangle.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(CanvasScaler, MatchesWidthHeightOrBlendOnLogScale) {
  CanvasScaler s;
  s.referenceResolution = {800, 600};
  struct Case {
    float w, h, match, expected;
  } cases[] = {
      {800, 600, 0, 1},   {1600, 600, 0, 2},   {1600, 600, 1, 1},
      {1600, 1200, 0.5f, 2}, {1600, 300, 0.5f, 1},  // sqrt(2 * 0.5)
      {400, 600, 0, 0.5f},
  };
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.Compute(c.w, c.h), c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
  // In this mode neither the screen size nor the reference resolution counts: the factor of 3
  // comes back unchanged for an arbitrary 123x456 screen.
  s.uiScaleMode = ScaleMode::ConstantPixelSize;
  s.scaleFactor = 3;
  EXPECT_FLOAT_EQ(s.Compute(123, 456), 3);
}

// One element under a full-screen canvas, at two screen sizes and two scale factors.
TEST(RectLayout, AnchorsAndPivotsAcrossScreensAndScales) {
  // The size is added to the span between the anchors, so a negative size on stretched anchors
  // leaves margins. Stretched at scale 2, the 800 px screen is 400 units wide; 400 - 20 = 380
  // units, or 760 px, starting at 20 px. With equal anchors the size stands alone: the top-right
  // case starts at 800 - 5 - 40 = 755.
  struct Case {
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    int sw, sh;
    float scale;
    UiRect screen;  // expected screen rectangle
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 800, 600, 1, {350, 275, 100, 50}},
      {"centred scaled", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 800, 600, 2, {300, 250, 200, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 800, 600, 1, {10, 20, 100, 50}},
      {"bottom-left scaled", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1600, 1200, 2, {20, 40, 200, 100}},
      {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, 800, 600, 1, {755, 565, 40, 30}},
      {"top-right other screen", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, 1024, 768, 1, {979, 733, 40, 30}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 800, 600, 1, {10, 20, 780, 560}},
      {"stretch scaled", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 800, 600, 2, {20, 40, 760, 520}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, 1024, 768, 1, {0, 688, 1024, 80}},
  };
  for (const Case& c : cases) {
    test::UiWorld w(c.sw, c.sh);
    Canvas* canvas = w.MakeCanvas("Canvas");
    // Set directly on the canvas, with no CanvasScaler present to work out a factor of its own.
    canvas->scaleFactor = c.scale;
    RectTransformUI* r = w.MakeRect("E", canvas->gameObject(), c.aMin, c.aMax, c.pivot, c.pos, c.size);
    SCOPED_TRACE(c.what);
    UiRect s = r->ScreenRect();
    ExpectRect(s, c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    // rect() is in canvas units, unlike ScreenRect(), so its width has to be multiplied by the
    // scale before the two agree.
    EXPECT_NEAR(r->rect().width * c.scale, c.screen.width, 1e-3f);
  }
}

TEST(RectLayout, NestedElementsFollowAResize) {
  test::UiWorld w(800, 600);
  Canvas* canvas = w.MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {800, 600};
  scaler->matchWidthOrHeight = 1;
  RectTransformUI* panel = w.MakeRect("Panel", canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  RectTransformUI* child = w.MakeRect("Child", panel->gameObject(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20});
  // The panel spans 50..750 by 50..550. The child's bottom-right pivot sits 10 units in from the
  // panel's bottom-right corner, at (740, 60), so its left edge is 740 - 50 = 690.
  ExpectRect(child->ScreenRect(), 800 - 50 - 10 - 50, 50 + 10, 50, 20);
  // No frame runs between the resize and the next check, so ScreenRect() has to reflect the new
  // size by itself.
  UiSystem::Current().SetScreenSize(1600, 1200);  // scale 2, canvas still 800x600 units
  ExpectRect(child->ScreenRect(), 2 * (800 - 50 - 10 - 50), 2 * 60, 100, 40);
}

TEST(RectLayout, TransformScaleAndRotationApplyAroundThePivot) {
  test::UiWorld w(800, 600);
  Canvas* canvas = w.MakeCanvas("Canvas");
  RectTransformUI* r = w.MakeRect("E", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50});
  // The bottom-left pivot sits at the screen centre (400, 300) and must stay there, while 100x50
  // becomes 200x25.
  r->transform()->set_localScale({2, 0.5f, 1});
  ExpectRect(r->ScreenRect(), 400, 300, 200, 25);
  r->transform()->set_localScale({1, 1, 1});
  // Scale was reset first so that rotation acts alone. The far corner, at (100, 50) from the
  // pivot, turns to (-50, 100), which gives x 350..400 and y 300..400.
  r->transform()->set_localEulerAngles({0, 0, 90});
  // A quarter turn about the pivot (bottom-left corner): the box now extends left.
  ExpectRect(r->ScreenRect(), 350, 300, 50, 100);
}

TEST(RectLayout, ScreenPointToLocalPointRoundTrips) {
  test::UiWorld w(800, 600);
  Canvas* canvas = w.MakeCanvas("Canvas");
  canvas->scaleFactor = 2;
  RectTransformUI* r = w.MakeRect("E", canvas->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 40});
  Vec2 local;
  // The element's pivot is at 100 units, which is pixel 200 at scale 2, so this point maps to the
  // local origin.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(r, {200, 200}, nullptr, &local));
  EXPECT_NEAR(local.x, 0, 1e-4f);
  EXPECT_NEAR(local.y, 0, 1e-4f);
  // The offset from the pivot is (40, -20) pixels; divided by the scale of 2 it is (20, -10)
  // units.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(r, {240, 180}, nullptr, &local));
  EXPECT_NEAR(local.x, 20, 1e-4f);
  EXPECT_NEAR(local.y, -10, 1e-4f);
  // The canvas itself: its local origin is the centre of the screen, in canvas units.
  auto* crt = canvas->GetComponent<RectTransformUI>();
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(crt, {0, 0}, nullptr, &local));
  EXPECT_NEAR(local.x, -200, 1e-4f);
  EXPECT_NEAR(local.y, -150, 1e-4f);
  EXPECT_TRUE(RectangleContainsScreenPoint(r, {239, 239}));  // 40 units at scale 2: 160..240
  EXPECT_FALSE(RectangleContainsScreenPoint(r, {241, 200}));
  // A zero scale cannot be mapped back.
  r->transform()->set_localScale({0, 1, 1});
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(r, {200, 200}, nullptr, &local));
  // A null rectangle is reported as a failed conversion, like the zero scale above.
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(nullptr, {200, 200}, nullptr, &local));
}

TEST(RectLayout, CameraCanvasCoversItsViewport) {
  test::UiWorld w(800, 600);
  GameObject* camObject = w.world.CreateGameObject("Camera");
  Camera* cam = camObject->AddComponent<Camera>();
  // The viewport is a fraction of the screen: x 0.5 of 800 px puts the canvas origin at pixel 400.
  cam->rect = {0.5f, 0, 0.5f, 1};  // right half, as in split screen
  Canvas* canvas = w.MakeCanvas("Canvas");
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  RectTransformUI* r = w.MakeRect("E", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  ExpectRect(r->ScreenRect(), 400, 0, 10, 10);
  // The canvas keeps its worldCamera setting; the test doesn't clear it. A frame has to run before
  // the check because a destroyed object lives until the end of the frame.
  w.world.Destroy(camObject);  // a destroyed camera is no camera: drawn as an overlay
  w.world.RunFrame(1.0f / 60.0f);
  ExpectRect(r->ScreenRect(), 0, 0, 10, 10);
}

TEST(CanvasOrder, OverlaysAboveCameraCanvasesHigherOrderOnTop) {
  test::UiWorld w;
  Camera* cam = w.world.CreateGameObject("Camera")->AddComponent<Camera>();
  Canvas* loading = w.MakeCanvas("Loading", 5000);
  Canvas* menu = w.MakeCanvas("Menu", 10);
  // It has the highest order of the four, yet must come first, meaning lowest: the order number
  // ranks canvases within their own kind.
  Canvas* world3d = w.MakeCanvas("CameraSpace", 9000);
  world3d->renderMode = RenderMode::ScreenSpaceCamera;
  world3d->worldCamera = cam;
  Canvas* hud = w.MakeCanvas("Hud", 0);
  const auto& order = UiSystem::Current().CanvasesInDrawOrder();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], world3d);
  EXPECT_EQ(order[1], hud);
  EXPECT_EQ(order[2], menu);
  EXPECT_EQ(order[3], loading);
  // Deactivating the object must take its canvas out of the list without a frame being run.
  loading->gameObject()->SetActive(false);
  EXPECT_EQ(UiSystem::Current().CanvasesInDrawOrder().size(), 3u);
}

}  // namespace
}  // namespace hw
