/*
 * Places colliders, runs fixed 0.02 s steps and compares the contact events with the exact
 * expected list. Recorders on the objects append to one shared log, which the fixture clears
 * before each test, so the order across objects is checked too. Within a pair, the side with the
 * lower instance id, here the object created first, is told first. An object without a recorder
 * still takes part in contacts but leaves no line.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw::test {
namespace {

using Strings = std::vector<std::string>;

class ContactEvents : public PhysicsTest {};

TEST_F(ContactEvents, TriggerEnterAndExitReachBothObjectsOnce) {
  // The ring's half width 0.1 plus the craft's radius 0.25 makes contact start and end at 0.35
  // from the centre. From -1 the craft gets there on step 4 and is out again on step 7.
  BoxCollider* ring = Box("ring", {0, 0, 0}, {0.2f, 2, 2}, true);
  Record(ring);
  SphereCollider* craft = Sphere("craft", {-1, 0, 0}, 0.25f);
  Record(craft);
  Rigidbody* rb = Body(craft);
  rb->velocity = {10, 0, 0};  // 0.2 per step
  Physics(3);
  EXPECT_TRUE(Events().empty());  // at -0.4: the gap is 0.05
  Physics(1);                     // at -0.2: touching
  EXPECT_EQ(Events(), (Strings{"ring enter craft", "craft enter ring"}));
  Physics(2);  // at 0 and 0.2, still inside: no repeat
  EXPECT_EQ(Events().size(), 2u);
  Physics(1);  // at 0.4, out the far side
  EXPECT_EQ(Events(), (Strings{"ring enter craft", "craft enter ring", "ring exit craft", "craft exit ring"}));
}

TEST_F(ContactEvents, SphereByABoxCornerGivesNoEnterThoughBoundsOverlap) {
  Record(Box("box", {0, 0, 0}, {2, 2, 2}, true));
  // The box corner is at 1 on each axis, so the centre is 0.2 away per axis, about 0.346 in all
  // and beyond the 0.3 radius. At 1.1 the distance drops to about 0.173.
  SphereCollider* s = Sphere("ball", {1.2f, 1.2f, 1.2f}, 0.3f);
  Body(s);
  Physics(3);
  ASSERT_TRUE(s->bounds().Intersects(Bounds({0, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(Events().empty());
  // Moved in to touch the corner: now it enters.
  s->transform()->set_position({1.1f, 1.1f, 1.1f});
  Physics(1);
  EXPECT_EQ(Events(), (Strings{"box enter ball"}));
}

// All three shapes overlap, but a pair needs a Rigidbody on at least one side before it is
// reported.
TEST_F(ContactEvents, StaticCollidersWithoutBodiesGiveNothing) {
  Record(Box("a", {0, 0, 0}, {1, 1, 1}, true));
  Record(Box("b", {0.5f, 0, 0}, {1, 1, 1}, true));
  Record(Sphere("c", {0, 0.5f, 0}, 0.5f));
  Physics(2);
  EXPECT_TRUE(Events().empty());
}

TEST_F(ContactEvents, KinematicBodyCountsForTriggers) {
  Record(Box("coin", {0, 0, 0}, {1, 1, 1}, true));
  BoxCollider* c = Box("craft", {0.2f, 0, 0}, {1, 1, 1});
  Body(c)->isKinematic = true;
  Physics(1);
  EXPECT_EQ(Events(), (Strings{"coin enter craft"}));
}

TEST_F(ContactEvents, CollisionEnterAgainstObstacleLayerCarriesTheOtherSide) {
  int obstacle = Layers::NameToLayer("Obstacle");
  ASSERT_GE(obstacle, 0);
  // The near face is at x = 1.5, so a craft of radius 0.5 touches it with its centre at 1.0, which
  // five steps of 0.2 reach.
  BoxCollider* wall = Box("wall", {2, 0, 0}, {1, 4, 4});
  wall->gameObject()->set_layer(obstacle);
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.5f);
  ContactRecorder* rec = Record(craft);
  Rigidbody* rb = Body(craft);
  rb->velocity = {10, 0, 0};
  Physics(5);
  ASSERT_EQ(rec->collisions, 1);
  const Collision& col = rec->last;
  EXPECT_EQ(col.collider, wall);
  EXPECT_EQ(col.gameObject, wall->gameObject());
  EXPECT_EQ(col.gameObject->layer(), obstacle);
  EXPECT_EQ(col.rigidbody, nullptr);
  ASSERT_EQ(col.contactCount, 1);
  EXPECT_NEAR(col.contacts[0].normal.x, -1.0f, 1e-4f);  // from the wall towards the craft
  EXPECT_NEAR(col.contacts[0].point.x, 1.5f, 1e-4f);
  // Relative velocity is the other side's minus the receiver's own: 0 - 10 = -10.
  EXPECT_NEAR(col.relativeVelocity.x, -10.0f, 1e-3f);
  // The craft was pushed out and stopped, and the contact is reported once.
  EXPECT_LE(craft->transform()->position().x, 1.0f + 1e-4f);
  EXPECT_NEAR(rb->velocity.x, 0.0f, 1e-5f);
  rb->velocity = {};
  Physics(3);
  EXPECT_EQ(rec->collisions, 1);
}

TEST_F(ContactEvents, IgnoredLayerPairsGiveNoEvents) {
  int obstacle = Layers::NameToLayer("Obstacle"), player = Layers::NameToLayer("Player");
  Box("wall", {0, 0, 0}, {1, 1, 1})->gameObject()->set_layer(obstacle);
  Box("ring", {0, 3, 0}, {1, 1, 1}, true);
  // The sphere reaches x = 0.1 and the wall ends at 0.5, so they overlap from the start and only
  // the ignored layer pair keeps the log empty. The ring at y = 3 is out of reach.
  SphereCollider* craft = Sphere("craft", {0.6f, 0, 0}, 0.5f);
  craft->gameObject()->set_layer(player);
  Record(craft);
  Body(craft);
  Physics::IgnoreLayerCollision(obstacle, player);
  // The layers are asked for in the opposite order, as the setting holds both ways round.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, obstacle));
  Physics(2);
  EXPECT_TRUE(Events().empty());
  Physics::IgnoreLayerCollision(obstacle, player, false);
  Physics(1);
  EXPECT_EQ(Events(), (Strings{"craft collide wall"}));
}

TEST_F(ContactEvents, SwitchedOffReportsExitAndOnAgainAFreshEnter) {
  BoxCollider* ring = Box("ring", {0, 0, 0}, {2, 2, 2}, true);
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.5f);
  Record(craft);
  Body(craft);
  Physics(1);
  EXPECT_EQ(Events(), (Strings{"craft enter ring"}));
  // Nothing moves in this test, so the exit and the second enter come from the enabled flag alone.
  ring->set_enabled(false);
  Physics(3);
  EXPECT_EQ(Events(), (Strings{"craft enter ring", "craft exit ring"}));
  ring->set_enabled(true);
  Physics(2);
  EXPECT_EQ(Events(), (Strings{"craft enter ring", "craft exit ring", "craft enter ring"}));
}

TEST_F(ContactEvents, DisabledColliderReportsNothingWhileDisabled) {
  BoxCollider* ring = Box("ring", {0, 0, 0}, {2, 2, 2}, true);
  Record(ring);
  ring->set_enabled(false);
  SphereCollider* craft = Sphere("craft", {-3, 0, 0}, 0.5f);
  Record(craft);
  Body(craft)->velocity = {10, 0, 0};
  // 40 steps of 0.2 carry the craft from -3 to 5, across the whole ring.
  Physics(40);  // flies right through it
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
  // Deactivating the object works the same.
  ring->set_enabled(true);
  ring->gameObject()->SetActive(false);
  // The craft still moves 0.2 per step, but after two steps it is only at 0.4, well inside the
  // ring's space.
  craft->transform()->set_position({0, 0, 0});
  Physics(2);
  EXPECT_TRUE(Events().empty());
}

TEST_F(ContactEvents, DestroyedColliderDuringContactIsDroppedQuietly) {
  BoxCollider* coin = Box("coin", {0, 0, 0}, {1, 1, 1}, true);
  Record(coin);
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.5f);
  Record(craft);
  Body(craft);
  Physics(1);
  ASSERT_EQ(Events().size(), 2u);
  Ref<Collider> coinRef(coin);
  // Destruction is deferred: the coin still exists during the next step and is gone when that
  // frame ends, which is when its pair must be dropped too.
  world->Destroy(coin->gameObject());
  Physics(1);  // removed at the end of the first frame
  EXPECT_FALSE(coinRef);
  Physics(3);
  EXPECT_EQ(Events().size(), 2u);  // no exit to or from a destroyed object
  EXPECT_EQ(PhysicsWorld::Of(*world).PairCount(), 0u);
  // A new trigger in the same place is entered normally.
  Record(Box("coin2", {0, 0, 0}, {1, 1, 1}, true));
  Physics(1);
  ASSERT_EQ(Events().size(), 4u);
  EXPECT_EQ(Events()[2], "craft enter coin2");  // the lower instance id's side first
  EXPECT_EQ(Events()[3], "coin2 enter craft");
}

// Destroys the object it touches from inside the contact handler.
class Collector : public Component {
 public:
  // The name is logged before the destroy request, so this line falls in call order among the
  // recorders' lines.
  void OnTriggerEnter(Collider* other) override {
    ContactLog().push_back("collect " + other->gameObject()->name());
    World::Get().Destroy(other->gameObject());
  }
};

TEST_F(ContactEvents, DestroyingInsideAHandlerKeepsLaterEventsSafe) {
  Record(Box("c1", {0, 0, 0}, {1, 1, 1}, true));
  Record(Box("c2", {0.1f, 0, 0}, {1, 1, 1}, true));
  // The craft is created after both coins, so each coin's recorder is told before the Collector
  // destroys that coin.
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.5f);
  craft->gameObject()->AddComponent<Collector>();
  Body(craft);
  Physics(1);
  // Both coins were entered in the same step; the destroyed ones still got their own call.
  EXPECT_EQ(Events(), (Strings{"c1 enter craft", "collect c1", "c2 enter craft", "collect c2"}));
  // The coins carry recorders, so an exit sent to either of them would add a line here.
  Physics(4);
  EXPECT_EQ(Events().size(), 4u);
}

TEST_F(ContactEvents, ColliderOnAChildReportsToTheBodyObjectToo) {
  GameObject* craft = At("craft", {0, 0, 0});
  craft->AddComponent<Rigidbody>()->useGravity = false;
  craft->AddComponent<ContactRecorder>();
  GameObject* wing = At("wing", {0, 0, 0}, craft->transform());
  // The collider sits on the child and the Rigidbody on the parent. Both get the enter event,
  // while the ring is told about the wing, the object that owns the collider.
  wing->AddComponent<SphereCollider>()->radius = 0.5f;
  wing->AddComponent<ContactRecorder>();
  Record(Box("ring", {0.5f, 0, 0}, {1, 1, 1}, true));
  Physics(1);
  // The wing (older, lower id) side first: its own object, then its body's object.
  EXPECT_EQ(Events(), (Strings{"wing enter ring", "craft enter ring", "ring enter wing"}));
}

TEST_F(ContactEvents, ContinuousBodyCannotTunnelThroughAThinTrigger) {
  // The gate is touched only within 0.275 of x = 1, and the craft's step ends at 0 and 2 both lie
  // outside that. Discrete mode therefore sees nothing, while Continuous reports the enter on the
  // crossing step and the exit one step later.
  for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
    ContactLog().clear();
    BoxCollider* gate = Box("gate", {1, 0, 0}, {0.05f, 3, 3}, true);
    SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.25f);
    Record(craft);
    Rigidbody* rb = Body(craft);
    rb->collisionDetectionMode = mode;
    rb->velocity = {100, 0, 0};  // 2 units per step: from 0 to 2 in one step, gate at 1
    Physics(1);
    if (mode == CollisionDetectionMode::Discrete) {
      EXPECT_TRUE(Events().empty());  // the step jumps over it
    } else {
      EXPECT_EQ(Events(), (Strings{"craft enter gate"}));
      Physics(1);
      EXPECT_EQ(Events(), (Strings{"craft enter gate", "craft exit gate"}));
    }
    // Both objects must be gone before the next mode runs, or the new pair would meet the old one
    // in the same place.
    world->Destroy(gate->gameObject());
    world->Destroy(craft->gameObject());
    Physics(1);
  }
}

TEST_F(ContactEvents, ContinuousBodyStopsAtAThinObstacle) {
  Box("wall", {1, 0, 0}, {0.05f, 3, 3});
  SphereCollider* craft = Sphere("craft", {0, 0, 0}, 0.25f);
  ContactRecorder* rec = Record(craft);
  Rigidbody* rb = Body(craft);
  rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
  rb->velocity = {100, 0, 0};
  Physics(1);
  EXPECT_EQ(rec->collisions, 1);
  // The wall's near face is at 0.975; without the sweep the craft would end this step at x = 2.
  EXPECT_LT(craft->transform()->position().x, 1.0f);
}

}  // namespace
}  // namespace hw::test
