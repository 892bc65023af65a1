#pragma once

namespace hw {

// Registers "Rigidbody", "BoxCollider", "SphereCollider" and "CapsuleCollider" with
// their scene fields. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace hw
