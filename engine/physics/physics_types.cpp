/*
 * Fills the type registry with the scene fields of the physics components. Plain members are bound
 * directly through Field, while mass, constraints and enum members go through Property, whose
 * setter checks the number and throws FieldError before it touches the component. A rejected value
 * therefore leaves the old one in place.
 */
#include "engine/physics/physics_types.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/registry.h"

namespace hw {
namespace {

// Enum and mask fields are checked here: the generic codec would take any number.
template <typename C, typename E>
void EnumField(TypeInfo& t, const std::string& name, E C::*member, int lo, int hi, std::initializer_list<int> gaps = {}) {
  t.Property<C, int>(
      name, std::function<int(const C*)>([member](const C* c) { return static_cast<int>(c->*member); }),
      std::function<void(C*, int)>([member, lo, hi, gaps, name](C* c, int v) {
        // Both ends are inclusive: for interpolation, registered with 0 and 2, the values 0, 1 and
        // 2 pass this test and 3 or -1 throws.
        bool ok = v >= lo && v <= hi;
        for (int g : gaps) ok = ok && v != g;
        if (!ok) throw FieldError(name + ": " + std::to_string(v) + " is not a valid value");
        c->*member = static_cast<E>(v);
      }));
}

template <typename C>
void ColliderFields(TypeInfo& t) {
  t.Field("isTrigger", &C::isTrigger).Field("center", &C::center);
}

}  // namespace

void RegisterPhysicsTypes() {
  // Set before the first Register call, so a repeated call returns here and registers no name
  // twice.
  static bool done = false;
  if (done) return;
  done = true;

  TypeInfo& rb = Registry::Register<Rigidbody>("Rigidbody");
  rb.Property<Rigidbody, float>(
        "mass", std::function<float(const Rigidbody*)>([](const Rigidbody* r) { return r->mass; }),
        std::function<void(Rigidbody*, float)>([](Rigidbody* r, float v) {
          // Written as a negated comparison so that NaN, which compares false with everything, is
          // refused along with zero and negatives. IsFinite then catches positive infinity.
          if (!(v > 0.0f) || !IsFinite(v)) throw FieldError("mass: must be a positive number");
          r->mass = v;
        }))
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  rb.Property<Rigidbody, int>(
      "constraints", std::function<int(const Rigidbody*)>([](const Rigidbody* r) { return r->constraints; }),
      std::function<void(Rigidbody*, int)>([](Rigidbody* r, int v) {
        // FreezeAll is 126, the bits 2 to 64. A value of 6 (X and Y position) passes, while 1, 128
        // and -1 each leave a bit outside the mask and throw. Zero passes and freezes nothing.
        if ((v & ~RigidbodyConstraints::FreezeAll) != 0)
          throw FieldError("constraints: " + std::to_string(v) + " has bits outside 2..64");
        r->constraints = v;
      }));
  EnumField(rb, "interpolation", &Rigidbody::interpolation, 0, 2);
  EnumField(rb, "collisionDetectionMode", &Rigidbody::collisionDetectionMode, 0, 3);

  TypeInfo& box = Registry::Register<BoxCollider>("BoxCollider");
  ColliderFields<BoxCollider>(box);
  box.Field("size", &BoxCollider::size);

  TypeInfo& sphere = Registry::Register<SphereCollider>("SphereCollider");
  ColliderFields<SphereCollider>(sphere);
  sphere.Field("radius", &SphereCollider::radius);

  TypeInfo& cap = Registry::Register<CapsuleCollider>("CapsuleCollider");
  ColliderFields<CapsuleCollider>(cap);
  cap.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
  // Rigidbody::inertiaTensor uses this number as a vector index, hence 0 to 2.
  EnumField(cap, "direction", &CapsuleCollider::direction, 0, 2);
}

}  // namespace hw
