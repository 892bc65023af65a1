#include "engine/scene/template_pool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_types.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Counts, across every copy, prewarm calls and how many copies are shown at once.
struct WarmProbe : Component {
  static inline int prewarmed = 0, shown = 0, mostShown = 0;
  void OnPrewarm() override { ++prewarmed; }
  void OnEnable() override { mostShown = std::max(mostShown, ++shown); }
  void OnDisable() override { --shown; }
};

class TemplatePoolTest : public WorldTest {
 protected:
  TemplatePoolTest() {
    RegisterSceneTypes();
    static bool registered = false;
    if (!registered) {
      registered = true;
      Registry::Register<WarmProbe>("WarmProbe");
    }
    WarmProbe::prewarmed = WarmProbe::shown = WarmProbe::mostShown = 0;
    content.Write("templates/Popup.json", R"({"object": {"name": "Popup", "children": [{"name": "Label"}]}})");
    content.Write("templates/Burst.json", R"({"object": {"name": "Burst", "components": [{"type": "WarmProbe"}],
      "children": [{"name": "Sparks", "active": false, "components": [{"type": "WarmProbe"}]}]}})");
  }
  TempContent content;
};

TEST_F(TemplatePoolTest, ReleasedCopiesAreHiddenAfterTheirTimeAndTakenAgain) {
  TemplatePool& pool = TemplatePool::Of(*world);
  GameObject* parent = Make("Canvas");
  GameObject* a = pool.Take("Popup", parent->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  GameObject* b = pool.Take("Popup");  // a is still taken: a second copy
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  pool.Release(a, 0.5f);
  StepSeconds(0.3f);
  EXPECT_TRUE(a->activeSelf());  // still on screen
  StepSeconds(0.3f);
  EXPECT_FALSE(a->activeSelf());
  // Taken again: the same object, shown, under its new parent.
  GameObject* again = pool.Take("Popup");
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->parent(), nullptr);
  EXPECT_EQ(pool.CopiesOf("Popup"), 2);
}

TEST_F(TemplatePoolTest, PrewarmedCopiesAreHiddenAndDestroyedOnesForgotten) {
  TemplatePool& pool = TemplatePool::Of(*world);
  pool.Prewarm("Popup", 3);
  EXPECT_EQ(pool.CopiesOf("Popup"), 3);
  pool.Prewarm("Popup", 2);  // already enough
  EXPECT_EQ(pool.CopiesOf("Popup"), 3);
  GameObject* g = pool.Take("Popup");
  ASSERT_NE(g, nullptr);
  world->Destroy(g);
  Step();
  EXPECT_EQ(pool.CopiesOf("Popup"), 2);
  GameObject* next = pool.Take("Popup");
  ASSERT_NE(next, nullptr);
  pool.Release(next, 0.0f);  // hidden at once
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(pool.Take("Missing"), nullptr);  // the loader says why
  EXPECT_TRUE(log.ContainsSubstring("Missing"));
}

TEST_F(TemplatePoolTest, PrewarmShowsTheNewCopiesTogetherThenHidesThemEachWarmedOnce) {
  // Shown together, the copies fill every list their showing joins to what showing
  // them together in play needs; each component, inactive ones too, is warmed once.
  TemplatePool& pool = TemplatePool::Of(*world);
  pool.Prewarm("Burst", 3);
  EXPECT_EQ(WarmProbe::prewarmed, 6);
  EXPECT_EQ(WarmProbe::mostShown, 3) << "the three roots were shown at the same time";
  EXPECT_EQ(WarmProbe::shown, 0);
  pool.Prewarm("Burst", 4);  // only the new copy is made and warmed
  EXPECT_EQ(WarmProbe::prewarmed, 8);
  EXPECT_EQ(pool.CopiesOf("Burst"), 4);
  GameObject* g = pool.Take("Burst");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(WarmProbe::prewarmed, 8) << "taking a copy warms nothing";
  EXPECT_EQ(WarmProbe::shown, 1);
}

}  // namespace
}  // namespace hw::test
