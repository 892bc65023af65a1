// The menu's small parts: skin meshes, the recorded flight, navigation geometry,
// tabs, the quality highlight, hover feedback and the control hints.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/mesh_cache.h"
#include "engine/ui/sprite.h"
#include "game/menu/attract_replay.h"
#include "game/menu/menu_navigation.h"
#include "game/menu/menu_widgets.h"
#include "game/menu/skin_meshes.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

TEST(SkinMeshes, TwelveValidCraftThatAreNotRecoloursOfOneModel) {
  ASSERT_GE(SkinShapes().size(), 12u);
  // Both sets are compared with the number of shapes at the end, so a repeated vertex count or id
  // fails. A new shape therefore needs a vertex count of its own.
  std::set<size_t> vertexCounts;
  std::set<std::string> ids;
  for (int i = 0; i < static_cast<int>(SkinShapes().size()); ++i) {
    Mesh m = BuildSkinMesh(i);
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(m.IsValid());
    EXPECT_GT(m.TriangleCount(), 50u);
    EXPECT_EQ(m.colors.size(), m.positions.size());
    // Nose along +X like the default craft, and about its size.
    Bounds b = m.ComputeBounds();
    EXPECT_GT(b.size().x, 0.8f);
    EXPECT_LT(b.size().x, 3.0f);
    EXPECT_LT(b.size().z, 3.5f);
    vertexCounts.insert(m.VertexCount());
    ids.insert(std::string(SkinShapes()[static_cast<size_t>(i)].id));
  }
  EXPECT_EQ(vertexCounts.size(), SkinShapes().size());  // different geometry, not tints
  EXPECT_EQ(ids.size(), SkinShapes().size());
  // An index just outside either end gives an empty mesh instead of reading past the list.
  EXPECT_EQ(BuildSkinMesh(-1).VertexCount(), 0u);
  EXPECT_EQ(BuildSkinMesh(static_cast<int>(SkinShapes().size())).VertexCount(), 0u);
}

TEST(SkinMeshes, RegisteredAsNamedMeshesAndPictures) {
  // The names only exist after registration, which adds the skin meshes and their pictures along
  // with the component types.
  RegisterAllTypes();
  for (const SkinShape& s : SkinShapes()) {
    std::string name = "skin/" + std::string(s.id);
    EXPECT_TRUE(MeshCache::Shared().Find(name)) << name;
    SpriteRef pic = Sprite::Named(name);
    ASSERT_TRUE(pic) << name;
    EXPECT_GT(pic->rect.width, 0);
  }
}

TEST(SkinMeshes, TopViewCoversTheCraftAndLeavesCornersClear) {
  const int n = 64;
  // The picture is n x n pixels of four bytes, 64 * 64 * 4 = 16384 in all, with alpha in the last
  // byte of each pixel.
  std::vector<unsigned char> px = RasterizeTopView(BuildSkinMesh(0), n);
  ASSERT_EQ(px.size(), static_cast<size_t>(n * n * 4));
  int covered = 0;
  for (int i = 0; i < n * n; ++i) covered += px[static_cast<size_t>(i) * 4 + 3] == 255;
  // More than a tenth of the picture, 409 of 4096 pixels, has to be fully opaque; an empty or tiny
  // drawing would fail here.
  EXPECT_GT(covered, n * n / 10);
  EXPECT_EQ(px[3], 0);                                        // top-left corner
  EXPECT_EQ(px[static_cast<size_t>(n * n - 1) * 4 + 3], 0);  // bottom-right
  EXPECT_EQ(px[static_cast<size_t>((n / 2) * n + n / 2) * 4 + 3], 255);  // the body
  // A mesh without triangles leaves the picture fully transparent: 2 * 2 * 4 = 16 zero bytes.
  EXPECT_TRUE(std::vector<unsigned char>(16, 0) == RasterizeTopView(Mesh{}, 2));
}

