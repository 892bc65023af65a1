/*
 * Checks the rotation and vector maths on their own, then transforms in a hierarchy: world against
 * local poses, re-parenting, paths and sibling order.
 */
#include "engine/core/math.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

using TransformTest = test::WorldTest;

// Compares by component with a tolerance, since the values pass through floating-point rotations.
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles come back in the range from 0 up to 360: -10 reads as 350, and 400 as 40.
TEST(MathTest, EulerRoundTripAndRangeTable) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},   {{0, 0, -45}, {0, 0, 315}},     {{30, 400, 0}, {30, 40, 0}},
      {{-30, -20, -10}, {330, 340, 350}},
  };
  for (auto& c : cases) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    ExpectVec(e, c.out, 2e-3f);
    EXPECT_GE(e.x, 0.0f);
    EXPECT_LT(e.x, 360.0f);
  }
}

TEST(MathTest, EulerOrderIsZThenXThenY) {
  // Roll first, then pitch, then yaw: the forward axis is turned by pitch then yaw only.
  Quat q = Quat::Euler(0, 90, 0);
  ExpectVec(q * Vec3{0, 0, 1}, {1, 0, 0});
  Quat r = Quat::Euler(90, 0, 0);
  // A positive pitch turns the forward axis downwards.
  ExpectVec(r * Vec3{0, 0, 1}, {0, -1, 0});
  Quat both = Quat::Euler(0, 90, 90);
  ExpectVec(both * Vec3{1, 0, 0}, Quat::Euler(0, 90, 0) * (Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}));
}

TEST(MathTest, IsFiniteAndVectorEquality) {
  EXPECT_TRUE(IsFinite(1.0f));
  EXPECT_FALSE(IsFinite(NAN));
  EXPECT_FALSE(IsFinite(INFINITY));
  EXPECT_FALSE(IsFinite(-INFINITY));
  // Equality forgives a difference of about 1e-6 but not one of 1e-4.
  EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000001f));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.0001f));
}

TEST(MathTest, SlerpTakesTheShorterWay) {
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 350, 0);
  Vec3 mid = Quat::Slerp(a, b, 0.5f).EulerAngles();
  // The short way from 10 to 350 degrees passes through 0, the long way through 180. Results just
  // below 360 are folded to small negatives before comparing.
  EXPECT_NEAR(mid.y < 180 ? mid.y : mid.y - 360, 0.0f, 1e-3);
}

TEST_F(TransformTest, WorldAndLocalPosesThroughHierarchy) {
  GameObject* p = Make("p");
  p->transform()->set_position({10, 0, 0});
  p->transform()->set_rotation(Quat::Euler(0, 90, 0));
  p->transform()->set_localScale({2, 2, 2});
  GameObject* c = Make("c", p->transform());
  c->transform()->set_localPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
  // parent's (10, 0, 0).
  ExpectVec(c->transform()->position(), {12, 0, 0});
  c->transform()->set_position({10, 5, 0});
  ExpectVec(c->transform()->localPosition(), {0, 2.5f, 0});
  // Re-parenting keeps the world pose.
  c->transform()->SetParent(nullptr);
  ExpectVec(c->transform()->position(), {10, 5, 0});
  // The parent's scale of 2 moves into the child's own, so its world size stays.
  ExpectVec(c->transform()->localScale(), {2, 2, 2});
  EXPECT_EQ(scene->rootCount(), 2);
}

TEST_F(TransformTest, FindPathAndSiblingOrder) {
  GameObject* a = Make("A");
  GameObject* b = Make("B", a->transform());
  Make("C", b->transform());
  GameObject* d = Make("D", a->transform());
  EXPECT_EQ(a->transform()->Find("B/C")->gameObject()->Path(), "A/B/C");
  EXPECT_EQ(world->FindByPath("A/B/C")->name(), "C");
  EXPECT_EQ(world->FindByPath("A/X"), nullptr);
  // D was added after B, so index 0 has to move it forward.
  d->transform()->SetSiblingIndex(0);
  EXPECT_EQ(a->transform()->GetChild(0)->gameObject(), d);
}

}  // namespace
}  // namespace hw
