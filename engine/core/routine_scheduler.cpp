#include "engine/core/routine_scheduler.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace hw {
namespace {
RoutineEntry* g_current = nullptr;
}

RoutineEntry* CurrentRoutineEntry() { return g_current; }

void SetRoutineWait(WaitKind kind, double seconds, std::function<bool()> condition) {
  RoutineEntry* e = g_current;
  if (!e) return;
  e->kind = kind;
  e->suspendFrame = Time::frameCount();
  e->condition = std::move(condition);
  if (kind == WaitKind::Seconds) e->until = Time::timeAsDouble() + seconds;
  if (kind == WaitKind::SecondsRealtime) e->until = Time::unscaledTimeAsDouble() + seconds;
}

void SetRoutineLeaf(std::coroutine_handle<> leaf) {
  if (g_current) g_current->leaf = leaf;
}

void ReportRoutineException() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("Routine failed: ") + ex.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->ownerRaw = owner;
  entry->top = routine.Release();
  entry->leaf = entry->top;
  RoutineEntry* e = entry.get();
  entries_.push_back(std::move(entry));
  RoutineHandle h{e->id};
  ++passDepth_;  // keep e alive while it runs its first stretch
  Resume(*e);
  --passDepth_;
  if (passDepth_ == 0) Compact();
  return h;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
  RoutineEntry* saved = g_current;
  g_current = &e;
  e.running = true;
  e.kind = WaitKind::None;
  e.condition = nullptr;
  auto leaf = e.leaf;
  if (leaf && !leaf.done()) leaf.resume();
  e.running = false;
  g_current = saved;
  if (e.top.done() || !e.leaf) e.done = true;
}

bool RoutineScheduler::OwnerGone(const RoutineEntry& e) const {
  Component* c = e.owner.Get();
  if (!c) return true;
  GameObject* go = c->gameObject();
  return !go || !go->activeInHierarchy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_)
    if (e->id == handle.id) e->done = true;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->ownerRaw == owner) e->done = true;
  if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : entries_)
    if (e->id == handle.id) return !e->done;
  return false;
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (const auto& e : entries_)
    if (!e->done) ++n;
  return n;
}

void RoutineScheduler::RunFrameWaits() {
  ++passDepth_;
  const int frame = Time::frameCount();
  const std::size_t n = entries_.size();  // routines started during the pass wait for the next one
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done || e.running) continue;
    if (OwnerGone(e)) {
      e.done = true;
      continue;
    }
    if (e.suspendFrame >= frame) continue;
    bool ready = false;
    switch (e.kind) {
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Seconds: ready = Time::timeAsDouble() + 1e-6 >= e.until; break;
      case WaitKind::SecondsRealtime: ready = Time::unscaledTimeAsDouble() + 1e-6 >= e.until; break;
      case WaitKind::Condition: ready = !e.condition || e.condition(); break;
      case WaitKind::None: ready = true; break;
      case WaitKind::EndOfFrame: break;
    }
    if (ready && !e.done) Resume(e);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  ++passDepth_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done || e.running || e.kind != WaitKind::EndOfFrame) continue;
    if (OwnerGone(e)) {
      e.done = true;
      continue;
    }
    Resume(e);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  // Destroying a frame may run destructors that stop other routines; loop until stable.
  for (;;) {
    std::vector<std::coroutine_handle<Routine::promise_type>> dead;
    std::size_t w = 0;
    for (std::size_t r = 0; r < entries_.size(); ++r) {
      if (entries_[r]->done && !entries_[r]->running) {
        if (entries_[r]->top) dead.push_back(entries_[r]->top);
      } else {
        entries_[w++] = std::move(entries_[r]);
      }
    }
    entries_.resize(w);
    if (dead.empty()) return;
    ++passDepth_;
    for (auto h : dead) h.destroy();
    --passDepth_;
  }
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_) e->done = true;
  if (passDepth_ == 0) Compact();
}

}  // namespace hw
