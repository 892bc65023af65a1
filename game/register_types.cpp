/*
 * Registers the engine's and the game's component types with the scene registry by running one
 * registration function per area, in a fixed sequence. A flag local to the function lets that
 * sequence start once per process, so later calls return without doing anything.
 */
#include "game/register_types.h"

#include "engine/physics/physics_types.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/ui_types.h"
#include "game/ads/register_promo_types.h"
#include "game/ads/register_ads_types.h"
#include "game/audio/register_audio_types.h"
#include "game/effects/register_effects_types.h"
#include "game/endless/register_endless_types.h"
#include "game/language/register_language_types.h"
#include "game/loading/register_loading_types.h"
#include "game/levels/register_level_types.h"
#include "engine/scene_render/render_types.h"
#include "game/player/register_camera_types.h"
#include "game/player/register_player_types.h"
#include "game/run/register_run_types.h"
#include "game/modes/register_modes_types.h"
#include "game/ui/register_ui_parts_types.h"
#include "game/menu/register_menu_types.h"
#include "game/replay/watch_replay_button.h"

namespace hw {

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a call made from inside one of them would return at once
  // instead of starting the sequence again.
  done = true;
  RegisterSceneTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterCameraTypes();
  RegisterPhysicsTypes();
  RegisterPlayerTypes();
  RegisterUiPartsTypes();
  RegisterLoadingTypes();
  RegisterLanguageTypes();
  RegisterPromoTypes();
  RegisterEffectsTypes();
  RegisterRunTypes();
  RegisterAdsTypes();
  RegisterMenuTypes();
  RegisterLevelTypes();
  RegisterModesTypes();
  RegisterEndlessTypes();
  RegisterReplayTypes();
}

}  // namespace hw
