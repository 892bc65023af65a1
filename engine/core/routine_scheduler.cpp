/*
 * Drives coroutines through the frame and owns their frames from start to destruction. While an
 * entry is being resumed, a global points at it, and the awaiters use that to record what the
 * routine waits for and which nested coroutine to continue. The frame passes resume entries whose
 * wait is over. Stopping only marks an entry; its coroutine is destroyed by compaction, which is
 * held back while a pass or a first run is under way, so indices and references stay valid.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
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

// ---------------------------------------------------------------- frame pool
// Blocks are sized in steps of 64 bytes up to 4 KB and kept on one free list per
// size once freed; bigger frames go to the heap directly. One thread only.
namespace {
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 64;  // up to 4 KB
// The link lives inside the freed block itself, so the free lists need no storage of their own.
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* g_freeFrames[kFrameClasses] = {};
// Rounds up: 1 to 64 bytes give class 1, 65 gives class 2, and 4032 gives 63, the last class the
// pool serves.
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (c == 0 || c >= kFrameClasses) return ::operator new(size);
  if (FreeBlock* b = g_freeFrames[c]) {
    g_freeFrames[c] = b->next;
    return b;
  }
  // Allocates the full class size, not just the request, because the block may later be reused for
  // a larger frame of the same class.
  return ::operator new(c * kFrameStep);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = FrameClass(size);
  // This test must match the one in AllocateRoutineFrame, or a block of the wrong size would enter
  // a free list.
  if (c == 0 || c >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto* b = static_cast<FreeBlock*>(frame);
  b->next = g_freeFrames[c];
  g_freeFrames[c] = b;
}

// Called as a routine suspends; a nested child writes to the same entry as its outermost parent.
// Deadlines are absolute: waiting 0.5 s at time 10.0 stores 10.5. Outside a resumed routine there
// is no entry and the call does nothing.
void SetRoutineWait(WaitKind kind, double seconds, RoutineCondition condition) {
  RoutineEntry* e = g_current;
  if (!e) return;
  e->kind = kind;
  e->suspendFrame = Time::frameCount();
  e->condition = std::move(condition);
  if (kind == WaitKind::Seconds) e->until = Time::timeAsDouble() + seconds;
  if (kind == WaitKind::SecondsRealtime) e->until = Time::unscaledTimeAsDouble() + seconds;
}

// The leaf is the innermost coroutine, the one Resume must continue. An empty leaf means the
// outermost routine has reached its end.
void SetRoutineLeaf(std::coroutine_handle<> leaf) {
  if (g_current) g_current->leaf = leaf;
}

void ReportRoutineException() {
  try {
    // Rethrows the exception being handled, so this may only be called from within a handler, as
    // unhandled_exception is. The failed coroutine then finishes normally, and a parent awaiting
    // it carries on.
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
  std::unique_ptr<RoutineEntry> entry;
  if (!spare_.empty()) {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = RoutineEntry{};
  } else {
    entry = std::make_unique<RoutineEntry>();
    // Every entry made may come back to the spare list (and its frame to the dead
    // list) at once: room for all of them now, so finishing routines never allocates.
    const std::size_t made = entries_.size() + spare_.size() + 1;
    // Growing to at least double keeps a run of starts from reallocating each time.
    if (spare_.capacity() < made) spare_.reserve(std::max(made, 2 * spare_.capacity()));
    if (dead_.capacity() < made) dead_.reserve(std::max(made, 2 * dead_.capacity()));
  }
  // Ids are not reused, so an old handle cannot match a recycled entry.
  entry->id = nextId_++;
  entry->owner = owner;
  entry->ownerRaw = owner;
  // From here the scheduler owns the frame, and Compact destroys it.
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

// Saves and restores the current entry because a routine may start another, which resumes inside
// this call. The old wait is cleared first so that it cannot outlive the resume. The running flag
// keeps passes from re-entering the coroutine and Compact from destroying it mid-run.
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
  // Only marks: a routine that stops itself still runs on to its next suspension.
  for (auto& e : entries_)
    if (e->id == handle.id) e->done = true;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  // Compares the raw pointer, so entries are found even when the owner reference no longer
  // resolves.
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
    // Entries are held by pointer, so this reference survives the list growing when a routine
    // starts another.
    RoutineEntry& e = *entries_[i];
    if (e.done || e.running) continue;
    if (OwnerGone(e)) {
      e.done = true;
      continue;
    }
    // A wait begun in frame 12 is first considered in frame 13, even if it is already satisfied.
    if (e.suspendFrame >= frame) continue;
    bool ready = false;
    switch (e.kind) {
      case WaitKind::NextFrame: ready = true; break;
      // The small tolerance absorbs rounding in summed frame times: with a deadline of 0.5, a
      // clock at 0.4999995 is ready.
      case WaitKind::Seconds: ready = Time::timeAsDouble() + 1e-6 >= e.until; break;
      case WaitKind::SecondsRealtime: ready = Time::unscaledTimeAsDouble() + 1e-6 >= e.until; break;
      case WaitKind::Condition: ready = !e.condition || e.condition(); break;
      case WaitKind::None: ready = true; break;
      case WaitKind::EndOfFrame: break;
    }
    // Tests done again because the condition just called may have stopped this routine.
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
    // There is no frame check here, so a routine that began this wait earlier in the frame resumes
    // in the same frame.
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

// Moves live entries down in place, keeping their start order: A, B (done), C becomes A, C. Only
// the outermost frame is destroyed directly; awaiters stored in it destroy their children.
void RoutineScheduler::Compact() {
  // Destroying a frame may run destructors that stop other routines; loop until stable.
  for (;;) {
    std::vector<std::coroutine_handle<Routine::promise_type>>& dead = dead_;
    dead.clear();
    std::size_t w = 0;
    for (std::size_t r = 0; r < entries_.size(); ++r) {
      if (entries_[r]->done && !entries_[r]->running) {
        if (entries_[r]->top) dead.push_back(entries_[r]->top);
        entries_[r]->top = {};
        entries_[r]->condition = nullptr;
        spare_.push_back(std::move(entries_[r]));
      } else {
        entries_[w++] = std::move(entries_[r]);
      }
    }
    entries_.resize(w);
    if (dead.empty()) return;
    // Raised so that a destructor calling Stop only marks entries; compacting again here would
    // clear the list being walked. The next round of the loop collects them.
    ++passDepth_;
    // Destroying may stop other routines and compact again: work from a copy-free swap.
    for (std::size_t i = 0; i < dead.size(); ++i) dead[i].destroy();
    dead.clear();
    --passDepth_;
  }
}

void RoutineScheduler::Clear() {
  // During a pass this only marks; the outermost pass frees the frames when it ends.
  for (auto& e : entries_) e->done = true;
  if (passDepth_ == 0) Compact();
}

}  // namespace hw
