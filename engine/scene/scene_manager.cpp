/*
 * Loads and unloads scenes through a queue that a World hook works off at the SceneLoad stage of
 * the frame. A load request is checked against the build list, an unload request against the
 * loaded scenes; either becomes an Op at the back of the queue. Process takes the front load
 * through ReadScene, which parses the file or finds it in the cache, and then Activate, which
 * builds, swaps, wakes and announces the scene. LoadSceneNow takes the same two steps without the
 * queue. The queue belongs to the World, while the build list, parsed files and event handlers are
 * shared by the process.
 */
#include "engine/scene/scene_manager.h"

#include <deque>
#include <filesystem>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/scene_loader.h"

namespace hw {
namespace {

struct BuildListData {
  std::vector<std::string> names;
  bool loaded = false;
};

BuildListData& Build() {
  static BuildListData b;
  return b;
}

// Handlers belong to the process, not to a World, so they stay registered until removed by their
// key.
Event<Scene*, LoadSceneMode>& Loaded() {
  static Event<Scene*, LoadSceneMode> e;
  return e;
}
Event<const std::string&, LoadSceneMode>& Building() {
  static Event<const std::string&, LoadSceneMode> e;
  return e;
}
Event<const std::string&>& Unloaded() {
  static Event<const std::string&> e;
  return e;
}

void RaiseLoaded(Scene* s, LoadSceneMode mode) { Loaded().Invoke(s, mode); }

// Parsed scene files of the last few loads, per process, so that playing a scene
// again (a restart, the level's environment with it) reads and parses nothing. An
// entry counts only while its file has the same size and write time as when it
// was read; the oldest goes when a fifth file comes in.
struct CachedScene {
  std::string path;
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  std::shared_ptr<const Json> doc;
};
constexpr std::size_t kCachedScenes = 4;

std::deque<CachedScene>& SceneCache() {
  static std::deque<CachedScene> cache;
  return cache;
}

// Returns the parsed document, or nullptr with error filled. The document is shared and const: a
// queued load keeps its own hold on it, so dropping the entry from the cache does not free it
// under a waiting operation.
std::shared_ptr<const Json> ReadScene(const std::string& path, std::string& error) {
  std::error_code ec1, ec2;
  // The stamp is taken before the read. If the file is rewritten in between, the entry carries the
  // older stamp and the next load reads the file again. With a failed stamp the read is still
  // tried, but its result is not cached.
  const auto written = std::filesystem::last_write_time(path, ec1);
  const auto size = std::filesystem::file_size(path, ec2);
  const bool stamped = !ec1 && !ec2;
  auto& cache = SceneCache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->path != path) continue;
    // The entry leaves the deque either way: a valid one goes back in at the end, a stale one
    // stays out. This keeps the order by last use: with A B C D cached, loading A gives B C D A,
    // and a new E then drops B.
    CachedScene hit = std::move(*it);
    cache.erase(it);
    if (!stamped || hit.written != written || hit.size != size) break;  // changed: read it again
    cache.push_back(std::move(hit));
    return cache.back().doc;
  }
  auto doc = std::make_shared<Json>();
  if (!SceneLoader::ReadJsonFile(path, *doc, error)) return nullptr;
  if (stamped) {
    if (cache.size() >= kCachedScenes) cache.pop_front();
    cache.push_back({path, written, size, doc});
  }
  return doc;
}
void RaiseUnloaded(const std::string& name) { Unloaded().Invoke(name); }

}  // namespace

struct SceneManagerState {
  struct Op {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool async = false;
    std::shared_ptr<AsyncOperation> op;
    // For loads only: 0 until the file is parsed, 1 once doc is set and the scene waits for
    // activation.
    int stage = 0;
    std::shared_ptr<const Json> doc;
  };
  std::deque<Op> ops;
  int hook = 0;

  // A nonzero hook means Process is already registered; a second registration would run the queue
  // twice per frame.
  void EnsureHook() {
    if (hook) return;
    hook = World::Get().AddHook(FrameStage::SceneLoad, [this] { Process(); });
  }

  // The flags are set before the event, so handlers see the final state. After a failure progress
  // stays where it stopped: 0 if the file could not be read, 0.9 if the build was refused.
  static void Finish(Op& o, bool ok) {
    o.op->done_ = true;
    o.op->failed_ = !ok;
    if (ok) o.op->progress_ = 1.0f;
    o.op->completed.Invoke();
  }

