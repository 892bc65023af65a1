#pragma once
// What OnCollisionEnter receives: the other side of the contact, as seen from the
// component's own object. Pointers are valid during the call only.
#include <array>

#include "engine/core/math.h"

namespace hw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{};
  Vec3 normal{0, 1, 0};  // from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;     // the other collider
  GameObject* gameObject = nullptr; // its object
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;   // its body, or nullptr when static
  // Velocity of the other side relative to this one, before the contact was resolved.
  Vec3 relativeVelocity{};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;

  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace hw
