#include "app/startup.h"

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/register_types.h"

namespace hw::app {

bool Startup::Begin(const Options& o) {
  options_ = o;
  if (!o.contentDir.empty()) Paths::SetContentDir(o.contentDir);
  Prefs::Use(PrefStore::Open(o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath));
  RegisterAllTypes();
  std::string error;
  if (!SceneManager::LoadBuildList(&error)) return false;
  std::string scene = o.scene;
  if (scene.empty()) {
    if (SceneManager::BuildList().empty()) {
      Log::Error("The build list has no scenes");
      return false;
    }
    scene = SceneManager::BuildList().front();
  }
  if (!SceneManager::LoadSceneNow(scene)) return false;
  return true;
}

void Startup::AfterFrame(int, bool) {}

int Startup::End() {
  Prefs::Flush();
  return exitCode_;
}

}  // namespace hw::app
