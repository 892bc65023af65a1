// The physics side of the contacts: the engine's trigger and collision calls, and
// the craft's own collider.
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/player/player_controller.h"

namespace hw {

void PlayerController::OnTriggerEnter(Collider* other) {
  if (other) HandleTriggerObject(other->gameObject());
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
  HandleCollisionObject(collision.gameObject);
}

void PlayerController::DisableOwnCollider() {
  if (Collider* own = GetComponent<Collider>()) own->set_enabled(false);
}

}  // namespace hw
