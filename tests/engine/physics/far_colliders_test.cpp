// Static colliders far along X from every body are posed only every few steps:
// near ones follow every move at once, a far one moved onto a body is met within
// eight steps, and a query finds one moved to its spot within eight queries.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace hw::test {
namespace {

using Strings = std::vector<std::string>;

class FarColliders : public PhysicsTest {};

TEST_F(FarColliders, ANearStaticColliderMovedOntoABodyIsMetAtOnce) {
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.25f);
  Record(craft);
  Body(craft);
  BoxCollider* gate = Box("gate", {10, 0, 0}, {0.4f, 2, 2}, true);
  Physics(3);
  gate->transform()->set_position({0, 0, 0});
  Physics(1);
  EXPECT_EQ(Events(), (Strings{"craft enter gate"}));
}

TEST_F(FarColliders, AFarStaticColliderMovedOntoABodyIsMetWithinEightSteps) {
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.25f);
  Record(craft);
  Body(craft);
  BoxCollider* gate = Box("gate", {200, 0, 0}, {0.4f, 2, 2}, true);
  Physics(3);
  gate->transform()->set_position({0, 0, 0});
  int steps = 0;
  while (Events().empty() && steps < 20) Physics(1), ++steps;
  EXPECT_EQ(Events(), (Strings{"craft enter gate"}));
  EXPECT_LE(steps, 8);
}

TEST_F(FarColliders, AQueryFindsCollidersNearItAtOnceAndOnesMovedFromFarSoon) {
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.25f);
  Body(craft);
  BoxCollider* nearBlock = Box("near", {240, 0, 0}, {1, 1, 1});
  BoxCollider* farBlock = Box("far", {400, 0, 0}, {1, 1, 1});
  Physics(4);
  PhysicsWorld& pw = PhysicsWorld::Of(*world);
  std::vector<Collider*> hits;
  nearBlock->transform()->set_position({250, 0, 0});  // within reach of the queried spot
  pw.OverlapSphere({250, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, true, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], nearBlock);
  nearBlock->transform()->set_position({240, 0, 0});
  farBlock->transform()->set_position({250, 0, 0});
  int queries = 1;
  for (pw.OverlapSphere({250, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, true, hits); hits.empty() && queries < 20; ++queries)
    pw.OverlapSphere({250, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, true, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], farBlock);
  EXPECT_LE(queries, 8);
}

}  // namespace
}  // namespace hw::test
