/*
 * Gives the scene registry the names of the autopilot and environment components and of their
 * fields. The strings are the registered names, separate from the C++ members they point to, so
 * renaming a member does not require changing its string.
 */
#include "game/levels/register_level_types.h"

#include <functional>

#include "engine/scene/registry.h"
#include "game/loading/environment_look.h"
#include "game/loading/skybox_manager.h"
#include "game/player/autopilot.h"
#include "game/player/player_controller.h"
#include "game/player/register_player_types.h"

namespace hw {

void RegisterLevelTypes() {
  static bool done = false;
  // The flag is set before any registering, so a repeated call returns here and no type is
  // registered twice.
  if (done) return;
  done = true;
  RegisterPlayerTypes();
  Registry::Register<Autopilot>("Autopilot")
      .Field("craft", &Autopilot::craft)
      .Field("horizon", &Autopilot::horizon)
      .Field("segment", &Autopilot::segment)
      .Field("safety", &Autopilot::safety)
      .Property<Autopilot, bool>("holding", [](const Autopilot* a) { return a->IsHolding(); });
  // SkyboxManager's levelEnvironments is a list of this struct, so its members are described to
  // the struct codec as well.
  StructCodec<LevelEnvironment>::Field("levelIndex", &LevelEnvironment::levelIndex);
  StructCodec<LevelEnvironment>::Field("environmentSceneName", &LevelEnvironment::environmentSceneName);
  Registry::Register<SkyboxManager>("SkyboxManager")
      .Field("levelEnvironments", &SkyboxManager::levelEnvironments)
      .Field("currentLoadedEnvironmentScene", &SkyboxManager::currentLoadedEnvironmentScene)
      .Field("isLoadingScene", &SkyboxManager::isLoadingScene);
  using EL = EnvironmentLook;
  Registry::Register<EL>("EnvironmentLook")
      .Field("ambient", &EL::ambient)
      .Field("fogColor", &EL::fogColor)
      .Field("fogStart", &EL::fogStart)
      .Field("fogEnd", &EL::fogEnd)
      .Field("skyTop", &EL::skyTop)
      .Field("skyHorizon", &EL::skyHorizon)
      .Field("skyGround", &EL::skyGround)
      .Field("skyExponent", &EL::skyExponent);
}

}  // namespace hw
