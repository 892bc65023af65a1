/*
 * Describes the loading components to the registry under the names by which their fields and
 * operations are reached. Two plain structs held inside components, LevelEnvironment and
 * SceneryLayout, are described through StructCodec instead, each just before the component that
 * holds it.
 */
#include "game/loading/register_loading_types.h"

#include "engine/scene/registry.h"
#include "game/loading/environment_look.h"
#include "game/loading/level_scenery.h"
#include "game/loading/loading_manager.h"
#include "game/loading/skybox_manager.h"

namespace hw {

void RegisterLoadingTypes() {
  static bool done = false;
  if (done) return;
  // Set first, so later calls return without registering anything twice.
  done = true;
  using L = LoadingManager;
  // Only the references, timings, hints and the visible flag are listed; the running routine's
  // handle is left out. LoadSceneWithMinTime is not among the operations, so it is reached from
  // code.
  Registry::Register<L>("LoadingManager")
      .Field("overlayCanvasGroup", &L::overlayCanvasGroup)
      .Field("backgroundImage", &L::backgroundImage)
      .Field("backgroundSpriteOptions", &L::backgroundSpriteOptions)
      .Field("hintText", &L::hintText)
      .Field("spinner", &L::spinner)
      .Field("overlayRoot", &L::overlayRoot)
      .Field("hintIDs", &L::hintIDs)
      .Field("fadeInDuration", &L::fadeInDuration)
      .Field("fadeOutDuration", &L::fadeOutDuration)
      .Field("spinnerTurnDuration", &L::spinnerTurnDuration)
      .Field("isVisible", &L::isVisible)
      .Op("ShowLoading", &L::ShowLoading)
      .Op("HideLoading", &L::HideLoading)
      .Op("ActivateRandomBackground", &L::ActivateRandomBackground);
  // One record of the levelEnvironments list registered below.
  StructCodec<LevelEnvironment>::Field("levelIndex", &LevelEnvironment::levelIndex);
  StructCodec<LevelEnvironment>::Field("environmentSceneName", &LevelEnvironment::environmentSceneName);
  Registry::Register<SkyboxManager>("SkyboxManager")
      .Field("levelEnvironments", &SkyboxManager::levelEnvironments)
      .Field("currentLoadedEnvironmentScene", &SkyboxManager::currentLoadedEnvironmentScene)
      .Field("isLoadingScene", &SkyboxManager::isLoadingScene);
  using EL = EnvironmentLook;
  // Only the look itself is listed; the saved look and the applied flag are private state of a
  // running component.
  Registry::Register<EL>("EnvironmentLook")
      .Field("ambient", &EL::ambient)
      .Field("fogColor", &EL::fogColor)
      .Field("fogStart", &EL::fogStart)
      .Field("fogEnd", &EL::fogEnd)
      .Field("skyTop", &EL::skyTop)
      .Field("skyHorizon", &EL::skyHorizon)
      .Field("skyGround", &EL::skyGround)
      .Field("skyExponent", &EL::skyExponent);
  using SL = SceneryLayout;
  // A field added to SceneryLayout needs a line here too, or it cannot be reached by name.
  StructCodec<SL>::Field("seed", &SL::seed);
  StructCodec<SL>::Field("shiftX", &SL::shiftX);
  StructCodec<SL>::Field("depthMin", &SL::depthMin);
  StructCodec<SL>::Field("depthMax", &SL::depthMax);
  StructCodec<SL>::Field("scaleMin", &SL::scaleMin);
  StructCodec<SL>::Field("scaleMax", &SL::scaleMax);
  StructCodec<SL>::Field("emptyMax", &SL::emptyMax);
  StructCodec<SL>::Field("turn", &SL::turn);
  // The whole layout goes in as one field; the recorded base poses stay private.
  Registry::Register<LevelScenery>("LevelScenery").Field("layout", &LevelScenery::layout);
}

}  // namespace hw
