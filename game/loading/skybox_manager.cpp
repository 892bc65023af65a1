/*
 * Keeps one environment scene loaded beside the level scene. Enabling the component subscribes it
 * to scene loads and starts a first load; each later scene load starts another unless one is
 * running. A load first awaits the unloading of the previous environment, then looks up the
 * level's record and polls the engine's operation once a frame. isLoadingScene guards the whole
 * sequence and is what AnyLoading reports, while currentLoadedEnvironmentScene names what the next
 * unload has to remove.
 */
#include "game/loading/skybox_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/core/pref_keys.h"

namespace hw {

void SkyboxManager::OnEnable() {
  Log::Info("SkyboxManager: OnEnable çağrıldı");
  // The pointer is null until a level manager's code sets it, so it is tested before the call.
  // Without a level manager nothing is subscribed and nothing loads.
  if (!LevelManagerPresent || !LevelManagerPresent()) {
    Log::Warning("SkyboxManager: LevelManager bulunamadı!");
    return;
  }
  SceneManager::AddSceneLoaded(this, [this](Scene* s, LoadSceneMode m) { OnSceneLoaded(s, m); });
  subscribed_ = true;
  Log::Info("SkyboxManager: SceneLoaded event'i dinleniyor");
  // The first load is started here and does not wait for a scene event.
  StartRoutine(LoadEnvironmentForLevel(Prefs::GetInt(keys::kLevelIndex, 0)));
}

// Called from both OnDisable and OnDestroy; the flag makes the second call do nothing.
void SkyboxManager::Unsubscribe() {
  if (subscribed_) SceneManager::RemoveSceneLoaded(this);
  subscribed_ = false;
}

void SkyboxManager::OnDisable() {
  Unsubscribe();
  Log::Info("SkyboxManager: OnDisable çağrıldı");
  // While the scene is being torn down the environment goes with it; a routine
  // started now would not outlive the object anyway.
  if (gameObject()->activeInHierarchy() && !gameObject()->IsDestroyRequested()) StartRoutine(UnloadCurrentEnvironment());
}

void SkyboxManager::OnDestroy() { Unsubscribe(); }

void SkyboxManager::OnSceneLoaded(Scene* scene, LoadSceneMode) {
  // An environment's own load can raise this event as well. Scenes named in the table are
  // therefore passed over, or loading one could set off the next load.
  std::string name = scene ? scene->name() : std::string();
  for (const LevelEnvironment& e : levelEnvironments)
    if (e.environmentSceneName == name) {
      Log::Info("SkyboxManager: Environment sahnesi yüklendi, işlem yapılmayacak - " + name);
      return;
    }
  Log::Info("SkyboxManager: Yeni sahne yüklendi - " + name);
  int index = Prefs::GetInt(keys::kLevelIndex, 0);
  Log::Info("SkyboxManager: Yeni Level Index = " + std::to_string(index));
  // A load already running is left to finish; this request is dropped, not queued.
  if (!isLoadingScene) StartRoutine(LoadEnvironmentForLevel(index));
}

Routine SkyboxManager::LoadEnvironmentForLevel(int levelIndex) {
  if (isLoadingScene) {
    Log::Info("SkyboxManager: Başka bir sahne yükleme işlemi devam ediyor, bekleyiniz.");
    co_return;
  }
  // Set before the first wait, so that a routine started meanwhile sees it and gives up. Each way
  // out below has to clear it, or no further load could start and AnyLoading would stay true.
  isLoadingScene = true;
  Log::Info("SkyboxManager: Level " + std::to_string(levelIndex) + " için environment yükleniyor");
  if (levelEnvironments.empty()) {
    Log::Error("SkyboxManager: Level Environments array'i boş veya null!");
    isLoadingScene = false;
    co_return;
  }
  // Done before the lookup, so a level without a record still sheds the previous level's
  // environment.
  co_await UnloadCurrentEnvironment();
  const LevelEnvironment* record = nullptr;
  for (const LevelEnvironment& e : levelEnvironments)
    if (e.levelIndex == levelIndex) {
      record = &e;
      break;
    }
  if (!record || record->environmentSceneName.empty()) {
    Log::Warning("SkyboxManager: Level " + std::to_string(levelIndex) + " için environment bulunamadı!");
    isLoadingScene = false;
    co_return;
  }
  // Copied because the routine is suspended below, and the record points into a vector that may
  // change meanwhile.
  const std::string name = record->environmentSceneName;
  Log::Info("SkyboxManager: " + name + " sahnesi yükleniyor");
  if (!IsSceneInBuildSettings(name)) {
    Log::Error("SkyboxManager: " + name +
               " sahnesi Build Settings'e eklenmemiş! File -> Build Settings menüsünden sahneyi ekleyin.");
    isLoadingScene = false;
    co_return;
  }
  std::shared_ptr<AsyncOperation> op;
  if (!TryLoadScene(name, op)) {
    isLoadingScene = false;
    co_return;
  }
  // The name is recorded only after the operation has finished without failing, so a refused scene
  // is not unloaded later.
  if (op) {
    while (!op->isDone()) co_await NextFrame();
    if (op->failed()) {
      // A scene file the engine refused is not loaded: say so instead of reporting success.
      Log::Error("SkyboxManager: Sahne yükleme hatası - " + name + " could not be loaded");
    } else {
      currentLoadedEnvironmentScene = name;
      Log::Info("SkyboxManager: " + name + " sahnesi başarıyla yüklendi");
    }
  }
  isLoadingScene = false;
}

Routine SkyboxManager::UnloadCurrentEnvironment() {
  if (currentLoadedEnvironmentScene.empty()) co_return;
  const std::string name = currentLoadedEnvironmentScene;
  Log::Info("SkyboxManager: " + name + " sahnesi kaldırılıyor");
  std::shared_ptr<AsyncOperation> op;
  // When the request throws, the name is kept, since the scene was not removed. It is cleared only
  // after the operation is done.
  if (!TryUnloadScene(name, op)) co_return;
  if (op)
    while (!op->isDone()) co_await NextFrame();
  currentLoadedEnvironmentScene.clear();
  Log::Info("SkyboxManager: Önceki environment sahnesi kaldırıldı");
}

// Turns an exception into false and a log line, so the waiting routine can clear its flag and end
// normally.
bool SkyboxManager::TryLoadScene(const std::string& sceneName, std::shared_ptr<AsyncOperation>& asyncOperation) {
  try {
    asyncOperation = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("SkyboxManager: Sahne yükleme hatası - ") + e.what());
    return false;
  }
}

bool SkyboxManager::TryUnloadScene(const std::string& sceneName, std::shared_ptr<AsyncOperation>& asyncOperation) {
  try {
    asyncOperation = SceneManager::UnloadSceneAsync(sceneName);
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("SkyboxManager: Sahne kaldırma hatası - ") + e.what());
    return false;
  }
}

bool SkyboxManager::IsSceneInBuildSettings(const std::string& sceneName) {
  for (const std::string& entry : SceneManager::BuildList()) {
    // The file name without folder and extension.
    std::string base = entry;
    // The folder goes first, so that a dot in a folder name is not taken for the extension:
    // "env.a/Hills.scene" becomes "Hills.scene", then "Hills". A name that merely starts with a
    // dot keeps it.
    if (size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base = base.substr(slash + 1);
    if (size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    if (base == sceneName) return true;
  }
  return false;
}

// A disabled manager is not counted, even if its flag is still set.
bool SkyboxManager::AnyLoading() {
  World* w = World::Current();
  if (!w) return false;
  for (SkyboxManager* m : w->FindObjectsOfType<SkyboxManager>())
    if (m->enabled() && m->isLoadingScene) return true;
  return false;
}

}  // namespace hw
