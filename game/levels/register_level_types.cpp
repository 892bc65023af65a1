#include "game/levels/register_level_types.h"

#include "engine/scene/registry.h"
#include "game/player/autopilot.h"
#include "game/player/player_controller.h"
#include "game/player/register_player_types.h"

namespace hw {

void RegisterLevelTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlayerTypes();
  Registry::Register<Autopilot>("Autopilot")
      .Field("craft", &Autopilot::craft)
      .Field("horizon", &Autopilot::horizon)
      .Field("segment", &Autopilot::segment)
      .Field("safety", &Autopilot::safety);
}

}  // namespace hw
