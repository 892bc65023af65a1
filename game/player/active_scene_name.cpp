/*
 * Lends out the active scene's own name string, so a caller should not keep the reference past
 * that scene's life.
 */
#include "game/player/active_scene_name.h"

#include "engine/scene/scene_manager.h"

namespace hw::player_detail {

const std::string& ActiveSceneName() {
  static const std::string kNone;
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : kNone;
}

}  // namespace hw::player_detail
