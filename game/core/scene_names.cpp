#include "game/core/scene_names.h"

#include "engine/scene/scene_manager.h"

namespace hw::scenes {

std::string ActiveSceneName() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : std::string();
}

}  // namespace hw::scenes
