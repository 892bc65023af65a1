#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace hw {

World::World() {
  previous_ = current_;
  current_ = this;
  // Lists that grow as objects are shown in play start with room, so the first
  // activations of a run do not allocate.
  for (auto* v : {&all_, &updates_, &fixed_, &late_, &startQueue_, &startBatch_}) v->reserve(512);
  pendingDestroy_.reserve(64);
  destroyBatch_.reserve(64);
  destroyMarkScratch_.reserve(64);
  destroyNowScratch_.reserve(64);
  walkStack_.reserve(256);
  deadObjects_.reserve(64);
  delayedDestroy_.reserve(64);
  propagateChildren_.reserve(256);
  Time::Reset();
  persistent_ = CreateScene("DontDestroyOnLoad");
  active_ = nullptr;
}

World::~World() {
  routines_.Clear();
  // Tear down without callbacks into half-destroyed state: disable and destroy every object.
  for (auto& s : scenes_) {
    auto roots = s->roots_;
    for (GameObject* g : roots) Destroy(g);
  }
  ProcessDestroy();
  objects_.clear();
  extensions_.clear();
  current_ = previous_;
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name, std::string path, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->path_ = std::move(path);
  s->buildIndex_ = buildIndex;
  s->handle_ = nextSceneHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  if (!active_ && raw != persistent_ && persistent_) active_ = raw;
  return raw;
}

void World::SetActiveScene(Scene* s) {
  if (s && s != persistent_) active_ = s;
}

Scene* World::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.get() != persistent_ && s->name_ == name) return s.get();
  return nullptr;
}

void World::UnloadSceneNow(Scene* s) {
  if (!s || s == persistent_) return;
  auto roots = s->roots_;
  for (GameObject* g : roots) Destroy(g);
  ProcessDestroy();
  s->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](auto& p) { return p.get() == s; });
  if (it != scenes_.end()) scenes_.erase(it);
  if (active_ == s) {
    active_ = nullptr;
    for (auto& other : scenes_)
      if (other.get() != persistent_) {
        active_ = other.get();
        break;
      }
  }
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Transform* parent, Scene* scene) {
  if (!scene) scene = parent ? parent->gameObject()->scene() : active_;
  if (!scene) scene = active_ = CreateScene("Untitled");
  auto g = std::unique_ptr<GameObject>(new GameObject());
  GameObject* raw = g.get();
  raw->name_ = std::move(name);
  raw->scene_ = scene;
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(g));
  // The transform exists before anything else and never gets callbacks.
  auto t = std::make_unique<Transform>();
  raw->transform_ = t.get();
  t->gameObject_ = raw;
  t->SetTypeName("Transform");
  t->state_ = Lifecycle::Disabled;  // as if awake and started, so it never gets Awake or Start
  raw->components_.push_back(std::move(t));
  if (parent) {
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
  } else {
    scene->roots_.push_back(raw);
  }
  return raw;
}

bool World::IsDestroyPending(const Object* obj) const {
  if (!obj) return false;
  if (obj->IsDestroyRequested()) return true;
  for (const DelayedDestroy& d : delayedDestroy_)
    if (d.target.Get() == obj) return true;
  return false;
}

void World::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds > 0.0f) {
    delayedDestroy_.push_back({Ref<Object>(obj), Time::timeAsDouble() + delaySeconds});
    return;
  }
  if (obj->destroyRequested_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroying a Transform is not allowed; destroy its game object instead");
    return;
  }
  obj->destroyRequested_ = true;
  if (auto* g = dynamic_cast<GameObject*>(obj)) {
    // Children go with their parent (the list is kept between calls: no callback runs here).
    std::vector<GameObject*>& tree = destroyMarkScratch_;
    tree.clear();
    CollectForDestroy(g, tree);
    for (GameObject* c : tree) {
      c->destroyRequested_ = true;
      for (auto& comp : c->components_) comp->destroyRequested_ = true;
    }
  }
  pendingDestroy_.push_back(obj);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->transform()->root()->gameObject();
  if (root->scene_ == persistent_) return;
  RemoveRoot(root);
  persistent_->roots_.push_back(root);
  MoveTreeToScene(root, persistent_);
}

