#pragma once
// Loads the current level's environment scene (ground, distant hills or city,
// clouds, passing scenery, the range's sky and fog) on top of the level scene,
// and unloads the one it loaded before. The level is the stored "LevelIndex";
// the level-to-scene table is scene data, the first matching record wins.
//
// Every scene load puts a waiting craft back to waiting, so the environment must
// be in before the first input can start the craft: the loading overlay stays up
// while any SkyboxManager is loading (AnyLoading).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace hw {

class AsyncOperation;
class Scene;
enum class LoadSceneMode;

struct LevelEnvironment {
  int levelIndex = 0;
  std::string environmentSceneName;
};

class SkyboxManager : public Component {
 public:
  std::vector<LevelEnvironment> levelEnvironments;
  std::string currentLoadedEnvironmentScene;
  bool isLoadingScene = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Routine LoadEnvironmentForLevel(int levelIndex);
  Routine UnloadCurrentEnvironment();
  void OnSceneLoaded(Scene* scene, LoadSceneMode mode);
  bool TryLoadScene(const std::string& sceneName, std::shared_ptr<AsyncOperation>& asyncOperation);
  bool TryUnloadScene(const std::string& sceneName, std::shared_ptr<AsyncOperation>& asyncOperation);
  // Some scene of the build list is named exactly so (case counts).
  static bool IsSceneInBuildSettings(const std::string& sceneName);

  // True while an enabled SkyboxManager of the world is loading.
  static bool AnyLoading();

  // Whether the world has a level manager (game/run LevelManager, which sets this
  // when its code is part of the program): the environment follows the level run
  // and loads only beside one.
  static inline bool (*LevelManagerPresent)() = nullptr;

 private:
  void Unsubscribe();
  bool subscribed_ = false;
};

}  // namespace hw
