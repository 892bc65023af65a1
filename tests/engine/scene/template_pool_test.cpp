#include "engine/scene/template_pool.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_types.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class TemplatePoolTest : public WorldTest {
 protected:
  TemplatePoolTest() {
    RegisterSceneTypes();
    content.Write("templates/Popup.json", R"({"object": {"name": "Popup", "children": [{"name": "Label"}]}})");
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

}  // namespace
}  // namespace hw::test
