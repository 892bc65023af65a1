// A corridor of ring gates (trigger boxes along +X) with one sphere flying a wave
// through them: the cost of one physics step in our engine and in Bullet's
// collision world set up for this case, and whether each reports exactly the
// boxes the sphere touches on every step (checked against a brute-force exact
// test outside the timed runs).
//
//   bench_physics_vs_bullet [gates=1000] [steps=8000]
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.35f;
constexpr float kSpacing = 3.0f;
const hw::Vec3 kGateSize{0.4f, 1.8f, 2.0f};

hw::Vec3 GatePos(int i) { return {6.0f + i * kSpacing, std::sin(i * 0.7f) * 1.2f, 0.0f}; }
// The sphere's path: forward at 12 units/s, weaving through the gates' heights.
hw::Vec3 SpherePos(int step, int gates) {
  const float length = 6.0f + gates * kSpacing;
  const float x = std::fmod(step * kDt * 12.0f, length);
  return {x, std::sin(x / kSpacing * 0.7f) * 1.2f + std::sin(step * 0.05f) * 0.9f, 0.0f};
}

// Which gates the sphere touches, by the exact shape test.
void ExactHits(hw::Vec3 c, int gates, std::vector<int>& out) {
  out.clear();
  hw::Shape s;
  s.type = hw::ShapeType::Sphere;
  s.center = c;
  s.radius = kRadius;
  for (int i = 0; i < gates; ++i) {
    hw::Shape b;
    b.type = hw::ShapeType::Box;
    b.center = GatePos(i);
    b.half = kGateSize * 0.5f;
    if (hw::ShapeContact(s, b, nullptr)) out.push_back(i);
  }
}

// ---- ours

class Tracker : public hw::Component {
 public:
  std::vector<hw::Collider*> touching;
  void OnTriggerEnter(hw::Collider* other) override { touching.push_back(other); }
  void OnTriggerExit(hw::Collider* other) override {
    touching.erase(std::remove(touching.begin(), touching.end(), other), touching.end());
  }
};

struct Ours {
  hw::World world;
  hw::PhysicsWorld* pw = nullptr;
  hw::Rigidbody* body = nullptr;
  Tracker* tracker = nullptr;
  std::vector<hw::Collider*> gates;
  explicit Ours(int n) {
    world.CreateScene("Bench");
    for (int i = 0; i < n; ++i) {
      hw::GameObject* g = world.CreateGameObject("gate");
      g->transform()->set_position(GatePos(i));
      auto* b = g->AddComponent<hw::BoxCollider>();
      b->isTrigger = true;
      b->size = kGateSize;
      gates.push_back(b);
    }
    hw::GameObject* c = world.CreateGameObject("craft");
    c->AddComponent<hw::SphereCollider>()->radius = kRadius;
    body = c->AddComponent<hw::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    tracker = c->AddComponent<Tracker>();
    pw = &hw::PhysicsWorld::Of(world);
  }
  void Step(hw::Vec3 p) {
    body->transform()->set_position(p);
    pw->Step(kDt);
  }
  void Hits(std::vector<int>& out) const {
    out.clear();
    for (hw::Collider* c : tracker->touching)
      out.push_back(static_cast<int>(std::find(gates.begin(), gates.end(), c) - gates.begin()));
    std::sort(out.begin(), out.end());
  }
};

// ---- Bullet: a collision world (no dynamics), static gates flagged static and
// without contact response, only the sphere's box refreshed each step.

struct Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape box{btVector3(kGateSize.x * 0.5f, kGateSize.y * 0.5f, kGateSize.z * 0.5f)};
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> gates;
  btCollisionObject craft;
  explicit Bullet(int n) {
    world.setForceUpdateAllAabbs(false);
    for (int i = 0; i < n; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&box);
      btTransform t;
      t.setIdentity();
      hw::Vec3 p = GatePos(i);
      t.setOrigin(btVector3(p.x, p.y, p.z));
      o->setWorldTransform(t);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setUserIndex(i);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      gates.push_back(std::move(o));
    }
    craft.setCollisionShape(&sphere);
    craft.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    craft.setUserIndex(-1);
    world.addCollisionObject(&craft, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  void Step(hw::Vec3 p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(p.x, p.y, p.z));
    craft.setWorldTransform(t);
    // Only the moving box is refreshed; the static pairs are found by the tree and
    // only the sphere's pairs reach the narrow phase (performDiscreteCollisionDetection
    // would walk every object's box each step).
    world.updateSingleAabb(&craft);
    broadphase.calculateOverlappingPairs(&dispatcher);
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
  }
  // Gates with a contact point at or inside the surface.
  void Hits(std::vector<int>& out) {
    out.clear();
    const int m = dispatcher.getNumManifolds();
    for (int i = 0; i < m; ++i) {
      btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
      bool touching = false;
      for (int k = 0; k < mf->getNumContacts(); ++k)
        if (mf->getContactPoint(k).getDistance() <= 0.0f) touching = true;
      if (!touching) continue;
      const int a = mf->getBody0()->getUserIndex(), b = mf->getBody1()->getUserIndex();
      out.push_back(a >= 0 ? a : b);
    }
    std::sort(out.begin(), out.end());
  }
};

template <typename Sim>
double MedianMicrosPerStep(int gates, int steps) {
  std::vector<double> runs;
  for (int r = 0; r < 5; ++r) {
    Sim sim(gates);
    for (int s = 0; s < 50; ++s) sim.Step(SpherePos(s, gates));  // warm up
    auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; ++s) sim.Step(SpherePos(s, gates));
    auto t1 = std::chrono::steady_clock::now();
    runs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / steps);
  }
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

template <typename Sim>
int WrongSteps(int gates, int steps) {
  Sim sim(gates);
  std::vector<int> got, want;
  int wrong = 0;
  for (int s = 0; s < steps; ++s) {
    const hw::Vec3 p = SpherePos(s, gates);
    sim.Step(p);
    sim.Hits(got);
    ExactHits(p, gates, want);
    if (got != want) ++wrong;
  }
  return wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const int gates = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 8000;
  const int oursWrong = WrongSteps<Ours>(gates, steps);
  const int bulletWrong = WrongSteps<Bullet>(gates, steps);
  const double ours = MedianMicrosPerStep<Ours>(gates, steps);
  const double bullet = MedianMicrosPerStep<Bullet>(gates, steps);
  std::printf("gates %d, steps %d (median of 5 runs)\n", gates, steps);
  std::printf("ours:   %8.3f us/step, wrong overlap sets on %d steps\n", ours, oursWrong);
  std::printf("bullet: %8.3f us/step, wrong overlap sets on %d steps\n", bullet, bulletWrong);
  std::printf("bullet / ours = %.2f\n", bullet / ours);
  return oursWrong == 0 ? 0 : 1;
}