void World::MoveTreeToScene(GameObject* g, Scene* s) {
  g->scene_ = s;
  for (Transform* c : g->transform()->children()) MoveTreeToScene(c->gameObject(), s);
}

void World::RemoveRoot(GameObject* g) {
  if (!g->scene_) return;
  auto& r = g->scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), g), r.end());
}

void World::OnParentChanged(GameObject* g, Scene* newScene, bool wasActive, bool wasRoot) {
  bool isRoot = g->transform()->parent() == nullptr;
  if (wasRoot && !isRoot) RemoveRoot(g);
  if (newScene && newScene != g->scene_) MoveTreeToScene(g, newScene);
  if (!wasRoot && isRoot && g->scene_) g->scene_->roots_.push_back(g);
  bool now = g->activeInHierarchy();
  if (now != wasActive && !IsBuilding()) Propagate(g, now);
}

void World::CollectForDestroy(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (Transform* c : g->transform()->children()) CollectForDestroy(c->gameObject(), out);
}

void World::ForEachObject(const std::function<bool(GameObject*)>& fn, bool includeInactive) const {
  // Depth first over each scene's roots; the active scene first. The walk's stack is
  // kept between calls and shared by nested walks (fn may search too): this call's
  // part starts at `base`, so a search in play allocates nothing.
  std::vector<GameObject*>& stack = walkStack_;
  const std::size_t base = stack.size();
  auto walkScene = [&](const Scene* s) {
    for (GameObject* root : s->roots_) {
      stack.resize(base);
      stack.push_back(root);
      while (stack.size() > base) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!includeInactive && !g->activeSelf_) continue;  // an inactive parent hides its subtree
        if (!fn(g)) return false;
        auto& ch = g->transform()->children();
        for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i]->gameObject());
      }
    }
    return true;
  };
  bool more = !active_ || walkScene(active_);
  for (std::size_t i = 0; more && i < scenes_.size(); ++i)
    if (scenes_[i].get() != active_) more = walkScene(scenes_[i].get());
  stack.resize(base);
}

GameObject* World::FindFirst(const std::function<bool(const GameObject*)>& pred) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject* g) {
    if (!g->destroyRequested_ && pred(g)) {
      found = g;
      return false;
    }
    return true;
  }, false);
  return found;
}

GameObject* World::FindByName(std::string_view name) const {
  return FindFirst([name](const GameObject* g) { return g->name_ == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
  return FindFirst([tag](const GameObject* g) { return g->tag_ == tag; });
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject* g) {
    if (g->tag_ == tag && !g->destroyRequested_) out.push_back(g);
    return true;
  }, false);
  return out;
}

