#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class Marker : public Component {};

using HandlesTest = test::WorldTest;

TEST_F(HandlesTest, HandleToDestroyedObjectAndComponentReadsEmpty) {
  GameObject* g = Make("a");
  auto* m = g->AddComponent<Marker>();
  Ref<GameObject> hg(g);
  Ref<Marker> hm(m);
  Ref<Component> hbase(hm);
  EXPECT_EQ(hg.Get(), g);
  EXPECT_EQ(hbase.Get(), m);
  Destroy(g);
  Step();
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hm);
  EXPECT_FALSE(hbase);
  EXPECT_TRUE(hm == nullptr);
}

TEST_F(HandlesTest, ReusedSlotDoesNotRevive) {
  Ref<GameObject> old(Make("a"));
  Destroy(old.Get());
  Step();
  // New objects may take the freed slot; the old handle must not see them.
  for (int i = 0; i < 10; ++i) Make("b");
  EXPECT_FALSE(old);
}

TEST_F(HandlesTest, DestroyingOnlyAComponentKeepsTheObject) {
  GameObject* g = Make("a");
  Ref<Marker> m(g->AddComponent<Marker>());
  Destroy(m.Get());
  EXPECT_EQ(g->GetComponent<Marker>(), nullptr);  // hidden from lookups at once
  Step();
  EXPECT_FALSE(m);
  EXPECT_TRUE(Ref<GameObject>(g));
  EXPECT_EQ(g->components().size(), 1u);  // the transform
}

}  // namespace
}  // namespace hw
