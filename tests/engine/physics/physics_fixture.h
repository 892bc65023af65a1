#pragma once
// A world with helpers to place colliders and bodies, and a component that writes
// every contact event it receives into one shared list.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace hw::test {

inline std::vector<std::string>& ContactLog() {
  static std::vector<std::string> log;
  return log;
}

class ContactRecorder : public Component {
 public:
  Collision last{};
  int collisions = 0;
  void OnTriggerEnter(Collider* other) override { Add("enter", other); }
  void OnTriggerExit(Collider* other) override { Add("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    last = c;
    ++collisions;
    Add("collide", c.collider);
  }

 private:
  void Add(const char* what, Collider* other) {
    ContactLog().push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
  }
};

class PhysicsTest : public WorldTest {
 protected:
  PhysicsTest() { ContactLog().clear(); }

  GameObject* At(const char* name, Vec3 pos, Transform* parent = nullptr) {
    GameObject* g = Make(name, parent);
    g->transform()->set_position(pos);
    return g;
  }
  BoxCollider* Box(const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
    auto* c = At(name, pos)->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  SphereCollider* Sphere(const char* name, Vec3 pos, float radius, bool trigger = false) {
    auto* c = At(name, pos)->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  // A body without gravity carrying a recorder, so the tests read its events.
  Rigidbody* Body(Component* c, bool gravity = false) {
    auto* rb = c->gameObject()->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    return rb;
  }
  ContactRecorder* Record(Component* c) { return c->gameObject()->AddComponent<ContactRecorder>(); }
  // One fixed step per frame.
  void Physics(int steps = 1) { Step(steps, 0.02f); }
  const std::vector<std::string>& Events() const { return ContactLog(); }
};

}  // namespace hw::test
