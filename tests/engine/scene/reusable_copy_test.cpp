#include "engine/scene/reusable_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_types.h"
#include "engine/tween/tweens.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Draws a seed when built, as the game's particle systems and rings do, and on
// reuse records the order it was put back in and draws again.
struct SeedProbe : Component {
  static inline std::vector<std::string> reused;
  int count = 0;  // changed in play; put back by OnReuse
  std::uint32_t seed = Random::NextSeed();
  void OnReuse() override {
    reused.push_back(gameObject()->name() + ":" + std::to_string(order));
    count = 0;
    seed = Random::NextSeed();
  }
  int order = 0;
};
// Added by an entry that uses a template (built after the template's children).
struct LateProbe : SeedProbe {};
struct Added : Component {};

class ReusableCopyTest : public WorldTest {
 protected:
  ReusableCopyTest() {
    RegisterSceneTypes();
    static bool registered = false;
    if (!registered) {
      registered = true;
      Registry::Register<SeedProbe>("SeedProbe").Field("count", &SeedProbe::count).Field("order", &SeedProbe::order);
      Registry::Register<LateProbe>("LateProbe").Field("count", &LateProbe::count).Field("order", &LateProbe::order);
    }
    SeedProbe::reused.clear();
    // A piece: a coin that is collected, a broken part shown in play, and an entry
    // that adds a component to a template whose children are built first.
    content.Write("templates/Coin.json", R"({"object": {"name": "Coin", "components": [{"type": "SeedProbe",
      "fields": {"order": 1}}], "children": [{"name": "Glint", "components": [{"type": "SeedProbe",
      "fields": {"order": 2}}]}]}})");
    content.Write("templates/Piece.json", R"({"object": {"name": "Piece", "components": [{"type": "SeedProbe",
      "fields": {"order": 0}}], "children": [
        {"template": "Coin", "name": "Coin", "position": [2, 3, 0], "components": [{"type": "LateProbe",
         "fields": {"order": 3}}]},
        {"name": "Broken", "active": false, "scale": [1, 2, 1],
         "children": [{"name": "Part", "position": [0, 1, 0]}]}]}})");
  }
  GameObject* Child(GameObject* root, const char* path) {
    Transform* t = root->transform();
    std::string p = path;
    for (std::size_t at = 0; at <= p.size();) {
      const std::size_t end = p.find('/', at);
      const std::string name = p.substr(at, end == std::string::npos ? std::string::npos : end - at);
      Transform* next = nullptr;
      for (Transform* c : t->children())
        if (c->gameObject()->name() == name) next = c;
      if (!next) return nullptr;
      t = next;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return t->gameObject();
  }
  TempContent content;
};

TEST_F(ReusableCopyTest, PlayIsUndoneAndTheCopyStartsAgainAsANewOneWould) {
  GameObject* piece = InstantiateTemplate("Piece", {10, 0, 0}, Quat::Identity());
  ASSERT_NE(piece, nullptr);
  ReusableCopy copy;
  copy.Capture(piece);
  const Json built = SerializeObject(piece);
  ASSERT_TRUE(copy.Restorable());

  // Play: the coin is collected (hidden, as DestroyOrHide does inside a kept copy),
  // it spins, its collider goes off; the broken ring shows, its part falls with a
  // body added; a counter changes.
  GameObject* coin = Child(piece, "Coin");
  GameObject* part = Child(piece, "Broken/Part");
  coin->transform()->set_localRotation(Quat::Euler({0, 90, 0}));
  coin->GetComponent<LateProbe>()->set_enabled(false);
  DestroyOrHide(coin);
  Child(piece, "Broken")->SetActive(true);
  part->transform()->set_localPosition({5, -7, 1});
  part->transform()->set_localScale({0.1f, 0.1f, 0.1f});
  part->AddComponent<Added>();
  piece->GetComponent<SeedProbe>()->count = 9;
  Step(1);
  EXPECT_FALSE(coin->IsDestroyRequested());
  EXPECT_FALSE(coin->activeSelf());
  ASSERT_TRUE(copy.Restorable());

  copy.Hide();
  EXPECT_FALSE(piece->activeSelf());
  copy.Restore();
  EXPECT_FALSE(piece->activeSelf()) << "the caller shows it";
  Step(1);  // the added body goes at the frame's end
  EXPECT_EQ(part->GetComponent<Added>(), nullptr);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_TRUE(coin->GetComponent<LateProbe>()->enabled());
  EXPECT_FALSE(Child(piece, "Broken")->activeSelf());
  EXPECT_EQ(part->transform()->localPosition(), Vec3(0, 1, 0));
  // Put back in the order built: the coin template's own component and its child
  // before the component the piece's entry adds to the coin.
  EXPECT_EQ(SeedProbe::reused, (std::vector<std::string>{"Piece:0", "Coin:1", "Glint:2", "Coin:3"}));
  piece->SetActive(true);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_EQ(SerializeObject(piece), built);
}