  // Runs queued operations in order; an async load held at 0.9 holds the ones after it.
  void Process() {
    while (!ops.empty()) {
      Op& o = ops.front();
      if (o.unload) {
        // Looked up again by name, because the scene may have gone since the request; the
        // operation then ends as failed.
        Scene* s = World::Get().FindScene(o.name);
        if (s) {
          // The name is copied because the handlers run after the scene has been unloaded.
          std::string n = s->name();
          World::Get().UnloadSceneNow(s);
          RaiseUnloaded(n);
        }
        // The operation leaves the queue before its completed event runs, so a handler may queue
        // further operations without this one still being at the front.
        Op done = std::move(o);
        ops.pop_front();
        Finish(done, s != nullptr);
        continue;
      }
      if (o.stage == 0) {
        std::string error;
        std::string path = SceneManager::ScenePath(o.name);
        o.doc = ReadScene(path, error);
        if (!o.doc) {
          Log::Error("Scene '" + o.name + "' could not be loaded: " + error);
          Op done = std::move(o);
          ops.pop_front();
          Finish(done, false);
          continue;
        }
        o.stage = 1;
        o.op->progress_ = 0.9f;
        if (o.async) return;  // activation at the earliest in the next frame
      }
      // A direct load falls through to here in the same pass. An async one comes back each time
      // the hook runs, with stage 1 and its document kept, until activation is allowed.
      if (o.async && !o.op->allowSceneActivation) return;
      Op cur = std::move(o);
      ops.pop_front();
      bool ok = Activate(cur);
      Finish(cur, ok);
    }
  }

  // Needs o.doc to be set. The new scene is built beside the loaded ones, which are unloaded only
  // after the build succeeds, so a refused file leaves them as they were. Building handlers have
  // been called by then, Loaded handlers have not.
  static bool Activate(Op& o) {
    World& w = World::Get();
    std::string path = SceneManager::ScenePath(o.name);
    Building().Invoke(o.name, o.mode);
    Scene* s = w.CreateScene(o.name, path, SceneManager::BuildIndexOf(o.name));
    BuildResult r = SceneLoader::Build(*o.doc, path, s);
    if (!r.ok) {
      Log::Error("Scene '" + o.name + "' was refused: " + r.error);
      w.UnloadSceneNow(s);
      return false;
    }
    if (o.mode == LoadSceneMode::Single) {
      // Collected first, so that the World's scene list is not walked while scenes are being
      // unloaded. The persistent scene and the new one stay.
      std::vector<Scene*> old;
      for (auto& sc : w.Scenes())
        if (sc.get() != s && sc.get() != w.PersistentScene()) old.push_back(sc.get());
      for (Scene* os : old) {
        std::string n = os->name();
        w.UnloadSceneNow(os);
        RaiseUnloaded(n);
      }
      // The old scenes are gone and the new one is active before its objects wake, so their Awake
      // finds it as the active scene. An additive load leaves the active scene alone here.
      w.SetActiveScene(s);
    }
    w.ActivateBuilt(r.roots);
    SceneLoader::ApplySettings(r.settings, s);
    RaiseLoaded(s, o.mode);
    return true;
  }
};

namespace {
SceneManagerState& State() { return World::Get().Extension<SceneManagerState>(); }

bool EnsureBuildList() {
  if (!Build().loaded) return SceneManager::LoadBuildList();
  return true;
}

// An empty result means the index is out of range; the index overloads rely on this to refuse the
// request.
std::string NameOfIndex(int index) {
  EnsureBuildList();
  auto& n = Build().names;
  if (index < 0 || index >= static_cast<int>(n.size())) return {};
  return n[static_cast<size_t>(index)];
}
}  // namespace

bool SceneManager::LoadBuildList(std::string* error) {
  BuildListData& b = Build();
  // Set before reading, so a missing or faulty file is tried once on first use and not again at
  // every lookup. An explicit call still reads it again.
  b.loaded = true;
  std::string path = Paths::FindContent("scenes/build.json");
  std::string err;
  Json doc;
  if (path.empty()) {
    err = "scenes/build.json not found under " + Paths::ContentDir();
  } else if (SceneLoader::ReadJsonFile(path, doc, err)) {
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
      err = path + ": expected {\"scenes\": [names]}";
    } else {
      // Gathered apart from the list in use: one bad entry refuses the whole file and the earlier
      // names stay.
      std::vector<std::string> names;
      for (auto& n : doc["scenes"]) {
        if (!n.is_string()) {
          err = path + ": scene names must be texts";
          break;
        }
        // The names become part of a file path in ScenePath, so they must not lead out of the
        // scenes folder.
        if (!Paths::IsSafeRelative(n.get<std::string>())) {
          err = path + ": scene name \"" + n.get<std::string>() + "\" must be a name under scenes/ (no \"..\", no root)";
          break;
        }
        names.push_back(n.get<std::string>());
      }
      if (err.empty()) {
        b.names = std::move(names);
        return true;
      }
    }
  }
  Log::Error("Build list: " + err);
  if (error) *error = err;
  return false;
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
  Build().names = std::move(names);
  // Marks the list as loaded, or the first lookup would read build.json over the names given here.
  Build().loaded = true;
}