// The attract flight is a replay file's path: its first craft's poses at the
// run's physics step, flown between the steps.
TEST(FlightRecordingFile, TakesARecordedRunsPathAndRefusesRunsWithoutOne) {
  replay::Replay run;
  run.clock.fixedDeltaTime = 0.5f;
  run.tracks = {
      {replay::Pose::From({0, 1, 0}, Quat::Identity()), replay::Pose::From({2, 3, 0}, Quat::Euler({0, 0, 10}))}};
  FlightRecording r;
  std::string why;
  ASSERT_TRUE(FlightRecording::FromReplay(run, r, why)) << why;
  EXPECT_FLOAT_EQ(r.Duration(), 0.5f);
  ReplaySample mid = r.At(0.25f);
  EXPECT_NEAR(mid.position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(mid.position.y, 2.0f, 1e-3f);
  EXPECT_NEAR(mid.rotation.EulerAngles().z, 5.0f, 0.05f);
  EXPECT_NEAR(r.At(-1).position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(r.At(99).position.x, 2.0f, 1e-3f);

  replay::Replay none = run, one = run;
  none.tracks.clear();
  one.tracks[0].resize(1);
  for (const replay::Replay* bad : {&none, &one}) {
    FlightRecording keep;
    keep.samples.push_back({{7, 7, 7}, Quat::Identity()});
    EXPECT_FALSE(FlightRecording::FromReplay(*bad, keep, why));
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(keep.samples.size(), 1u) << "a refused run leaves the old recording";
  }
}

// The shipped recording is a sound replay of the test course that flies the
// menu's copy of it from its start to past its finish line.
TEST(FlightRecordingFile, TheShippedAttractFlightIsAReplayOfTheCourse) {
  replay::Replay run;
  std::string why;
  ASSERT_TRUE(replay::ReadFile(std::string(HW_TEST_CONTENT_DIR) + "/replays/attract_level1.hwr", run, why)) << why;
  EXPECT_EQ(run.scene, "FlightTest");
  FlightRecording r;
  ASSERT_TRUE(FlightRecording::FromReplay(run, r, why)) << why;
  EXPECT_GT(r.Duration(), 10.0f);
  EXPECT_LT(r.samples.front().position.x, 1.0f);
  EXPECT_GT(r.samples.back().position.x, 70.0f);  // the finish line
}

TEST(MenuNavigation, NearestPicksTheClosestElementInTheAskedDirection) {
  // A 3 x 2 grid (y up) and one wide button below it.
  std::vector<UiRect> r = {{0, 100, 50, 50},   {100, 100, 50, 50}, {200, 100, 50, 50},
                           {0, 0, 50, 50},     {100, 0, 50, 50},   {200, 0, 50, 50},
                           {0, -100, 250, 50}};
  // dx and dy give the direction with y pointing up, and -1 as the expected value means nothing
  // lies that way. Indexes 0 to 2 are the top row, 3 to 5 the lower row and 6 the wide button.
  // From 6 upwards the answer is 4, whose centre at x = 125 matches that of the wide button.
  struct Case {
    int from, dx, dy, expected;
  };
  const Case cases[] = {{0, 1, 0, 1},  {1, 1, 0, 2},  {2, 1, 0, -1}, {0, 0, -1, 3}, {4, 0, 1, 1},
                        {4, -1, 0, 3}, {5, 0, -1, 6}, {6, 0, 1, 4},  {0, -1, 0, -1}, {0, 0, 1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(MenuNavigator::Nearest(r, c.from, c.dx, c.dy), c.expected) << c.from << " " << c.dx << "," << c.dy;
  // A title view: a wide button, two half-width ones under it, a row of small ones below.
  // Down goes to the next row, sideways stays in the row, up from the small row finds
  // the half-width button over it.
  std::vector<UiRect> title = {{-150, 0, 300, 40},    {-310, -130, 300, 40}, {10, -130, 300, 40},
                               {-130, -260, 80, 40}, {-40, -260, 80, 40},    {50, -260, 80, 40}};
  // Buttons 1 and 2 are equally far to either side, with centres at -160 and 160, and the earlier
  // one wins. Small button 4 lies straight below but a row further down, so the nearer row counts
  // for more than alignment.
  EXPECT_EQ(MenuNavigator::Nearest(title, 0, 0, -1), 1);
  EXPECT_EQ(MenuNavigator::Nearest(title, 1, 1, 0), 2);
  EXPECT_EQ(MenuNavigator::Nearest(title, 2, -1, 0), 1);
  EXPECT_EQ(MenuNavigator::Nearest(title, 3, 0, 1), 1);
  EXPECT_EQ(MenuNavigator::Nearest(title, 5, 0, 1), 2);
  EXPECT_EQ(MenuNavigator::Nearest(title, 4, 1, 0), 5);
  EXPECT_EQ(MenuNavigator::Nearest(title, 2, 0, -1), 5);
  // With nothing selected yet the first element is taken, whatever the direction; an empty list
  // gives -1.
  EXPECT_EQ(MenuNavigator::Nearest(r, -1, 1, 0), 0);
  EXPECT_EQ(MenuNavigator::Nearest({}, 0, 1, 0), -1);
}

TEST(FitInParentRule, ShrinksToFitAndNeverGrows) {
  // The tighter side decides, and the result is capped at 1: a width of 587 for 640 scales by
  // 587/640 here, a height of 600 for 640 by 600/640 below.
  EXPECT_FLOAT_EQ(FitInParent::FitScale({640, 640}, {587, 2000}), 587.0f / 640.0f);
  EXPECT_FLOAT_EQ(FitInParent::FitScale({640, 640}, {1000, 600}), 600.0f / 640.0f);
  EXPECT_FLOAT_EQ(FitInParent::FitScale({640, 640}, {1200, 700}), 1.0f);
  // A size of zero or negative space has no meaningful ratio, so the scale stays 1 and nothing is
  // divided by zero or flipped.
  EXPECT_FLOAT_EQ(FitInParent::FitScale({0, 640}, {10, 10}), 1.0f);
  EXPECT_FLOAT_EQ(FitInParent::FitScale({640, 640}, {-5, 10}), 1.0f);
}

class MenuWidgets : public WorldTest {
 protected:
  // The types are registered before a test adds its first component.
  MenuWidgets() { RegisterAllTypes(); }
};

TEST_F(MenuWidgets, TabsAndQualityOptionsShowOneAndIgnoreBadIndexes) {
  TabManager* tabs = Make("Tabs")->AddComponent<TabManager>();
  QualityButtonVisuals* q = Make("Quality")->AddComponent<QualityButtonVisuals>();
  for (int i = 0; i < 3; ++i) {
    tabs->tabs.push_back({Make("Panel"), Make("On"), Make("OnText")});
    q->options.push_back({Make("Active"), Make("ActiveText")});
  }
  // Both calls take effect at once; no frame is stepped before the checks.
  tabs->OpenTab(1);
  q->ShowOption(2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs->tabs[static_cast<size_t>(i)].panel->activeSelf(), i == 1);
    EXPECT_EQ(tabs->tabs[static_cast<size_t>(i)].activeText->activeSelf(), i == 1);
    EXPECT_EQ(q->options[static_cast<size_t>(i)].activeObj->activeSelf(), i == 2);
  }
  // With three entries, -1 and 3 are the nearest indexes outside the list. They must change
  // neither the current index nor what is shown.
  for (int bad : {-1, 3}) {
    tabs->OpenTab(bad);
    q->ShowOption(bad);
  }
  EXPECT_EQ(tabs->currentIndex, 1);
  EXPECT_EQ(q->currentIndex, 2);
  EXPECT_TRUE(q->options[2].activeObj->activeSelf());
  EXPECT_TRUE(tabs->tabs[1].panel->activeSelf());
}

TEST_F(MenuWidgets, HoverGrowsTheButtonAndLeavingRestoresIt) {
  GameObject* g = Make("Button");
  auto* h = g->AddComponent<hover_controller1>();
  h->hoverscale = 1.0f;
  h->hoverscalemax = 1.1f;
  PointerEventData e;
  // The handlers are called directly and set the scale at once, to hoverscalemax on entering and
  // back to hoverscale on leaving.
  h->OnPointerEnter(e);
  EXPECT_FLOAT_EQ(g->transform()->localScale().x, 1.1f);
  h->OnPointerExit(e);
  EXPECT_FLOAT_EQ(g->transform()->localScale().y, 1.0f);
  h->OnPointerClick(e);  // no source, no clip: nothing to play, nothing breaks
}

TEST_F(MenuWidgets, ControlHintsFollowTheDevice) {
  // Touch hints when the platform reports a touch screen (before any touch: the
  // hints are chosen at start) or the scene forces them; key hints otherwise.
  struct Case {
    bool forced, deviceTouch;
  };
  for (Case k : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    OverrideDevice(DeviceReport{k.deviceTouch, {}});
    GameObject* t = Make("TouchHint");
    GameObject* c = Make("ClickHint");
    GameObject* g = Make("Hints");
    g->SetActive(false);
    auto* m = g->AddComponent<MobileExtraUI>();
    m->TouchToControlImage = {t, nullptr};
    m->ClickToControlImage = {c};
    m->forceTouch = k.forced;
    g->SetActive(true);
    Step();
    const bool touch = k.forced || k.deviceTouch;
    EXPECT_EQ(t->activeSelf(), touch) << k.forced << k.deviceTouch;
    EXPECT_EQ(c->activeSelf(), !touch) << k.forced << k.deviceTouch;
  }
  OverrideDevice(std::nullopt);
}

}  // namespace
}  // namespace hw::test