GameObject* World::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::vector<const Scene*> order;
  if (active_) order.push_back(active_);
  for (auto& s : scenes_)
    if (s.get() != active_) order.push_back(s.get());
  for (const Scene* s : order)
    for (GameObject* root : s->roots_) {
      if (root->name_ != first) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAdded(Component* c, unsigned callbacks, bool runLifecycle) {
  c->callbacks_ = callbacks;
  all_.push_back(c);
  if (callbacks & kCallsUpdate) updates_.push_back(c);
  if (callbacks & kCallsFixedUpdate) fixed_.push_back(c);
  if (callbacks & kCallsLateUpdate) late_.push_back(c);
  if (!runLifecycle || IsBuilding()) return;
  if (c->gameObject()->activeInHierarchy()) {
    Awaken(c);
    EnableIfReady(c);
  }
}

void World::Awaken(Component* c) {
  if (c->state_ != Lifecycle::Created) return;
  c->state_ = Lifecycle::Awake;
  c->Awake();
}

void World::EnableIfReady(Component* c) {
  const bool waitsForStart = c->state_ == Lifecycle::Awake;
  if (!(waitsForStart || c->state_ == Lifecycle::Disabled) || !c->enabled_) return;
  if (c->destroyRequested_) return;
  if (!c->gameObject()->activeInHierarchy()) return;
  c->state_ = waitsForStart ? Lifecycle::Enabled : Lifecycle::Running;
  if (waitsForStart && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
  c->OnEnable();
}

void World::DisableIfEnabled(Component* c) {
  if (c->state_ == Lifecycle::Enabled) c->state_ = Lifecycle::Awake;
  else if (c->state_ == Lifecycle::Running) c->state_ = Lifecycle::Disabled;
  else return;
  c->OnDisable();
}

void World::OnComponentEnabledChanged(Component* c) {
  if (c->state_ == Lifecycle::Removed || IsBuilding()) return;
  if (c->enabled_) EnableIfReady(c);
  else DisableIfEnabled(c);
}

void World::OnActiveChanged(GameObject* g, bool wasActiveInHierarchy) {
  if (IsBuilding()) return;
  bool now = g->activeInHierarchy();
  if (now != wasActiveInHierarchy) Propagate(g, now);
}

void World::Propagate(GameObject* g, bool nowActive) {
  // g's activeInHierarchy changed to nowActive; children with activeSelf follow.
  if (g->removed_) return;
  if (nowActive) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      Awaken(c);
      EnableIfReady(c);
      if (!g->activeInHierarchy()) return;  // a callback turned it off again
    }
  } else {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      routines_.StopAll(c);
      DisableIfEnabled(c);
    }
  }
  // Callbacks may re-parent children meanwhile: walk the list as it was, kept on
  // one shared stack (this call's part starts at `base`) instead of a copy.
  const std::size_t base = propagateChildren_.size();
  const auto& children = g->transform()->children();
  propagateChildren_.insert(propagateChildren_.end(), children.begin(), children.end());
  const std::size_t end = propagateChildren_.size();
  for (std::size_t i = base; i < end; ++i) {
    GameObject* cg = propagateChildren_[i]->gameObject();
    if (cg->activeSelf_) Propagate(cg, nowActive);
  }
  propagateChildren_.resize(base);
}

void World::DiscardBuilt(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) {
    std::vector<GameObject*> tree;
    CollectForDestroy(r, tree);
    for (GameObject* o : tree) {
      o->destroyRequested_ = true;
      for (auto& c : o->components_) {
        c->destroyRequested_ = true;
        c->state_ = Lifecycle::Removed;
      }
      o->removed_ = true;
    }
    if (r->transform()->parent()) r->transform()->DetachFromParent();
    else RemoveRoot(r);
  }
  needsCompact_ = true;
  Compact();
}

void World::ActivateBuilt(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots)
    if (r->activeInHierarchy()) Propagate(r, true);
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  // The two lists trade places (a Start may queue more), so both keep their room.
  std::vector<Component*>& batch = startBatch_;
  batch.clear();
  batch.swap(startQueue_);
  for (Component* c : batch) {
    c->startQueued_ = false;
    if (c->state_ == Lifecycle::Removed || c->started() || c->destroyRequested_) continue;
    if (!c->isActiveAndEnabled()) continue;  // re-queued when enabled again
    c->state_ = c->state_ == Lifecycle::Enabled ? Lifecycle::Running : Lifecycle::Disabled;
    c->Start();
  }
}

void World::CallEach(std::vector<Component*>& list, void (Component::*fn)()) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->state_ != Lifecycle::Running) continue;
    if (c->destroyRequested_) continue;
    (c->*fn)();
  }
}

// ---------------------------------------------------------------- destruction

void World::DestroyComponentNow(Component* c) {
  if (c->state_ == Lifecycle::Removed) return;
  routines_.StopAll(c);
  CancelInvokes(c, {}, true);
  DisableIfEnabled(c);
  if (c->awakeCalled()) c->OnDestroy();
  c->state_ = Lifecycle::Removed;
  needsCompact_ = true;
}