const std::vector<std::string>& SceneManager::BuildList() {
  EnsureBuildList();
  return Build().names;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

// The first match wins, so a name listed twice gets the lower index.
int SceneManager::BuildIndexOf(std::string_view name) {
  auto& n = BuildList();
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::ScenePath(std::string_view name) {
  std::string rel = "scenes/" + std::string(name) + ".json";
  std::string found = Paths::FindContent(rel);
  // A file that was not found still gets a full path, so the read error can name where it was
  // expected.
  return found.empty() ? Paths::ContentDir() + "/" + rel : found;
}

static bool InBuild(std::string_view name) {
  if (SceneManager::BuildIndexOf(name) >= 0) return true;
  Log::Error("Scene '" + std::string(name) +
             "' couldn't be loaded because it has not been added to the build settings or the scene list");
  return false;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!World::Current() || !InBuild(name)) return nullptr;
  SceneManagerState& st = State();
  st.EnsureHook();
  SceneManagerState::Op o;
  // Copied, because the load runs later, when the caller's text may be gone.
  o.name = std::string(name);
  o.mode = mode;
  o.async = true;
  o.op = std::make_shared<AsyncOperation>();
  st.ops.push_back(std::move(o));
  // The caller shares this object with the queue: it reads progress from it and holds the load by
  // clearing allowSceneActivation.
  return st.ops.back().op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string n = NameOfIndex(buildIndex);
  if (n.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build");
    return nullptr;
  }
  return LoadSceneAsync(n, mode);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!World::Current() || !InBuild(name)) return false;
  SceneManagerState& st = State();
  st.EnsureHook();
  SceneManagerState::Op o;
  o.name = std::string(name);
  o.mode = mode;
  // Not handed to the caller, but Process and Finish write to op for every operation, so it must
  // exist.
  o.op = std::make_shared<AsyncOperation>();
  st.ops.push_back(std::move(o));
  return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string n = NameOfIndex(buildIndex);
  if (n.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build");
    return false;
  }
  return LoadScene(n, mode);
}

// Asks for a loaded scene, not for a name in the build list. A scene whose load is still queued is
// not found and gives nullptr.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  if (!World::Current() || !World::Get().FindScene(name)) return nullptr;
  SceneManagerState& st = State();
  st.EnsureHook();
  SceneManagerState::Op o;
  o.unload = true;
  o.name = std::string(name);
  o.op = std::make_shared<AsyncOperation>();
  st.ops.push_back(std::move(o));
  return st.ops.back().op;
}

// Runs ahead of anything queued; waiting operations keep their order and run at their frame stage.
// True means the scene is built, awake and announced on return.
bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  if (!World::Current() || !InBuild(name)) return false;
  SceneManagerState::Op o;
  o.name = std::string(name);
  o.mode = mode;
  o.op = std::make_shared<AsyncOperation>();
  std::string error;
  o.doc = ReadScene(ScenePath(name), error);
  if (!o.doc) {
    Log::Error("Scene '" + o.name + "' could not be loaded: " + error);
    return false;
  }
  return SceneManagerState::Activate(o);
}

Scene* SceneManager::GetActiveScene() { return World::Current() ? World::Get().ActiveScene() : nullptr; }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !World::Current()) return false;
  World::Get().SetActiveScene(scene);
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  return World::Current() ? World::Get().FindScene(name) : nullptr;
}

int SceneManager::sceneCount() {
  if (!World::Current()) return 0;
  return static_cast<int>(World::Get().Scenes().size()) - 1;
}

// Counts without the persistent scene, to match sceneCount: with A, the persistent scene and B
// loaded, index 1 is B. An index out of range, negative ones included, gives nullptr.
Scene* SceneManager::GetSceneAt(int index) {
  if (!World::Current()) return nullptr;
  int i = 0;
  for (auto& s : World::Get().Scenes()) {
    if (s.get() == World::Get().PersistentScene()) continue;
    if (i++ == index) return s.get();
  }
  return nullptr;
}

void SceneManager::AddSceneLoaded(const void* key, LoadedHandler fn) { Loaded().Add(key, std::move(fn)); }
void SceneManager::RemoveSceneLoaded(const void* key) { Loaded().Remove(key); }
void SceneManager::AddSceneBuilding(const void* key, BuildingHandler fn) { Building().Add(key, std::move(fn)); }
void SceneManager::RemoveSceneBuilding(const void* key) { Building().Remove(key); }
void SceneManager::AddSceneUnloaded(const void* key, UnloadedHandler fn) { Unloaded().Add(key, std::move(fn)); }
void SceneManager::RemoveSceneUnloaded(const void* key) { Unloaded().Remove(key); }

}  // namespace hw
