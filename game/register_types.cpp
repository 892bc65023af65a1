#include "game/register_types.h"

#include "engine/scene/scene_types.h"

namespace hw {

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSceneTypes();
}

}  // namespace hw
