#pragma once
// The world: loaded scenes, the objects in them, and the frame loop.
// There is one current World per process (tests make a fresh one per test).
//
// What is per world and what is per process (the one place that says it):
//   Per world, gone with it: scenes, objects and components with their
//     routines, delayed calls and frame hooks; every module's state kept as a
//     world extension (Extension<T>): the physics world, the tween pools, scene
//     loads in progress, the UI system (canvases, pointer state), the render
//     passes, and the enabled cameras, lights, renderers, trails and particle
//     systems. The objects kept across scene loads live in the world's
//     persistent scene.
//   Per process, shared by every world until exit: time (each new world resets
//     it), the input state, the run seed (engine/core/random.h), the preference
//     store, the audio system and its device, mixer assets and clips
//     (MixerLibrary, ClipLibrary), parsed templates, the type registry, the
//     build list, the word table and language, the log and its sinks, the
//     drawable size cameras draw into, and the game's single-instance pointers
//     (Instance()) whose objects sit in the persistent scene.
//
// One frame (RunFrame), in order; [Stage] marks where systems hook in:
//   1. input edges cleared, then [Input]: window events, scripted input
//   2. time
//   3. Start of new components
//   4. fixed steps of 0.02 s: FixedUpdate, then [FixedStep]: physics and contacts,
//      then [AfterFixedStep]: what reads the step's outcome (a recording of the poses)
//   5. Update
//   6. routines and Invoke calls
//   7. [Tweens]: tweens and delayed calls
//   8. LateUpdate
//   9. [Render]: cameras by depth; [RenderUi]: canvases over the 3D views;
//      [Audio]: mixer levels to the playing voices, after everything that sets them
//  10. routines waiting for the end of the frame
//  11. deferred destruction, then [SceneLoad]: scene-load steps, then destruction again
// The stages run in this order, whichever system was used first. Hooks of one
// stage run in the order they were added; systems whose order matters to each
// other get stages of their own here rather than relying on that.
#include <functional>
#include <map>
#include <typeindex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"