void World::DestroyNow(GameObject* g) {
  // Callbacks below may destroy more, which only queues it: this list stays ours.
  std::vector<GameObject*>& tree = destroyNowScratch_;
  tree.clear();
  CollectForDestroy(g, tree);
  // Every component's disable and destroy callbacks first, parents before their
  // children as the hierarchy is walked; then the tree leaves its parent or scene.
  for (GameObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
    o->removed_ = true;
  }
  if (g->transform()->parent()) g->transform()->DetachFromParent();
  else RemoveRoot(g);
}

void World::ProcessDestroy() {
  // Delayed destroys whose time has come join this frame's batch.
  if (!delayedDestroy_.empty()) {
    double now = Time::timeAsDouble();
    for (auto& d : delayedDestroy_) {
      if (d.at <= now) {
        if (Object* o = d.target.Get()) Destroy(o);
        d.target = nullptr;
      }
    }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const DelayedDestroy& d) { return !d.target; }),
                          delayedDestroy_.end());
  }
  // OnDestroy may destroy more; loop until nothing is pending.
  while (!pendingDestroy_.empty()) {
    // The two lists trade places, so both keep their room from frame to frame.
    std::vector<Object*>& batch = destroyBatch_;
    batch.clear();
    batch.swap(pendingDestroy_);
    for (Object* o : batch) {
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        if (!g->removed_) DestroyNow(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
  }
  Compact();
}

void World::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  auto prune = [](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c->removedFromWorld(); }), v.end());
  };
  prune(all_);
  prune(updates_);
  prune(fixed_);
  prune(late_);
  prune(startQueue_);
  // Delete removed components from surviving objects, then removed objects.
  for (auto& g : objects_) {
    if (g->removed_) continue;
    auto& cs = g->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->removedFromWorld(); }), cs.end());
  }
  size_t w = 0;
  std::vector<std::unique_ptr<GameObject>>& dead = deadObjects_;
  dead.clear();
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (objects_[r]->removed_) {
      dead.push_back(std::move(objects_[r]));
    } else {
      objects_[r]->worldIndex_ = w;
      objects_[w++] = std::move(objects_[r]);
    }
  }
  objects_.resize(w);
  dead.clear();  // frees the slots: every Ref to these now reads as empty
}

// ---------------------------------------------------------------- invokes

void World::AddInvoke(Component* owner, std::function<void()> fn, float delay, std::string name) {
  invokes_.push_back({Ref<Component>(owner), owner, std::move(fn), Time::timeAsDouble() + std::max(0.0f, delay),
                      std::move(name), false});
}

void World::CancelInvokes(const Component* owner, std::string_view name, bool all) {
  for (auto& i : invokes_)
    if (i.ownerRaw == owner && (all || i.name == name)) i.done = true;
}

bool World::HasInvoke(const Component* owner, std::string_view name) const {
  for (auto& i : invokes_)
    if (!i.done && i.ownerRaw == owner && (name.empty() || i.name == name)) return true;
  return false;
}

void World::RunInvokes() {
  if (invokes_.empty()) return;
  double now = Time::timeAsDouble();
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].done || invokes_[i].at > now) continue;
    invokes_[i].done = true;
    Component* c = invokes_[i].owner.Get();
    if (!c || c->removedFromWorld()) continue;
    auto fn = std::move(invokes_[i].fn);  // the list may grow while it runs
    fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.done; }),
                 invokes_.end());
}

// ---------------------------------------------------------------- frame

namespace {
std::vector<void (*)()>& FrameStartHandlers() {
  static std::vector<void (*)()> handlers;
  return handlers;
}
}  // namespace

void World::AddFrameStartHandler(void (*fn)()) {
  if (fn) FrameStartHandlers().push_back(fn);
}

