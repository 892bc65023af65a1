// A shipped endless piece played through and kept for its next use: its coins
// collected, its rings passed, grazed (flashed red) and broken into falling parts,
// then hidden and put back. The piece laid again is, field by field, the piece a
// new copy of its template is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/reusable_copy.h"
#include "engine/scene/scene_loader.h"
#include "game/effects/crack_parts_rings.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

class EndlessPieceReuse : public CraftTest {
 protected:
  EndlessPieceReuse() {
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    RegisterAllTypes();
    UseScene("Endless");
  }
  // The craft meets a volume of the piece (what a contact with it hands the craft).
  void Meet(PlayerController* craft, GameObject* volume) {
    craft->HandleTriggerObject(volume);
    Step(3);
  }
  static Json WithoutGatheredParts(Json j) {
    for (Json& c : j["components"])
      if (c["type"] == "CrackPartsRings") {
        c["fields"].erase("crackParts");
        c["fields"].erase("partsRoot");
      }
    for (Json& child : j["children"]) child = WithoutGatheredParts(child);
    return j;
  }
  static std::vector<GameObject*> Tagged(GameObject* root, const char* tag) {
    std::vector<GameObject*> out;
    std::vector<Transform*> open{root->transform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
      for (Transform* c : t->children()) open.push_back(c);
    }
    return out;
  }
};

TEST_F(EndlessPieceReuse, APlayedPieceLaidAgainIsTheTemplatesPieceFieldByField) {
  const char* kPiece = "EndlessEasy1";
  const Vec3 at{0, 0, 0};
  GameObject* piece = InstantiateTemplate(kPiece, at, Quat::Identity());
  ASSERT_NE(piece, nullptr);
  ReusableCopy copy;
  copy.Capture(piece);
  PlayerController* craft = MakeCraft(1, {-20, 4.5f, 0});
  Step(1);
  StartFlying(craft);  // game time runs from here
  craft->GetComponent<Rigidbody>()->isKinematic = true;

  // Coins collected where they are; every ring passed through its hole, one grazed
  // just before it is put away (its red flash still on), the others broken apart.
  const std::vector<GameObject*> coins = Tagged(piece, "coin");
  ASSERT_GE(coins.size(), 3u);
  for (GameObject* coin : coins) Meet(craft, coin);
  for (GameObject* coin : coins) EXPECT_FALSE(coin->activeInHierarchy());
  std::vector<CrackPartsRings*> rings;
  for (CrackPartsRings* r : piece->GetComponentsInChildren<CrackPartsRings>(true))
    if (r->destructibleObject.Get()) rings.push_back(r);
  ASSERT_GE(rings.size(), 3u);
  for (GameObject* gate : Tagged(piece, "Ring")) Meet(craft, gate);
  for (std::size_t i = 1; i < rings.size(); ++i)
    rings[i]->ForceScheduleActivateAndExplode(0.0f, rings[i]->transform()->position());
  Step(20);
  int bodies = 0;
  for (CrackPartsRings* r : rings)
    if (GameObject* broken = r->destructibleObject.Get())
      bodies += static_cast<int>(broken->GetComponentsInChildren<Rigidbody>(true).size());
  EXPECT_GT(bodies, 0) << "the broken rings' parts fall with bodies of their own";
  // The parts shrink away, the broken rings are done.
  Step(60 * 6);
  Meet(craft, Tagged(rings[0]->gameObject(), "RingOut").front());  // a graze: the ring flashes red
  Step(2);
  ASSERT_TRUE(copy.Restorable());

  copy.Hide();
  Step(2);
  copy.Restore();
  piece->transform()->set_position(at);
  piece->SetActive(true);
  GameObject* fresh = InstantiateTemplate(kPiece, at, Quat::Identity());
  ASSERT_NE(fresh, nullptr);
  Step(1);
  for (GameObject* coin : coins) EXPECT_TRUE(coin->activeInHierarchy());
  for (CrackPartsRings* r : rings) {
    EXPECT_TRUE(r->objectToHideOnActivate->activeInHierarchy());
    EXPECT_FALSE(r->destructibleObject->activeSelf());
    EXPECT_EQ(r->destructibleObject->GetComponentsInChildren<Rigidbody>(true).size(), 0u);
  }
  // Every object, pose, flag and registered field (materials' colours included),
  // but for what a broken ring gathers when it first wakes (its parts, found the
  // same way every time): a new copy's broken rings have not woken yet.
  EXPECT_EQ(WithoutGatheredParts(SerializeObject(piece)).dump(1), WithoutGatheredParts(SerializeObject(fresh)).dump(1));

  // Laid again, a ring breaks again: its parts fall with bodies of their own.
  rings[1]->ForceScheduleActivateAndExplode(0.0f, rings[1]->transform()->position());
  Step(20);
  EXPECT_GT(rings[1]->destructibleObject->GetComponentsInChildren<Rigidbody>(true).size(), 0u);
  EXPECT_FALSE(rings[1]->objectToHideOnActivate->activeSelf());
}

}  // namespace
}  // namespace hw::test