namespace hw {

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

enum class FrameStage { Input, FixedStep, AfterFixedStep, Tweens, Render, RenderUi, Audio, SceneLoad };

// Decides, for each frame a runner asks for, how many frames run and the time of
// each (a replay watched at twice its speed runs two recorded frames a frame, and
// skipped, many). Only the last of them runs the render stages.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Fills `times` (room for `room`) for a runner frame of `given` seconds; returns
  // how many. None: the frame only takes input and draws the last picture again
  // (no game time passes, no component runs). It may remove itself here
  // (SetFrameSource(nullptr)).
  virtual int Frames(float given, float* times, int room) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }
  static World& Get() { return *current_; }

  // --- Scenes
  Scene* CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
  Scene* ActiveScene() const { return active_; }
  void SetActiveScene(Scene* s);
  // Where objects marked to survive scene loads live.
  Scene* PersistentScene() const { return persistent_; }
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  Scene* FindScene(std::string_view name) const;
  // Destroys every object of the scene now (disable and destroy callbacks run) and removes it.
  void UnloadSceneNow(Scene* s);

  // --- Objects
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr, Scene* scene = nullptr);
  void Destroy(Object* obj, float delaySeconds = 0.0f);
  void DontDestroyOnLoad(GameObject* obj);
  // Destroy() was asked for the object, now or after a delay still running.
  bool IsDestroyPending(const Object* obj) const;
  // While building (a scene file or a template), new components wait; ActivateBuilt then
  // runs Awake/OnEnable over the new objects in order.
  void BeginBuild() { ++building_; }
  void EndBuild() { --building_; }
  bool IsBuilding() const { return building_ > 0; }
  void ActivateBuilt(const std::vector<GameObject*>& roots);

  // Every live object, scene by scene (active scene first), in hierarchy order.
  void ForEachObject(const std::function<bool(GameObject*)>& fn, bool includeInactive) const;
  // The first active object the predicate accepts, in ForEachObject order.
  GameObject* FindFirst(const std::function<bool(const GameObject*)>& pred) const;
  GameObject* FindByName(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* FindByPath(std::string_view path) const;  // "Root/Child/Grandchild", inactive included

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](GameObject* g) {
      if (g->IsDestroyRequested()) return true;
      for (auto& c : g->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
          found = t;
          return false;
        }
      return true;
    }, includeInactive);
    return found;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  // The same, appended to `out` (a list kept by the caller allocates nothing once it
  // has room).
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    ForEachObject([&](GameObject* g) {
      if (g->IsDestroyRequested()) return true;
      for (auto& c : g->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
      return true;
    }, includeInactive);
  }

  // --- Frame
  // One frame of the runner's: one frame of the world, or what the frame source says.
  void RunFrame(float unscaledDelta);
  // The source consulted at the start of each RunFrame (nullptr: none). It must
  // outlive its use or be removed first.
  void SetFrameSource(FrameSource* source) { frameSource_ = source; }
  FrameSource* CurrentFrameSource() const { return frameSource_; }
  static constexpr int kMaxFramesPerRun = 512;
  // Per process: called first in every frame of every world, before the [Input]
  // hooks. The input state (engine/input) puts the clearing of last frame's
  // edges here when it is first used, so the core needs no input of its own.
  static void AddFrameStartHandler(void (*fn)());
  int AddHook(FrameStage stage, std::function<void()> fn);
  void RemoveHook(int id);
  // While the gate answers true (it gets the frame's real time), a frame runs only its
  // input, render and UI render stages: no game time passes (both frame times read 0)
  // and no component, routine, tween or scene load runs. A full-screen advertisement
  // over the game suspends it this way, as a phone does. An empty gate never suspends.
  void SetSuspendGate(std::function<bool(float unscaledDelta)> gate) { suspendGate_ = std::move(gate); }
  // True during the render stages of a suspended frame: the UI pass then draws only
  // the canvases that cover a suspended game (Canvas::drawnWhileSuspended).
  bool FrameSuspended() const { return suspendedFrame_; }
  // The frame time the frame in progress was given, as given (before clamping):
  // what a recording of the run keeps to play the frame again.
  float FrameDelta() const { return frameDelta_; }
  RoutineScheduler& Routines() { return routines_; }
  // Per-world state of an engine module (physics world, tween pools, scene loads):
  // made on first use, destroyed with the world after its objects.
  template <typename T>
  T& Extension() {
    auto it = extensions_.find(std::type_index(typeid(T)));
    if (it == extensions_.end())
      it = extensions_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::make_shared<T>())).first;
    return *static_cast<T*>(it->second.get());
  }
  template <typename T>
  T* FindExtension() {
    auto it = extensions_.find(std::type_index(typeid(T)));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Removes objects built for a load that failed: no callbacks ran on them, none run now.
  void DiscardBuilt(const std::vector<GameObject*>& roots);

  // Number of components whose callbacks the world tracks (for benchmarks and checks).
  std::size_t TrackedComponentCount() const { return all_.size(); }

  // --- Used by GameObject / Component
  void OnComponentAdded(Component* c, unsigned callbacks, bool runLifecycle);
  void OnComponentEnabledChanged(Component* c);
  void OnActiveChanged(GameObject* g, bool wasActiveInHierarchy);
  void OnParentChanged(GameObject* g, Scene* newScene, bool wasActiveInHierarchy, bool wasRoot);
  void AddInvoke(Component* owner, std::function<void()> fn, float delay, std::string name);
  void CancelInvokes(const Component* owner, std::string_view name, bool all);
  bool HasInvoke(const Component* owner, std::string_view name) const;

 private:
  struct Hook {
    int id;
    FrameStage stage;
    // Shared, so a pass can hold the hook while it runs (it may remove itself or
    // add hooks) without copying the callable, which could allocate.
    std::shared_ptr<std::function<void()>> fn;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double at;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    const Component* ownerRaw;
    std::function<void()> fn;
    double at;
    std::string name;
    bool done;
  };

  void RunHooks(FrameStage stage);
  void RunOneFrame(float unscaledDelta, bool render);
  void RunStarts();
  void CallEach(std::vector<Component*>& list, void (Component::*fn)());
  void RunInvokes();
  void ProcessDestroy();
  void DestroyNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void CollectForDestroy(GameObject* g, std::vector<GameObject*>& out);
  void Awaken(Component* c);
  void EnableIfReady(Component* c);
  void DisableIfEnabled(Component* c);
  void Propagate(GameObject* g, bool nowActive);
  void RemoveRoot(GameObject* g);
  void Compact();
  void MoveTreeToScene(GameObject* g, Scene* s);

  static inline World* current_ = nullptr;
  World* previous_ = nullptr;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> all_;
  std::vector<Component*> updates_, fixed_, late_;
  std::vector<Component*> startQueue_, startBatch_;
  std::vector<Transform*> propagateChildren_;  // Propagate's walk, shared by its nested calls
  mutable std::vector<GameObject*> walkStack_;  // ForEachObject's walk, shared likewise
  std::vector<Object*> pendingDestroy_;
  // Kept between frames so destroying objects in play allocates nothing.
  std::vector<Object*> destroyBatch_;
  std::vector<GameObject*> destroyMarkScratch_, destroyNowScratch_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<InvokeEntry> invokes_;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  int building_ = 0;
  bool needsCompact_ = false;
  RoutineScheduler routines_;
  std::function<bool(float)> suspendGate_;
  bool suspendedFrame_ = false;
  float frameDelta_ = 0.0f;
  FrameSource* frameSource_ = nullptr;
  float sourceTimes_[kMaxFramesPerRun] = {};
  std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

// Shorthands used all over the game code.
inline void Destroy(Object* obj, float delaySeconds = 0.0f) {
  if (obj && World::Current()) World::Current()->Destroy(obj, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject* obj) {
  if (obj && World::Current()) World::Current()->DontDestroyOnLoad(obj);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current() ? World::Current()->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Current() ? World::Current()->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace hw
