/*
 * Checks the exact shape tests and the closest-point queries of colliders. The first half builds
 * Shape values by hand, with no world, and passes them to ShapeContact: a table of pairs settles
 * whether shapes overlap, then single cases pin down normal, depth and contact point. The second
 * half makes real colliders through the physics fixture, poses them by transform, and compares
 * ClosestPoint with hand-worked world positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/shape.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw {
namespace {

// Takes half extents, so {1, 1, 1} is a cube with sides of 2. The axes are the unit vectors turned
// by r and stay unit length, as half alone carries the size.
Shape MakeBox(Vec3 c, Vec3 half, Quat r = Quat::Identity()) {
  Shape s;
  s.type = ShapeType::Box;
  s.center = c;
  s.half = half;
  s.axis[0] = r * Vec3{1, 0, 0};
  s.axis[1] = r * Vec3{0, 1, 0};
  s.axis[2] = r * Vec3{0, 0, 1};
  return s;
}
Shape MakeSphere(Vec3 c, float r) {
  Shape s;
  s.type = ShapeType::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}
// a and b are the ends of the inner segment; the round caps reach r beyond them, so the full
// length is |b - a| + 2r.
Shape MakeCapsule(Vec3 a, Vec3 b, float r) {
  Shape s;
  s.type = ShapeType::Capsule;
  s.p0 = a;
  s.p1 = b;
  s.center = (a + b) * 0.5f;
  s.radius = r;
  return s;
}

// One row of the pair table. The name becomes part of the generated test's name, so it must be
// unique and made of characters GoogleTest accepts there.
struct OverlapCase {
  std::string name;
  Shape a, b;
  bool overlap;
};

// Turned this way, a box of half extent 1 has its edge at sqrt(2) = 1.414 along X and Y, while its
// faces stand at distance 1 along the diagonals. The rotated cases below rest on these two
// numbers.
const Quat k45z = Quat::Euler(0, 0, 45);

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesExactGeometryBothWays) {
  const OverlapCase& c = GetParam();
  // Every case is one where the bounding boxes alone would give the wrong answer or a
  // near miss, so a box test in place of the exact one fails here.
  ShapeContactInfo ab, ba;
  EXPECT_EQ(ShapeContact(c.a, c.b, &ab), c.overlap);
  EXPECT_EQ(ShapeContact(c.b, c.a, &ba), c.overlap);
  if (c.overlap) {
    // Shapes that barely touch may come out a rounding error below zero.
    EXPECT_GE(ab.depth, -1e-5f);
    EXPECT_NEAR(ab.normal.Magnitude(), 1.0f, 1e-4f);
    // The normal flips with the order.
    EXPECT_LT((ab.normal + ba.normal).Magnitude(), 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlap,
    ::testing::Values(
        // Sphere near a box corner: bounds overlap, the shapes do not (corner gap 0.2*sqrt(3) > 0.3).
        OverlapCase{"SphereNearBoxCorner", MakeSphere({1.2f, 1.2f, 1.2f}, 0.3f), MakeBox({0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"SphereTouchingBoxFace", MakeSphere({1.25f, 0, 0}, 0.3f), MakeBox({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"SphereInsideBox", MakeSphere({0.1f, 0, 0}, 0.1f), MakeBox({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"SphereNearRotatedBoxEdge", MakeSphere({1.2f, 1.2f, 0}, 0.2f), MakeBox({0, 0, 0}, {1, 1, 1}, k45z), false},
        OverlapCase{"SpheresApart", MakeSphere({0, 0, 0}, 0.5f), MakeSphere({1.01f, 0, 0}, 0.5f), false},
        OverlapCase{"SpheresTouching", MakeSphere({0, 0, 0}, 0.5f), MakeSphere({0.99f, 0, 0}, 0.5f), true},
        // Two boxes, one turned 45 degrees: their bounds overlap, the boxes do not.
        OverlapCase{"RotatedBoxCornerGap", MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, k45z), MakeBox({1.0f, 1.0f, 0}, {0.5f, 0.5f, 0.5f}), false},
        OverlapCase{"RotatedBoxTipInFace", MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, k45z), MakeBox({1.1f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        // Crossed edges: every face axis overlaps, only an edge cross product separates.
        OverlapCase{"BoxesSeparatedByEdgeAxis", MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler(45, 0, 0)),
                    MakeBox({0, 1.45f, 0.0f}, {0.5f, 0.5f, 0.5f}, Quat::Euler(0, 0, 45)), false},
        OverlapCase{"BoxesCrossedEdgesTouching", MakeBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler(45, 0, 0)),
                    MakeBox({0, 1.35f, 0.0f}, {0.5f, 0.5f, 0.5f}, Quat::Euler(0, 0, 45)), true},
        OverlapCase{"CapsuleAlongBoxFace", MakeCapsule({-3, 1.2f, 0}, {3, 1.2f, 0}, 0.25f), MakeBox({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"CapsuleMissesBoxCorner", MakeCapsule({1.2f, 1.2f, -3}, {1.2f, 1.2f, 3}, 0.25f), MakeBox({0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"CapsuleThroughBox", MakeCapsule({-3, 0.1f, 0}, {3, -0.1f, 0}, 0.1f), MakeBox({0, 0, 0}, {0.05f, 1, 1}), true},
        OverlapCase{"CapsuleOverRotatedBoxTip", MakeCapsule({0, 1.6f, -1}, {0, 1.6f, 1}, 0.3f),
                    MakeBox({0, 0, 0}, {1, 1, 1}, k45z), true},
        OverlapCase{"CapsuleBesideRotatedBoxFace", MakeCapsule({1, 1, -1}, {1, 1, 1}, 0.2f),
                    MakeBox({0, 0, 0}, {1, 1, 1}, k45z), false},
        OverlapCase{"CapsuleSphereSide", MakeCapsule({0, -1, 0}, {0, 1, 0}, 0.5f), MakeSphere({0.9f, 0.5f, 0}, 0.5f), true},
        OverlapCase{"CapsuleSphereBeyondCap", MakeCapsule({0, -1, 0}, {0, 1, 0}, 0.5f), MakeSphere({0.7f, 1.7f, 0}, 0.4f), false},
        OverlapCase{"CapsulesCrossed", MakeCapsule({-1, 0, 0}, {1, 0, 0}, 0.2f), MakeCapsule({0, -1, 0.3f}, {0, 1, 0.3f}, 0.2f), true},
        OverlapCase{"CapsulesSkew", MakeCapsule({-1, 0, 0}, {1, 0, 0}, 0.2f), MakeCapsule({0, -1, 0.5f}, {0, 1, 0.5f}, 0.2f), false},
        OverlapCase{"CapsulesParallelEndToEnd", MakeCapsule({-1, 0, 0}, {0, 0, 0}, 0.2f), MakeCapsule({0.5f, 0, 0}, {1.5f, 0, 0}, 0.2f), false}),
    [](const ::testing::TestParamInfo<OverlapCase>& i) { return i.param.name; });

TEST(ShapeContactInfoTest, SphereOnBoxFacePushesOutAlongTheFace) {
  ShapeContactInfo ci;
  ASSERT_TRUE(ShapeContact(MakeBox({0, 0, 0}, {1, 1, 1}), MakeSphere({0, 1.3f, 0}, 0.5f), &ci));
  // The normal points from the first shape to the second, here from box up to sphere. Depth is 1 +
  // 0.5 - 1.3 = 0.2, and the contact point lies on the box face.
  EXPECT_NEAR(ci.normal.y, 1.0f, 1e-5f);
  EXPECT_NEAR(ci.depth, 0.2f, 1e-5f);
  EXPECT_NEAR(ci.point.y, 1.0f, 1e-5f);
  // Centre inside: out through the nearest face.
  ASSERT_TRUE(ShapeContact(MakeBox({0, 0, 0}, {1, 1, 1}), MakeSphere({0.8f, 0, 0}, 0.1f), &ci));
  EXPECT_NEAR(ci.normal.x, 1.0f, 1e-5f);
  // With the centre inside, the way out is the 0.2 left to the face plus the radius of 0.1.
  EXPECT_NEAR(ci.depth, 0.3f, 1e-5f);
}

TEST(ShapeContactInfoTest, BoxOnBoxSeparatesAlongTheShallowFace) {
  ShapeContactInfo ci;
  // Overlap per axis is 2 + 0.5 - 0.3 = 2.2 on X, 0.5 + 0.5 - 0.9 = 0.1 on Y and 2.5 on Z; the
  // smallest gives normal and depth.
  ASSERT_TRUE(ShapeContact(MakeBox({0, 0, 0}, {2, 0.5f, 2}), MakeBox({0.3f, 0.9f, 0}, {0.5f, 0.5f, 0.5f}), &ci));
  EXPECT_NEAR(ci.normal.y, 1.0f, 1e-5f);
  EXPECT_NEAR(ci.depth, 0.1f, 1e-5f);
}

TEST(ShapeContactInfoTest, CapsuleResolvesFromItsDeepestPoint) {
  ShapeContactInfo ci;
  // Lying across the top face, tilted: the low end is 0.15 below the surface plus radius.
  ASSERT_TRUE(ShapeContact(MakeBox({0, 0, 0}, {1, 1, 1}), MakeCapsule({-0.5f, 1.05f, 0}, {0.5f, 1.5f, 0}, 0.2f), &ci));
  EXPECT_NEAR(ci.normal.y, 1.0f, 1e-4f);
  // Depth comes from the low end: 1 + 0.2 - 1.05. The capsule's centre, at y = 1.275, is already
  // clear of the face by more than the radius, so testing it alone would report no contact.
  EXPECT_NEAR(ci.depth, 0.15f, 1e-4f);
}

struct ClosestCase {
  std::string name;
  Vec3 query, expected;
};

using test::PhysicsTest;

class ClosestPointTest : public PhysicsTest {};

TEST_F(ClosestPointTest, BoxIsExactWithRotationScaleAndCentre) {
  BoxCollider* b = Box("box", {10, 0, 0}, {2, 2, 2});
  b->center = {0, 1, 0};
  b->transform()->set_localScale({2, 1, 1});  // half extents 2, 1, 1 around (10, 1, 0)
  // The offset (0, 1, 0) turns into (-1, 0, 0), so the box now spans x 8 to 10, y -2 to 2 and z -1
  // to 1. The corner query (12, 4, 3) clamps to (10, 2, 1).
  b->transform()->set_rotation(Quat::Euler(0, 0, 90));
  // After the turn the long side lies along world Y, and the centre offset along -X.
  const ClosestCase cases[] = {
      {"inside", {9.5f, 0.5f, 0.2f}, {9.5f, 0.5f, 0.2f}},
      {"beyond top", {9, 5, 0}, {9, 2, 0}},
      {"beside", {12, 0, 0}, {10, 0, 0}},
      {"corner", {12, 4, 3}, {10, 2, 1}},
  };
  for (const auto& c : cases) {
    // No physics step runs after the pose changes, so the answer has to come from the current
    // transform and fields. A query inside the box returns itself.
    Vec3 p = b->ClosestPoint(c.query);
    EXPECT_LT((p - c.expected).Magnitude(), 1e-4f) << c.name << " got " << p.x << "," << p.y << "," << p.z;
  }
  Bounds bb = b->bounds();
  EXPECT_NEAR(bb.center.x, 9.0f, 1e-4f);
  EXPECT_NEAR(bb.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(bb.extents.y, 2.0f, 1e-4f);
}

TEST_F(ClosestPointTest, SphereScalesByItsLargestAxis) {
  SphereCollider* s = Sphere("s", {0, 0, 0}, 0.5f);
  s->transform()->set_localScale({1, 3, 2});  // radius 1.5
  const ClosestCase cases[] = {
      {"inside", {0, 1.4f, 0}, {0, 1.4f, 0}},
      {"outside", {0, 0, 4}, {0, 0, 1.5f}},
      {"diagonal", {3, 4, 0}, {0.9f, 1.2f, 0}},
  };
  // The diagonal query is 5 from the centre and is scaled by 1.5 / 5 = 0.3, giving (0.9, 1.2, 0).
  for (const auto& c : cases) EXPECT_LT((s->ClosestPoint(c.query) - c.expected).Magnitude(), 1e-4f) << c.name;
}

TEST_F(ClosestPointTest, CapsuleFollowsItsDirectionAxis) {
  auto* c = At("cap", {0, 0, 0})->AddComponent<CapsuleCollider>();
  c->radius = 0.5f;
  c->height = 4;
  // Height includes both caps, so the half segment is 4 / 2 - 0.5 = 1.5. The round cap query lies
  // (3, 4) from that end, a distance of 5; going 0.5 along it adds (0.3, 0.4) and gives (1.8,
  // 0.4).
  c->direction = 0;  // along X: segment from -1.5 to 1.5
  const ClosestCase cases[] = {
      {"side", {1, 3, 0}, {1, 0.5f, 0}},
      {"cap", {5, 0, 0}, {2, 0, 0}},
      {"round cap", {4.5f, 4, 0}, {1.8f, 0.4f, 0}},
      {"inside", {1.9f, 0, 0}, {1.9f, 0, 0}},
  };
  for (const auto& k : cases) EXPECT_LT((c->ClosestPoint(k.query) - k.expected).Magnitude(), 1e-4f) << k.name;
  // Shorter than two radii: a sphere.
  c->height = 0.2f;
  // The half segment would be 0.1 - 0.5 = -0.4; it has to stop at zero, leaving the radius of 0.5
  // around the centre.
  EXPECT_LT((c->ClosestPoint({3, 0, 0}) - Vec3{0.5f, 0, 0}).Magnitude(), 1e-5f);
}

}  // namespace
}  // namespace hw
