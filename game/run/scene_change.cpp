#include "game/run/scene_change.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"
#include "game/loading/loading_manager.h"

namespace hw::run {

namespace {

void ReloadActive(float minSeconds) {
  Scene* active = SceneManager::GetActiveScene();
  if (!active) return;
  if (LoadingManager* loading = LoadingManager::Instance()) {
    loading->LoadSceneWithMinTime(active->name(), minSeconds);
    return;
  }
  int index = active->buildIndex();
  if (index < 0) index = SceneManager::BuildIndexOf(active->name());
  if (index < 0) {
    Log::Error("Reload: scene \"" + active->name() + "\" is not in the build list");
    return;
  }
  SceneManager::LoadScene(index);
}

}  // namespace

void ReloadActiveScene() { ReloadActive(kSceneChangeMinSeconds); }
void RestartActiveScene() { ReloadActive(kRestartMinSeconds); }

void LoadMainMenu() {
  if (SceneManager::BuildIndexOf(scenes::kMainMenu) < 0) {
    Log::Warning("The main menu scene \"MainMenu\" is not in the build list: reloading this scene instead");
    ReloadActiveScene();
    return;
  }
  if (LoadingManager* loading = LoadingManager::Instance()) {
    loading->LoadSceneWithMinTime(scenes::kMainMenu, kSceneChangeMinSeconds);
    return;
  }
  SceneManager::LoadScene(scenes::kMainMenu);
}

}  // namespace hw::run
