/*
 * Makes the craft and its near-miss watcher known to the scene registry, so their members and
 * chosen methods can be reached by text name. The UI types are registered first, then the watcher,
 * then the craft, all behind a flag that lets the work happen once per process. The names are
 * string literals separate from the member pointers: renaming a C++ member leaves its registered
 * name as it was, while changing a string changes the name that users of the registry must give.
 */
#include "game/player/register_player_types.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/registry.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_types.h"
#include "game/player/near_miss_watcher.h"
#include "game/player/player_controller.h"

namespace hw {

// The camera types are not pulled in from here. A scene that also holds a camera follower needs
// RegisterCameraTypes as well, and the two calls keep separate flags.
void RegisterPlayerTypes() {
  static bool done = false;
  if (done) return;
  // The flag goes up before RegisterUiTypes and the chains, so even a nested call arriving during
  // registration would return at once.
  done = true;
  // The craft's head-up display references are UI labels and images, so a scene that
  // holds a craft needs the UI types too.
  RegisterUiTypes();
  using PC = PlayerController;
  // Only plain members are bound for the watcher: no accessor pair and no operation.
  Registry::Register<NearMissWatcher>("NearMissWatcher")
      .Field("craft", &NearMissWatcher::craft)
      .Field("popup", &NearMissWatcher::popup)
      .Field("distance", &NearMissWatcher::distance)
      .Field("popupSeconds", &NearMissWatcher::popupSeconds)
      .Field("minInterval", &NearMissWatcher::minInterval);

  // Live state is bound beside the tuning values, and writing it by name skips the code that
  // normally goes with it. Setting "comboActive" raises no event and leaves ComboUIActive alone;
  // the operation StartRingComboVisualsExternal does both. StartRingVisualsExternal adds the
  // sound, trails, gradient and player 1's flash. For the stop, ResetComboState switches the combo
  // trail off at once and raises the stopped event once, while StopRingVisualsExternal fades the
  // trail over 0.05 seconds and raises it twice. Members with a trailing underscore, such as
  // toggleClimbing_, are not registered.
  Registry::Register<PC>("PlayerController")
      // identity and collaborators
      .Field("playerID", &PC::playerID)
      .Field("rb", &PC::rb)
      .Field("ringSfx", &PC::ringSfx)
      .Field("MobileController", &PC::MobileController)
      .Field("multiplayerController", &PC::multiplayerController)
      .Field("spawnEffect", &PC::spawnEffect)
      .Field("spawnTweenAnimation", &PC::spawnTweenAnimation)
      // flight
      .Field("moveSpeed", &PC::moveSpeed)
      .Property("MoveSpeed", &PC::MoveSpeed, &PC::SetMoveSpeed)
      .Field("rotationSpeed", &PC::rotationSpeed)
      .Field("tiltAngle", &PC::tiltAngle)
      .Field("verticalAcceleration", &PC::verticalAcceleration)
      .Field("maxVerticalSpeed", &PC::maxVerticalSpeed)
      .Field("currentVerticalVelocity", &PC::currentVerticalVelocity)
      .Field("touchHeld", &PC::touchHeld)
      // start
      .Field("gameStarted", &PC::gameStarted)
      .Field("canStart", &PC::canStart)
      .Field("startDelaySeconds", &PC::startDelaySeconds)
      .Field("startDelayActive", &PC::startDelayActive)
      .Field("startDelayEndUnscaledTime", &PC::startDelayEndUnscaledTime)
      .Field("objectToDisableOnMove", &PC::objectToDisableOnMove)
      .Field("objectToDisableOnMove2Mobile", &PC::objectToDisableOnMove2Mobile)
      .Field("disableOnlyOnce", &PC::disableOnlyOnce)
      .Field("hasDisabledOnStart", &PC::hasDisabledOnStart)
      // idle breath
      .Field("idleBreathTarget", &PC::idleBreathTarget)
      .Field("idleBreathScaleAmplitude", &PC::idleBreathScaleAmplitude)
      .Field("idleBreathDuration", &PC::idleBreathDuration)
      .Field("idleBreathBaseScale", &PC::idleBreathBaseScale)
      // trails
      .Field("trail", &PC::trail)
      .Field("defaultTrail", &PC::defaultTrail)
      .Field("comboTrail", &PC::comboTrail)
      .Field("defaultTrailColor", &PC::defaultTrailColor)
      .Field("comboTrailColor", &PC::comboTrailColor)
      // head-up display
      .Field("scoreText", &PC::scoreText)
      .Field("comboText", &PC::comboText)
      .Field("coinText", &PC::coinText)
      .Field("ringCounterText", &PC::ringCounterText)
      // score, rings, combo
      .Field("currentScore", &PC::currentScore)
      .Field("bestScore", &PC::bestScore)
      .Field("gameCoins", &PC::gameCoins)
      .Field("coinPopupPrefab", &PC::coinPopupPrefab)
      .Field("coinPopupParent", &PC::coinPopupParent)
      .Field("coinPopupPrefabTransform", &PC::coinPopupPrefabTransform)
      .Field("coinCollectParticlePrefab", &PC::coinCollectParticlePrefab)
      .Field("coinCollect5xParticlePrefab", &PC::coinCollect5xParticlePrefab)
      .Field("ringBurstPrefab", &PC::ringBurstPrefab)
      .Field("ringKick", &PC::ringKick)
      .Field("consecutiveRingCount", &PC::consecutiveRingCount)
      .Field("comboActive", &PC::comboActive)
      .Field("dontBreakComboOnSingleRingOut", &PC::dontBreakComboOnSingleRingOut)
      .Field("hasShakenForCombo", &PC::hasShakenForCombo)
      .Field("ComboUIActive", &PC::ComboUIActive)
      .Field("comboFlashImage", &PC::comboFlashImage)
      // death, checkpoints, finish
      .Field("isDead", &PC::isDead)
      .Field("hasFinished", &PC::hasFinished)
      .Field("isFinishingSequence", &PC::isFinishingSequence)
      .Field("DieParticle", &PC::DieParticle)
      .Field("finishPlexus", &PC::finishPlexus)
      .Field("finishPlexusPS", &PC::finishPlexusPS)
      .Field("lastCheckpointPosition", &PC::lastCheckpointPosition)
      .Field("hasCheckpoint", &PC::hasCheckpoint)
      .Field("checkpointsEnabled", &PC::checkpointsEnabled)
      .Field("CheckpointUI", &PC::CheckpointUI)
      // operations
      .Op("OnTouchDown", &PC::OnTouchDown)
      .Op("OnTouchUp", &PC::OnTouchUp)
      .Op("DisableStartObjectIfNeeded", &PC::DisableStartObjectIfNeeded)
      .Op("ResetComboState", &PC::ResetComboState)
      .Op("StartRingComboVisualsExternal", &PC::StartRingComboVisualsExternal)
      .Op("StopRingComboVisualsExternal", &PC::StopRingComboVisualsExternal)
      .Op("StartRingVisualsExternal", &PC::StartRingVisualsExternal)
      .Op("StopRingVisualsExternal", &PC::StopRingVisualsExternal)
      .Op("ResetCheckpoint", &PC::ResetCheckpoint)
      .Op("RestartGame", &PC::RestartGame)
      .Op("CoinEffect", &PC::CoinEffect);
}

}  // namespace hw
