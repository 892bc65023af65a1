/*
 * Reloads the active scene or loads the main menu, and lets one leaving action per scene load win.
 * A load goes through the LoadingManager instance when there is one, with a scene name and a
 * minimum time, and otherwise straight to SceneManager. The leaving mark is kept on the current
 * World, so components of one scene read the same mark. The load functions do not look at it: a
 * caller takes it with TryBeginLeaving first, then asks for the load.
 */
#include "game/run/scene_change.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"
#include "game/loading/loading_manager.h"
#include "game/player/craft_run.h"

namespace hw::run {
namespace {

// Per world: the scene load whose leaving has begun (scene handles are never reused).
struct LeavingMark {
  // Needed beside the handle: a caller without a scene has handle 0, the same as a fresh mark.
  bool taken = false;
  int sceneHandle = 0;
};

int SceneHandleOf(const Component& c) {
  GameObject* g = c.gameObject();
  Scene* s = g ? g->scene() : nullptr;
  return s ? s->handle() : 0;
}

}  // namespace

bool TryBeginLeaving(const Component& caller) {
  World* w = World::Current();
  if (!w) return false;
  LeavingMark& mark = w->Extension<LeavingMark>();
  const int handle = SceneHandleOf(caller);
  // With scene 7 marked, a second caller from 7 gets false, while a caller from scene 9 replaces
  // the mark.
  if (mark.taken && mark.sceneHandle == handle) return false;
  mark.taken = true;
  mark.sceneHandle = handle;
  return true;
}

bool IsLeaving(const Component& caller) {
  World* w = World::Current();
  if (!w) return false;
  const LeavingMark* mark = w->FindExtension<LeavingMark>();
  return mark && mark->taken && mark->sceneHandle == SceneHandleOf(caller);
}

namespace {

void ReloadActive(float minSeconds) {
  Scene* active = SceneManager::GetActiveScene();
  if (!active) return;
  if (LoadingManager* loading = LoadingManager::Instance()) {
    loading->LoadSceneWithMinTime(active->name(), minSeconds);
    return;
  }
  int index = active->buildIndex();
  // A negative index means no known place in the build list, so the name is tried before giving
  // up.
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

// The craft's restart reaches these as RunRestart.
const bool kRunRestartHooked =
    (RunRestart::TryBeginLeaving = TryBeginLeaving, RunRestart::RestartActiveScene = RestartActiveScene, true);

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
