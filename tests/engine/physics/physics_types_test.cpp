/*
 * Checks that scene data given as JSON reaches physics components through the type registry. A
 * component is made by type name, its field is found by field name, and the field's reader
 * converts the JSON into the C++ member, which the test then reads directly. One test feeds values
 * that fit, the other values the readers must refuse.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/scene/registry.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw::test {
namespace {

// Resolves every path to null, which is enough here because the fields being set hold numbers,
// flags and vectors rather than references.
class NoRefs : public LoadContext {
 public:
  GameObject* ResolvePath(const std::string&) override { return nullptr; }
  Component* ResolveComponent(GameObject*, const std::string&) override { return nullptr; }
};

class PhysicsTypesTest : public PhysicsTest {
 protected:
  // Registration runs before the test body because the lookups by type and field name depend on
  // it.
  PhysicsTypesTest() { RegisterPhysicsTypes(); }
  void Set(Component* c, const char* field, const Json& v) {
    const TypeInfo* t = Registry::Of(c);
    // A fatal assertion returns from Set alone; the calling test carries on with its next line.
    ASSERT_NE(t, nullptr);
    const FieldInfo* f = t->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    NoRefs ctx;
    f->read(c, v, ctx);
  }
};

TEST_F(PhysicsTypesTest, SceneFieldsReachTheComponents) {
  GameObject* g = Make("craft");
  auto* rb = static_cast<Rigidbody*>(Registry::AddComponent(g, "Rigidbody"));
  ASSERT_NE(rb, nullptr);
  Set(rb, "mass", 0.05);
  Set(rb, "drag", 0.5);
  Set(rb, "useGravity", false);
  Set(rb, "constraints", 56);
  // Enums arrive as plain numbers: 1 must become Interpolate, and 2 on the next line
  // ContinuousDynamic.
  Set(rb, "interpolation", 1);
  Set(rb, "collisionDetectionMode", 2);
  Set(rb, "velocity", Json::array({1, 2, 3}));
  EXPECT_FLOAT_EQ(rb->mass, 0.05f);
  EXPECT_FLOAT_EQ(rb->drag, 0.5f);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->constraints, 56);
  EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
  EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
  EXPECT_EQ(rb->velocity, Vec3(1, 2, 3));

  auto* cap = static_cast<CapsuleCollider*>(Registry::AddComponent(g, "CapsuleCollider"));
  Set(cap, "isTrigger", true);
  Set(cap, "center", Json::array({0, 1, 0}));
  Set(cap, "radius", 0.3);
  Set(cap, "height", 3);
  Set(cap, "direction", 2);
  EXPECT_TRUE(cap->isTrigger);
  EXPECT_EQ(cap->direction, 2);
  EXPECT_FLOAT_EQ(cap->height, 3.0f);
  auto* box = static_cast<BoxCollider*>(Registry::AddComponent(g, "BoxCollider"));
  Set(box, "size", Json::array({1, 2, 3}));
  EXPECT_EQ(box->size, Vec3(1, 2, 3));
  EXPECT_NE(Registry::AddComponent(g, "SphereCollider"), nullptr);
}

TEST_F(PhysicsTypesTest, OutOfRangeValuesAreRefusedAndLeaveTheField) {
  GameObject* g = Make("g");
  auto* rb = static_cast<Rigidbody*>(Registry::AddComponent(g, "Rigidbody"));
  auto* cap = static_cast<CapsuleCollider*>(Registry::AddComponent(g, "CapsuleCollider"));
  struct Bad {
    Component* c;
    const char* field;
    Json value;
  };
  const Bad cases[] = {{rb, "constraints", 1}, {rb, "constraints", 128}, {rb, "interpolation", 3},
                       {rb, "collisionDetectionMode", -1}, {rb, "mass", 0}, {rb, "mass", -2},
                       {cap, "direction", 3}};
  for (const Bad& b : cases) {
    NoRefs ctx;
    const FieldInfo* f = Registry::Of(b.c)->FindField(b.field);
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(f->read(b.c, b.value, ctx), FieldError) << b.field << " " << b.value.dump();
  }
  // No valid value was written in this test, so these are still the starting values. A reader has
  // to check before it stores, or the refused mass of -2 would show here.
  EXPECT_EQ(rb->constraints, 0);
  EXPECT_FLOAT_EQ(rb->mass, 1.0f);
  EXPECT_EQ(cap->direction, 1);
}

}  // namespace
}  // namespace hw::test
