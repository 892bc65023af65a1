/*
 * Makes the autopilot known to the registry, its tunable fields by name and its holding state
 * through a getter, once the player types are in.
 */
#include "game/levels/register_level_types.h"

#include <functional>

#include "engine/scene/registry.h"
#include "game/levels/autopilot.h"
#include "game/player/player_controller.h"
#include "game/player/register_player_types.h"

namespace hw {

void RegisterLevelTypes() {
  static bool done = false;
  if (done) return;
  // Set before any registering, so a repeated call stops above.
  done = true;
  RegisterPlayerTypes();
  Registry::Register<Autopilot>("Autopilot")
      .Field("craft", &Autopilot::craft)
      .Field("horizon", &Autopilot::horizon)
      .Field("segment", &Autopilot::segment)
      .Field("safety", &Autopilot::safety)
      .Property<Autopilot, bool>("holding", [](const Autopilot* a) { return a->IsHolding(); });
}

}  // namespace hw
