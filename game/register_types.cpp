#include "game/register_types.h"

#include "engine/physics/physics_types.h"
#include "engine/scene/scene_types.h"
#include "game/player/register_player_types.h"

namespace hw {

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSceneTypes();
  RegisterPhysicsTypes();
  RegisterPlayerTypes();
}

}  // namespace hw