int World::AddHook(FrameStage stage, std::function<void()> fn) {
  int id = nextHookId_++;
  hooks_.push_back({id, stage, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void World::RemoveHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn.reset();
}

void World::RunHooks(FrameStage stage) {
  const size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i)
    if (hooks_[i].stage == stage && hooks_[i].fn) {
      // A hook may add hooks (and move the list) or remove itself: hold it meanwhile.
      std::shared_ptr<std::function<void()>> fn = hooks_[i].fn;
      (*fn)();
    }
}

void World::RunFrame(float unscaledDelta) {
  if (!frameSource_) {
    RunOneFrame(unscaledDelta, true);
    return;
  }
  const int n = std::clamp(frameSource_->Frames(unscaledDelta, sourceTimes_, kMaxFramesPerRun), 0, kMaxFramesPerRun);
  for (int i = 0; i < n; ++i) RunOneFrame(sourceTimes_[i], i == n - 1);
  if (n > 0) return;
  // No frame of the world: input (edges of the last frame cleared), the picture again.
  for (void (*fn)() : FrameStartHandlers()) fn();
  RunHooks(FrameStage::Input);
  RunHooks(FrameStage::Render);
  RunHooks(FrameStage::RenderUi);
}

void World::RunOneFrame(float unscaledDelta, bool render) {
  Time::State& t = Time::s_;
  // Counted at the start, so work between frames belongs to the frame before.
  ++t.frameCount;
  frameDelta_ = unscaledDelta;
  // 1. input
  for (void (*fn)() : FrameStartHandlers()) fn();
  RunHooks(FrameStage::Input);
  float udt = std::clamp(unscaledDelta, 0.0f, Time::kMaxDelta);
  if (suspendGate_ && suspendGate_(udt)) {
    // Suspended: the last picture is drawn again with whatever covers it (the UI
    // stage draws only what asks to be drawn while suspended).
    t.unscaledDeltaTime = 0.0f;
    t.deltaTime = 0.0f;
    suspendedFrame_ = true;
    RunHooks(FrameStage::Render);
    RunHooks(FrameStage::RenderUi);
    suspendedFrame_ = false;
    return;
  }
  // 2. time: the world-time factor scales game time beside the time scale, and a
  // hold (hit-stop) eats real time before any of it reaches the game.
  float worldUdt = udt;
  if (t.worldHoldRemaining > 0.0f) {
    const float held = std::min(t.worldHoldRemaining, udt);
    t.worldHoldRemaining -= held;
    if (t.worldHoldRemaining < 1e-6f) t.worldHoldRemaining = 0.0f;
    worldUdt = udt - held;
  }
  float sdt = worldUdt * t.timeScale * t.worldTimeFactor;
  t.unscaledDeltaTime = udt;
  t.deltaTime = sdt;
  t.unscaledTime += udt;
  t.time += sdt;
  // 3. Start
  RunStarts();
  // 4. fixed steps
  t.fixedAccumulator += sdt;
  const double step = t.fixedDeltaTime;
  while (t.timeScale > 0.0f && t.fixedAccumulator + 1e-9 >= step) {
    t.fixedAccumulator -= step;
    t.inFixedStep = true;
    CallEach(fixed_, &Component::FixedUpdate);
    RunHooks(FrameStage::FixedStep);
    RunHooks(FrameStage::AfterFixedStep);
    t.fixedTime += step;
    t.inFixedStep = false;
  }
  // 5. Update
  CallEach(updates_, &Component::Update);
  // 6. routines and delayed calls
  routines_.RunFrameWaits();
  RunInvokes();
  // 7. tweens
  RunHooks(FrameStage::Tweens);
  // 8. LateUpdate
  CallEach(late_, &Component::LateUpdate);
  // 9. render, the UI over it, then sound
  if (render) {
    RunHooks(FrameStage::Render);
    RunHooks(FrameStage::RenderUi);
  }
  RunHooks(FrameStage::Audio);
  // 10. end of frame
  routines_.RunEndOfFrame();
  // 11. destruction, scene loads
  ProcessDestroy();
  RunHooks(FrameStage::SceneLoad);
  ProcessDestroy();
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
}

}  // namespace hw