TEST_F(ReusableCopyTest, ReuseDrawsFromTheRunsNumbersWhatBuildingANewCopyDraws) {
  Random::SetRunSeed(77);
  const Random::RunState start = Random::SaveRunState();
  GameObject* fresh = InstantiateTemplate("Piece");
  ASSERT_NE(fresh, nullptr);
  const Random::RunState afterBuilding = Random::SaveRunState();
  std::vector<std::uint32_t> freshSeeds;
  for (SeedProbe* p : fresh->GetComponentsInChildren<SeedProbe>(true)) freshSeeds.push_back(p->seed);

  ReusableCopy copy;
  copy.Capture(fresh);
  copy.Hide();
  Random::RestoreRunState(start);
  copy.Restore();
  const Random::RunState afterReuse = Random::SaveRunState();
  EXPECT_EQ(afterReuse.seeds, afterBuilding.seeds);
  EXPECT_EQ(afterReuse.shared, afterBuilding.shared);
  std::vector<std::uint32_t> reusedSeeds;
  for (SeedProbe* p : fresh->GetComponentsInChildren<SeedProbe>(true)) reusedSeeds.push_back(p->seed);
  EXPECT_EQ(reusedSeeds, freshSeeds);
}

TEST_F(ReusableCopyTest, ACopyThatLostPartsOrGainedObjectsCannotBeRestored) {
  struct Case {
    const char* what;
    void (*play)(GameObject* piece);
  } cases[] = {
      {"a child destroyed", [](GameObject* p) { Destroy(p->transform()->children()[0]->gameObject()); }},
      {"a child waiting to be destroyed",
       [](GameObject* p) { Destroy(p->transform()->children()[1]->gameObject(), 30.0f); }},
      {"a component destroyed", [](GameObject* p) { Destroy(p->GetComponent<SeedProbe>()); }},
      {"an object added below it", [](GameObject* p) { World::Get().CreateGameObject("Popup", p->transform()); }},
  };
  for (const Case& c : cases) {
    GameObject* piece = InstantiateTemplate("Piece");
    ASSERT_NE(piece, nullptr);
    ReusableCopy copy;
    copy.Capture(piece);
    c.play(piece);
    Step(1);
    EXPECT_FALSE(copy.Restorable()) << c.what;
  }
}

TEST_F(ReusableCopyTest, DestroyOrHideDestroysOutsideAKeptCopyAndHidesInsideOneAfterItsDelay) {
  Ref<GameObject> loose(InstantiateTemplate("Coin"));
  DestroyOrHide(loose.Get(), 0.5f);
  GameObject* piece = InstantiateTemplate("Piece");
  ReusableCopy copy;
  copy.Capture(piece);
  GameObject* coin = Child(piece, "Coin");
  DestroyOrHide(coin, 0.5f);
  Step(20, 0.02f);  // 0.4 s
  EXPECT_TRUE(coin->activeSelf());
  ASSERT_TRUE(loose);
  EXPECT_FALSE(loose->IsDestroyRequested());
  Step(10, 0.02f);
  EXPECT_FALSE(loose) << "outside a kept copy it is destroyed";
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_FALSE(coin->IsDestroyRequested());
  EXPECT_TRUE(copy.Restorable());

  // Hiding the copy cancels a pending hide and the copy's tweens: none of them reach
  // into its next use.
  copy.Restore();
  piece->SetActive(true);
  DestroyOrHide(coin, 0.5f);
  Tweens::DOScale(coin->transform(), {3, 3, 3}, 1.0f);
  copy.Hide();
  copy.Restore();
  piece->SetActive(true);
  Step(60, 0.02f);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_EQ(coin->transform()->localScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace hw::test
