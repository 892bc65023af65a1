// Static colliders live in an index posed once: these check that moving them (or
// a parent), re-parenting them, changing their shape, giving them a body and
// destroying them is seen, and that a still level costs no posing at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw::test {
namespace {

class StaticIndexTest : public PhysicsTest {
 protected:
  // A small probe body at the origin that records its trigger events.
  SphereCollider* Probe() {
    SphereCollider* s = Sphere("probe", {0, 0, 0}, 0.25f);
    Body(s);
    Record(s);
    return s;
  }
  PhysicsWorld& Pw() { return PhysicsWorld::Of(*world); }
};

TEST_F(StaticIndexTest, AStillLevelIsPosedOnceAndNeverAgain) {
  for (int i = 0; i < 100; ++i) Box("gate", {i * 2.0f + 5, 0, 0}, {0.2f, 2, 2}, true);
  Probe();
  Physics(1);
  const auto posed = Pw().StaticPoseCount();
  EXPECT_EQ(posed, 100u);
  Physics(50);
  EXPECT_EQ(Pw().StaticPoseCount(), posed);
}

TEST_F(StaticIndexTest, MovingAStaticOrItsParentIsSeenAtTheNextStep) {
  Probe();
  GameObject* holder = At("holder", {10, 0, 0});
  GameObject* child = At("block", {10, 0, 0}, holder->transform());
  auto* box = child->AddComponent<BoxCollider>();
  box->isTrigger = true;
  BoxCollider* loose = Box("loose", {0, 20, 0}, {1, 1, 1}, true);
  Physics(2);
  EXPECT_TRUE(Events().empty());

  holder->transform()->set_position({0, 0, 0});  // the parent moves, the child goes with it
  Physics(1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "probe enter block");

  loose->transform()->set_localPosition({0, 0.5f, 0});
  Physics(1);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[1], "probe enter loose");

  loose->transform()->set_localScale({0.1f, 0.1f, 0.1f});  // shrinks away from the probe
  Physics(1);
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[2], "probe exit loose");
}

TEST_F(StaticIndexTest, RepositioningThroughRotationAndReparentingIsSeen) {
  Probe();
  BoxCollider* bar = Box("bar", {0, 3, 0}, {0.2f, 1, 0.2f}, true);  // above the probe
  Physics(1);
  EXPECT_TRUE(Events().empty());
  bar->transform()->Rotate({0, 0, 0});  // no real turn: nothing
  Physics(1);
  EXPECT_TRUE(Events().empty());
  GameObject* far = At("far", {100, 0, 0});
  bar->transform()->SetParent(far->transform(), /*worldPositionStays=*/false);
  Physics(1);
  EXPECT_TRUE(Events().empty());
  bar->transform()->SetParent(nullptr, false);  // back above the probe
  Physics(1);
  EXPECT_TRUE(Events().empty());
  bar->transform()->set_position({0, 0.5f, 0});
  Physics(1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "probe enter bar");
  // The old parent no longer carries the bar: moving it changes nothing.
  far->transform()->set_position({0, 0, 0});
  Physics(1);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(StaticIndexTest, AShapeChangedInCodeIsSeenOnceAnnounced) {
  Probe();
  BoxCollider* b = Box("grower", {2, 0, 0}, {1, 1, 1}, true);
  Physics(1);
  b->size = {4, 1, 1};
  b->ShapeChanged();
  Physics(1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0], "probe enter grower");
}

TEST_F(StaticIndexTest, LongFloorsAndCeilingsAreFoundAnywhereAlongThem) {
  SphereCollider* probe = Probe();
  BoxCollider* floor = Box("floor", {500, -1, 0}, {1000, 1, 4});
  BoxCollider* gate = Box("gate", {3, 0, 0}, {0.2f, 2, 2}, true);
  Physics(1);
  for (float x : {0.0f, 250.0f, 999.0f}) {
    probe->transform()->set_position({x, -0.4f, 0});
    EXPECT_THAT(Physics::OverlapSphere({x, -0.4f, 0}, 0.25f, Physics::AllLayers, false),
                ::testing::UnorderedElementsAre(floor, probe))
        << x;
  }
  probe->transform()->set_position({0, 5, 0});
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.25f), (std::vector<Collider*>{gate}));
  // The body resting on the floor reports its contact.
  probe->transform()->set_position({600, -0.3f, 0});
  Physics(1);
  EXPECT_EQ(Events().back(), "probe collide floor");
}

TEST_F(StaticIndexTest, AStaticThatGetsABodyMovesWithItAndBackWhenTheBodyGoes) {
  Probe();
  BoxCollider* crate = Box("crate", {3, 0, 0}, {1, 1, 1}, true);
  Physics(1);
  Rigidbody* rb = Body(crate);
  rb->velocity = {-20, 0, 0};
  Physics(10);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0], "probe enter crate");
  world->Destroy(rb);
  Physics(1);
  crate->transform()->set_position({40, 0, 0});  // a static again: watched again
  Physics(1);
  EXPECT_EQ(Events().back(), "probe exit crate");
}

TEST_F(StaticIndexTest, QueriesKeepTheirOrderAcrossBodiesAndStatics) {
  SphereCollider* probe = Probe();  // a body at x = 0
  BoxCollider* right = Box("right", {0.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  BoxCollider* left = Box("left", {-0.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  BoxCollider* gone = Box("gone", {0.3f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Physics(1);
  world->Destroy(gone->gameObject());  // destroyed this frame: no longer found
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (std::vector<Collider*>{left, probe, right}));
  Collider* buf[2];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buf, 2), 2);
  EXPECT_EQ(buf[0], left);
  EXPECT_EQ(buf[1], probe);
}

TEST_F(StaticIndexTest, ManyRemovalsAndAdditionsKeepTheIndexExact) {
  Probe();
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 60; ++i) boxes.push_back(Box("b", {std::fmod(i * 7.3f, 30.0f) - 15, 0, 0}, {0.4f, 0.4f, 0.4f}, true));
  Physics(1);
  for (int i = 0; i < 60; i += 3) boxes[static_cast<size_t>(i)]->set_enabled(false);
  for (int i = 1; i < 60; i += 3) boxes[static_cast<size_t>(i)]->transform()->set_position({i * 0.5f - 15, 0.1f, 0});
  Physics(1);
  // The index answers exactly what a brute-force test over enabled boxes says.
  for (float x = -16; x < 16; x += 0.37f) {
    Shape probe;
    probe.center = {x, 0, 0};
    probe.radius = 0.5f;
    size_t want = 0;
    for (BoxCollider* b : boxes)
      if (b->enabled() && ShapeContact(probe, b->ComputeShape(), nullptr)) ++want;
    size_t got = 0;
    for (Collider* c : Physics::OverlapSphere({x, 0, 0}, 0.5f))
      if (c->gameObject()->name() == "b") ++got;
    EXPECT_EQ(got, want) << x;
  }
}

}  // namespace
}  // namespace hw::test
