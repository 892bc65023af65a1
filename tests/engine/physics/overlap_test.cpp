/*
 * Asks which colliders a sphere touches and checks the exact result, its order and its filters.
 * Most queries run without a physics step before them, because a query must use the colliders'
 * current places and not those of the last step.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw::test {
namespace {

class OverlapTest : public PhysicsTest {};

TEST_F(OverlapTest, FindsExactShapesIncludingTriggersByDefault) {
  BoxCollider* coin = Box("coin", {2, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  SphereCollider* rock = Sphere("rock", {-2, 0, 0}, 0.5f);
  // The nearest corner is at (2, 2, 0), about 2.83 from the centre, so a radius of 2 misses it.
  Box("corner", {2.5f, 2.5f, 0}, {1, 1, 1});  // bounds reach the sphere, the box does not
  Box("far", {50, 0, 0}, {1, 1, 1});
  // No step has run: queries see colliders at once.
  auto hits = Physics::OverlapSphere({0, 0, 0}, 2.0f);
  EXPECT_EQ(hits, (std::vector<Collider*>{rock, coin}));  // lowest X first
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, Physics::AllLayers, false), (std::vector<Collider*>{rock}));
}

TEST_F(OverlapTest, SeesTransformsMovedSinceTheLastStep) {
  BoxCollider* coin = Box("coin", {10, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Physics(1);
  // The coin now starts at x = 0.25, inside the 0.5 radius, though no step has run since the move.
  coin->transform()->set_position({0.5f, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f).size(), 1u);
}

TEST_F(OverlapTest, LayerMaskAndDisabledCollidersFilter) {
  int coinLayer = Layers::NameToLayer("Coin");
  BoxCollider* a = Box("a", {0, 0, 0}, {1, 1, 1}, true);
  a->gameObject()->set_layer(coinLayer);
  BoxCollider* b = Box("b", {0.2f, 0, 0}, {1, 1, 1});
  // Without the enabled check, this box would turn up in the second query, whose mask lets through
  // every layer but the coin's.
  Box("c", {0.4f, 0, 0}, {1, 1, 1})->set_enabled(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, 1u << coinLayer), (std::vector<Collider*>{a}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1u << coinLayer)), (std::vector<Collider*>{b}));
}

TEST_F(OverlapTest, NonAllocatingVariantStopsAtTheBufferSize) {
  for (int i = 0; i < 5; ++i) Box("c", {i * 0.1f, 0, 0}, {1, 1, 1}, true);
  Collider* buf[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buf, 3), 3);
  // All five boxes are in range, so the last slot being filled shows the whole buffer is used
  // before the search stops.
  EXPECT_NE(buf[2], nullptr);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buf, 0), 0);
  // A negative radius finds nothing, even with a box centred on the queried point.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1.0f, buf, 3), 0);
}

}  // namespace
}  // namespace hw::test
