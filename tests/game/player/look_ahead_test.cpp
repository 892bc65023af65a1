// How far ahead of the craft the play camera sees on the shipped level scene: a
// phone held upright sees at least as many world units of the way ahead as a
// 16:9 screen, with the craft in the left third, and keeps it after the combo's
// camera move.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/camera.h"
#include "game/player/aspect_field_of_view.h"
#include "game/player/player_controller.h"
#include "tests/support/shipped_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class LookAhead : public WorldTest {
 protected:
  LookAhead() { UseShippedContent(); }
  ~LookAhead() override {
    world.reset();
    Prefs::Use(nullptr);
    Camera::SetScreenSize(1280, 720);
  }

  struct View {
    float ahead = 0;    // world units seen ahead of the craft, at its depth
    float craftAt = 0;  // the craft's place across the screen, 0 left edge .. 1 right edge
  };

  // The level scene on a screen of this size, the camera settled on the waiting
  // craft (its smoothing runs on real time while the game waits); with comboStop
  // the run manager has stopped a combo first.
  View Measure(int width, int height, bool comboStop) {
    Camera::SetScreenSize(width, height);
    NewWorld("Test");
    EXPECT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
    Step(2);
    auto* craft = world->FindObjectOfType<PlayerController>();
    Camera* cam = Camera::main();
    if (!craft || !cam) {
      ADD_FAILURE() << "the level scene has no craft or no main camera";
      return {};
    }
    if (comboStop) craft->StopRingVisualsExternal();
    StepSeconds(1.0f);
    Vec3 p = craft->transform()->position();
    float depth = p.z - cam->transform()->position().z;
    Vec3 left = cam->ViewportToWorldPoint({0.0f, 0.5f, depth});
    Vec3 right = cam->ViewportToWorldPoint({1.0f, 0.5f, depth});
    return {right.x - p.x, (p.x - left.x) / (right.x - left.x)};
  }
};

TEST_F(LookAhead, PortraitScreensSeeAsFarAheadAsTheWideOne) {
  const struct { int w, h; } narrow[] = {{720, 1280}, {390, 844}, {700, 700}};
  for (bool comboStop : {false, true}) {
    const View wide = Measure(1280, 720, comboStop);
    ASSERT_GT(wide.ahead, 1.0f);
    for (auto s : narrow) {
      const View v = Measure(s.w, s.h, comboStop);
      EXPECT_GE(v.ahead, wide.ahead - 0.05f) << s.w << "x" << s.h << " combo stopped " << comboStop;
      // The same framing as the wide screen: the craft keeps its place across it.
      EXPECT_NEAR(v.craftAt, wide.craftAt, 0.02f) << s.w << "x" << s.h << " combo stopped " << comboStop;
    }
    if (!comboStop) {
      EXPECT_GT(wide.craftAt, 0.2f);
      EXPECT_LT(wide.craftAt, 1.0f / 3.0f);
    }
  }
}

TEST(LookAheadRule, NarrowScreensPullTheCameraBackForWhatTheViewCannotWiden) {
  struct Case {
    float aspect, reference, scale;
  };
  for (const Case& c :
       {Case{16.0f / 9.0f, 1.7778f, 1.0f}, Case{21.0f / 9.0f, 1.7778f, 1.0f}, Case{0.5625f, 1.7778f, 1.7082f},
        Case{390.0f / 844.0f, 1.7778f, 1.8639f}, Case{0.5625f, 0.0f, 1.0f}, Case{0.0f, 1.7778f, 1.0f}})
    EXPECT_NEAR(AspectFieldOfView::DistanceScaleFor(c.aspect, 60.0f, 62.0f, 100.0f, c.reference), c.scale, 0.002f)
        << c.aspect << " " << c.reference;
}

}  // namespace
}  // namespace hw::test
