/*
 * Hands out the active scene's name by reference; a static empty string gives the reference
 * something to bind to when no scene is loaded.
 */
#include "game/core/scene_names.h"

#include "engine/scene/scene_manager.h"

namespace hw::scenes {

const std::string& ActiveSceneName() {
  static const std::string kNone;
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : kNone;
}

}  // namespace hw::scenes
