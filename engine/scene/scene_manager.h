#pragma once
// Scene loading by name or build index: single (replacing the loaded scenes) or
// additive, direct or asynchronous, and unloading. Loads happen in the frame's
// scene-load step, so the scene asking for a load finishes its frame first.
//
// Scene files parsed for the last few loads are kept (per process) while the file
// on disk keeps its size and write time, so loading a scene again reads nothing.
//
// The build list is content/scenes/build.json: {"scenes": ["MainMenu", ...]},
// each name a file content/scenes/NAME.json.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"

namespace hw {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class AsyncOperation {
 public:
  // 0..0.9 while reading; held at 0.9 while activation is not allowed; 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // Raised once when the operation ends (successfully or not).
  Event<> completed;
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  friend struct SceneManagerState;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  // Reads the build list from content/scenes/build.json (done on first use too).
  static bool LoadBuildList(std::string* error = nullptr);
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& BuildList();
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(std::string_view name);  // -1 when not in the build
  static std::string ScenePath(std::string_view name);

  // False (and a log line) when the name is not in the build; the current scene runs on.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr (and a log line) when the name is not in the build.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static int sceneCount();  // loaded scenes, the persistent one not counted
  static Scene* GetSceneAt(int index);

  // Raised after a scene's objects have woken up, before their Start.
  using LoadedHandler = std::function<void(Scene*, LoadSceneMode)>;
  static void AddSceneLoaded(const void* key, LoadedHandler fn);
  static void RemoveSceneLoaded(const void* key);
  // Raised just before a scene's objects are built (their constructors draw seeds).
  using BuildingHandler = std::function<void(const std::string& sceneName, LoadSceneMode)>;
  static void AddSceneBuilding(const void* key, BuildingHandler fn);
  static void RemoveSceneBuilding(const void* key);
  using UnloadedHandler = std::function<void(const std::string& sceneName)>;
  static void AddSceneUnloaded(const void* key, UnloadedHandler fn);
  static void RemoveSceneUnloaded(const void* key);

  // Loads a scene at once, outside the frame loop (start-up and tests).
  static bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
};

}  // namespace hw
