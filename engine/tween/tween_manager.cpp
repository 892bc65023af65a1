/*
 * Hands out pooled tween slots, ends them and takes them back. A slot goes from the free list to
 * the active list in NewSlot, is marked dead by KillNow, and returns to the free list when Compact
 * releases it. Compact does nothing during an update or a callback, so a dead slot can stay listed
 * for a while and loops over the active list test each slot again. User callbacks can kill the
 * very tween being worked on, so code that continues after one compares the slot's generation with
 * the value saved before.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_process.h"

namespace hw {
namespace {

using tween_detail::IdKind;
using tween_detail::SlotKind;
using tween_detail::SlotState;

// Backs Find: a manager is listed here from its constructor to its destructor, so an id held by a
// handle can be looked up without keeping a pointer that might dangle.
std::vector<TweenManager*>& LiveManagers() {
  static std::vector<TweenManager*> live;
  return live;
}
std::uint32_t g_nextManagerId = 1;

// Per-World state: the manager and its frame hook. The hook captures only `this`,
// so calling it every frame allocates nothing.
struct TweenWorldLink {
  TweenManager manager{ProcessTweenSettings()};
  TweenWorldLink() {
    if (World* w = World::Current())
      w->AddHook(FrameStage::Tweens, [this] { manager.Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
  }
};

}  // namespace

// Returns a reference to one shared object, so callers can change the defaults. Managers copy it
// when built, so a later change does not reach one that already exists.
TweenSettings& ProcessTweenSettings() {
  static TweenSettings settings;
  return settings;
}

TweenManager::TweenManager(const TweenSettings& settings) : settings_(settings) {
  id_ = g_nextManagerId++;
  // Zero is skipped when the counter wraps, because Find takes id 0 to mean no manager.
  if (g_nextManagerId == 0) g_nextManagerId = 1;
  rng_ = settings.randomSeed ? settings.randomSeed : Random::NextSeed();
  if (rng_ == 0) rng_ = 1u;  // xorshift stays at zero
  LiveManagers().push_back(this);
  Configure(settings);
}

TweenManager::~TweenManager() {
  auto& live = LiveManagers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Callbacks are dropped without being run: their captures may point at objects
  // that are already gone.
}

TweenManager& TweenManager::Current() {
  if (World* w = World::Current()) return w->Extension<TweenWorldLink>().manager;
  static TweenManager process(ProcessTweenSettings());
  return process;
}

TweenManager* TweenManager::Find(std::uint32_t id) {
  if (id == 0) return nullptr;
  for (TweenManager* m : LiveManagers())
    if (m->id_ == id) return m;
  return nullptr;
}

void TweenManager::Configure(const TweenSettings& settings) {
  std::uint32_t keepRng = rng_;
  settings_ = settings;
  rng_ = keepRng;
  // Negative capacities count as zero. The two sums share one pool, since any slot can hold either
  // kind: 200 tweens and 50 sequences ask for 250 slots.
  std::size_t want = static_cast<std::size_t>(std::max(0, settings.tweenCapacity)) +
                     static_cast<std::size_t>(std::max(0, settings.sequenceCapacity));
  if (want > slots_.size()) Grow(want - slots_.size());
  if (active_.capacity() < want) active_.reserve(want);
  if (pendingRelease_.capacity() < want) pendingRelease_.reserve(want);
}

void TweenManager::Grow(std::size_t count) {
  std::size_t first = slots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Any slot may become a sequence or a shake: room for a sequence's usual few
    // entries and a short shake's waypoints up front, so building one in a frame
    // allocates nothing.
    Slot& s = slots_.emplace_back();
    s.entries.reserve(8);
    s.path.reserve(8);
  }
  free_.reserve(slots_.size());
  // Lowest indices are handed out first.
  for (std::size_t i = slots_.size(); i > first; --i) free_.push_back(static_cast<std::uint32_t>(i - 1));
}

void TweenManager::LogWarning(std::string_view text) const {
  if (settings_.logBehaviour != TweenLog::ErrorsOnly) Log::Warning(text);
}
void TweenManager::LogError(std::string_view text) const { Log::Error(text); }

// Takes a free slot and resets its plain fields. Callbacks, entries, waypoints, string id and
// target are not touched here because Release has already emptied them.
std::uint32_t TweenManager::NewSlot(SlotKind kind) {
  // Releasing dead slots first may refill free_ and avoid growth. Inside an update or callback
  // this does nothing, so the pool can grow while dead slots still wait.
  Compact();
  if (free_.empty()) {
    std::size_t before = slots_.size();
    // Grows by half, but by at least 16 so that an empty pool gets slots too: 250 becomes 375, and
    // 0 becomes 16.
    Grow(std::max<std::size_t>(16, before / 2));
    LogWarning("[Tween] capacity reached: the pool grew from " + std::to_string(before) + " to " +
               std::to_string(slots_.size()) + " slots");
  }
  std::uint32_t idx = free_.back();
  free_.pop_back();
  Slot& s = slots_[idx];
  s.state = SlotState::Alive;
  s.kind = kind;
  s.vtype = tween_detail::ValueType::Float;
  s.dims = 1;
  s.nested = s.muted = s.started = s.complete = false;
  s.relative = s.hasTarget = s.sorted = false;
  s.unscaled = false;
  s.playing = s.autoKill = true;
  s.parent = 0;
  // Stamps the running update's serial so that a tween made by a callback can be told apart from
  // those that existed before the update. Zero means it was made outside one.
  s.bornInUpdate = updating_ ? updateSerial_ : 0;
  s.delay = s.delayLeft = s.duration = 0.0f;
  s.loops = 1;
  s.loopType = LoopType::Restart;
  s.ease = Ease::Unset;
  s.overshoot = kDefaultBackOvershoot;
  s.pos = 0.0;
  for (int i = 0; i < 4; ++i) s.start[i] = s.end[i] = s.change[i] = 0.0f;
  s.idKind = IdKind::None;
  s.intId = 0;
  s.seqDuration = s.lastInsert = 0.0f;
  s.inActiveList = true;
  active_.push_back(idx);
  return idx;
}

// Turns a handle's index and generation into a slot. Killing raises the generation, so an old
// handle gets nullptr even after the slot has been reused.
TweenManager::Slot* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Slot& s = slots_[index];
  return (s.Alive() && s.generation == generation) ? &s : nullptr;
}

// A tween that was never given a target does not count as gone.
bool TweenManager::TargetGone(const Slot& s) const { return s.hasTarget && s.target.Get() == nullptr; }

// Returns false only when safe mode caught an exception; an empty callback counts as success. The
// raised depth keeps Compact from releasing the slot, and with it the callable, while that
// callable is still running.
bool TweenManager::Call(TweenCallback& fn) {
  if (!fn) return true;
  ++callbackDepth_;
  bool ok = true;
  if (settings_.safeMode) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogError(std::string("[Tween] a callback threw: ") + e.what());
      ok = false;
    } catch (...) {
      LogError("[Tween] a callback threw");
      ok = false;
    }
  } else {
    fn();
  }
  --callbackDepth_;
  return ok;
}

// Marks a slot dead but leaves its contents in place until Compact. State and generation change
// before onKill runs, so a handle used inside that callback no longer resolves and a second kill
// returns at once. Children of a sequence die with it, without their own onKill.
void TweenManager::KillNow(std::uint32_t index, bool runOnKill) {
  Slot& s = slots_[index];
  if (!s.Alive()) return;
  s.state = SlotState::Dead;
  // Generation 0 is skipped on wrap, so a live slot does not carry it.
  if (++s.generation == 0) s.generation = 1;
  s.playing = false;
  pendingRelease_.push_back(index);
  dirty_ = true;
  if (s.kind == SlotKind::Sequence)
    for (std::size_t i = 0; i < s.entries.size(); ++i)
      if (!s.entries[i].isCallback) KillNow(s.entries[i].slot, false);
  if (runOnKill) Call(s.onKill);
}

// Empties the callables and the target now rather than at the next reuse, so whatever they
// captured or referenced is let go.
void TweenManager::Release(std::uint32_t index) {
  Slot& s = slots_[index];
  s.get = nullptr;
  s.set = nullptr;
  s.onStart = s.onUpdate = s.onComplete = s.onKill = s.onStepComplete = nullptr;
  // clear() keeps the vectors' capacity, so the room reserved in Grow serves the next user of the
  // slot.
  s.entries.clear();
  s.path.clear();
  s.strId.clear();
  s.target.Reset();
  s.state = SlotState::Free;
  s.inActiveList = false;
  free_.push_back(index);
}

// Does the delayed clean-up once no update or callback is running. dirty_ makes the call cheap
// when nothing has been killed or adopted since the last pass.
void TweenManager::Compact() {
  if (updating_ || callbackDepth_ > 0 || !dirty_) return;
  auto gone = [this](std::uint32_t i) {
    Slot& s = slots_[i];
    // A nested tween leaves the top-level list but stays alive, as its sequence drives it from
    // then on.
    bool out = !s.Alive() || s.nested;
    if (out) s.inActiveList = false;
    return out;
  };
  active_.erase(std::remove_if(active_.begin(), active_.end(), gone), active_.end());
  // Indices go back to free_ after they have left active_. Otherwise a reused index could be
  // listed twice.
  for (std::uint32_t i : pendingRelease_) Release(i);
  pendingRelease_.clear();
  dirty_ = false;
}

// Ends a tween, first moving it to its end if asked. A nested tween is muted instead of freed,
// because its sequence still refers to the slot by index.
void TweenManager::Kill(std::uint32_t index, bool complete) {
  Slot& s = slots_[index];
  if (!s.Alive()) return;
  std::uint32_t gen = s.generation;
  if (s.nested) {
    // A sequence owns it: it stops moving its target, the sequence keeps its timing.
    if (complete && !s.muted) {
      if (!s.started) Startup(index);
      // Startup can run user code, so the slot is checked again. Endless loops have no end to jump
      // to and are skipped.
      if (s.Alive() && s.generation == gen && s.loops >= 0) {
        SetPosition(index, s.FullDuration());
        FinishChild(index);
      }
    }
    s.muted = true;
    return;
  }
  if (complete) {
    Complete(index);
    // Complete has already killed the tween when autoKill is on, and onKill has run then. Going on
    // would act on a dead or reused slot. With autoKill off the tween is still alive and is killed
    // below.
    if (!s.Alive() || s.generation != gen) {
      Compact();
      return;
    }
  }
  KillNow(index, true);
  Compact();
}

// Jumps to the end, runs onComplete and kills the tween if autoKill is set. A tween whose target
// is gone is killed without onComplete or onKill, and one that is already complete is left alone.
void TweenManager::Complete(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.Alive()) return;
  std::uint32_t gen = s.generation;
  if (s.nested) {
    Kill(index, true);
    return;
  }
  if (s.complete) return;
  if (TargetGone(s)) {
    KillNow(index, false);
    Compact();
    return;
  }
  ++callbackDepth_;  // nothing is released while this runs
  if (!s.started) {
    // The remaining delay is dropped, and Startup runs before the jump because the start values
    // have not been captured yet.
    s.delayLeft = 0.0f;
    Startup(index);
  }
  if (s.Alive() && s.generation == gen) {
    double L = s.LoopLength();
    // An endless tween goes to the end of its current loop: with a loop of 2 and a position of 5,
    // floor(2.5) + 1 gives 3 loops, so 6. A zero loop length gives 0 and avoids the division.
    double endPos = s.loops >= 0 ? s.FullDuration()
                                 : (L > 0.0 ? (std::floor(s.pos / L) + 1.0) * L : 0.0);
    SetPosition(index, endPos);
  }
  if (s.Alive() && s.generation == gen) {
    // Set before onComplete, so a Complete call from inside that callback returns early.
    s.complete = true;
    Call(s.onComplete);
    if (s.Alive() && s.generation == gen && s.autoKill) KillNow(index, true);
  }
  --callbackDepth_;
  Compact();
}

// Plays again from the beginning, delay included. It also revives a finished tween that was kept
// because autoKill is off. Nested tweens are ignored, since their sequence decides their time.
void TweenManager::Restart(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.Alive() || s.nested) return;
  // A tween still in its delay has moved nothing, so there is no value to put back.
  if (s.started) {
    if (s.kind == SlotKind::Sequence) {
      RewindChildren(index, 0.0);
      s.pos = 0.0;
    } else {
      SetPosition(index, 0.0);
    }
  }
  s.delayLeft = s.delay;
  s.complete = false;
  s.playing = true;
}

bool TweenManager::SequenceLocked(std::uint32_t sequence) {
  const Slot& q = slots_[sequence];
  return q.started || q.pos > 0.0 || q.nested;
}

// Makes a fresh tween a child of a sequence. On refusal it returns false and leaves both slots as
// they were.
bool TweenManager::Adopt(std::uint32_t sequence, std::uint32_t child, float at) {
  Slot& q = slots_[sequence];
  Slot& c = slots_[child];
  if (!q.Alive() || q.kind != SlotKind::Sequence) return false;
  if (!c.Alive()) {
    LogError("[Tween] a sequence was given a tween that is no longer active");
    return false;
  }
  if (q.started || q.pos > 0.0 || q.nested) {
    LogError("[Tween] a sequence that has started or is nested cannot take more tweens");
    return false;
  }
  if (c.nested || c.started || c.pos > 0.0 || child == sequence) {
    LogError("[Tween] only a fresh tween can go into a sequence (not one that is nested or has started)");
    return false;
  }
  for (std::uint32_t p = q.parent; p != 0; p = slots_[p - 1].parent)
    if (p - 1 == child) {
      LogError("[Tween] a sequence cannot contain itself");
      return false;
    }
  // This comes before the length is measured below: an endless tween reports 1e300, which does not
  // fit in a float.
  if (c.loops < 0) {
    LogWarning("[Tween] endless loops inside a sequence play once");
    c.loops = 1;
  }
  c.nested = true;
  // Stored as index + 1 so that 0 can mean no parent.
  c.parent = sequence + 1;
  c.playing = true;
  // The child is still in active_; this makes the next Compact take it out.
  dirty_ = true;
  tween_detail::SeqEntry e;
  e.slot = child;
  e.at = std::max(0.0f, at);
  q.entries.push_back(std::move(e));
  q.sorted = false;
  q.lastInsert = std::max(0.0f, at);
  // The child's delay and all its loops count towards the sequence. Inserted at 1 with a delay of
  // 0.5 and three loops of 2, it ends at 7.5, and the sequence grows to that unless it is longer
  // already.
  float endAt = q.lastInsert + c.delay + static_cast<float>(c.FullDuration());
  q.seqDuration = std::max(q.seqDuration, endAt);
  return true;
}

void TweenManager::AddSequenceCallback(std::uint32_t sequence, float at, TweenCallback fn) {
  Slot& q = slots_[sequence];
  if (!q.Alive() || q.kind != SlotKind::Sequence) return;
  if (q.started || q.pos > 0.0 || q.nested) {
    LogError("[Tween] a sequence that has started or is nested cannot take more callbacks");
    return;
  }
  tween_detail::SeqEntry e;
  e.isCallback = true;
  e.at = std::max(0.0f, at);
  e.callback = std::move(fn);
  q.entries.push_back(std::move(e));
  q.sorted = false;
  // A callback takes no time, so its own position is its end: one at 3 stretches a sequence of
  // length 2 to 3. lastInsert is left alone, unlike in Adopt. Moving the entry does not change its
  // float, so e.at can still be read.
  q.seqDuration = std::max(q.seqDuration, e.at);
}

// ---------------------------------------------------------------- filters

bool TweenManager::MatchesTarget(const Slot& s, const Object* target) const {
  return s.hasTarget && target && s.target.Get() == target;
}

// Runs op on each match and returns how many there were. A matching sequence counts once and its
// children are not searched; they are looked at only when the sequence itself does not match and
// topLevelOnly is false.
template <typename Pred, typename Op>
int TweenManager::ForEachMatch(Pred pred, bool topLevelOnly, Op&& op) {
  int count = 0;
  // Holds back Compact, so active_ keeps its order and no slot is reused while op kills tweens.
  ++callbackDepth_;
  // The count is fixed up front, so tweens added by callbacks are not visited. Access is by index
  // because those additions may reallocate active_.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t idx = active_[i];
    Slot& s = slots_[idx];
    if (!s.Alive() || s.nested) continue;
    if (pred(s)) {
      op(idx);
      ++count;
      continue;
    }
    if (topLevelOnly || s.kind != SlotKind::Sequence) continue;
    // Nested tweens of a sequence, depth first.
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = idx;
    while (top > 0) {
      Slot& q = slots_[stack[--top]];
      if (!q.Alive()) continue;
      for (std::size_t k = 0; k < q.entries.size(); ++k) {
        if (q.entries[k].isCallback) continue;
        std::uint32_t c = q.entries[k].slot;
        Slot& cs = slots_[c];
        if (!cs.Alive() || cs.muted) continue;
        if (pred(cs)) {
          op(c);
          ++count;
        } else if (cs.kind == SlotKind::Sequence && top < 64) {
          stack[top++] = c;
        }
      }
    }
  }
  --callbackDepth_;
  Compact();
  return count;
}

// Nested matches are included; Kill mutes them, so their sequence keeps its timing.
int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  return ForEachMatch([&](const Slot& s) { return MatchesTarget(s, target); }, false,
                      [&](std::uint32_t i) { Kill(i, complete); });
}

int TweenManager::KillId(std::string_view id, bool complete) {
  return ForEachMatch([&](const Slot& s) { return s.idKind == IdKind::String && s.strId == id; }, false,
                      [&](std::uint32_t i) { Kill(i, complete); });
}

int TweenManager::KillId(std::int64_t id, bool complete) {
  return ForEachMatch([&](const Slot& s) { return s.idKind == IdKind::Int && s.intId == id; }, false,
                      [&](std::uint32_t i) { Kill(i, complete); });
}

// Top level is enough here, as killing a sequence takes its children with it.
int TweenManager::KillAll(bool complete) {
  return ForEachMatch([](const Slot&) { return true; }, true, [&](std::uint32_t i) { Kill(i, complete); });
}

// Finished tweens are filtered out, so they do not add to the count. Nested tweens are not
// searched, and a null target matches nothing.
int TweenManager::CompleteTarget(const Object* target) {
  if (!target) return 0;
  return ForEachMatch([&](const Slot& s) { return MatchesTarget(s, target) && !s.complete; }, true,
                      [&](std::uint32_t i) { Complete(i); });
}

int TweenManager::CompleteId(std::string_view id) {
  return ForEachMatch([&](const Slot& s) { return s.idKind == IdKind::String && s.strId == id && !s.complete; },
                      true, [&](std::uint32_t i) { Complete(i); });
}

int TweenManager::CompleteId(std::int64_t id) {
  return ForEachMatch([&](const Slot& s) { return s.idKind == IdKind::Int && s.intId == id && !s.complete; },
                      true, [&](std::uint32_t i) { Complete(i); });
}

// Changes only the playing flag, so position and remaining delay are kept for when it resumes.
int TweenManager::PauseTarget(const Object* target, bool pause) {
  if (!target) return 0;
  return ForEachMatch([&](const Slot& s) { return MatchesTarget(s, target); }, true,
                      [&](std::uint32_t i) { slots_[i].playing = !pause; });
}

bool TweenManager::IsTweening(const Object* target) {
  if (!target) return false;
  bool found = false;
  // Once a match is found the predicate rejects the rest, though the walk still runs to its end.
  ForEachMatch([&](const Slot& s) { return !found && MatchesTarget(s, target) && s.playing && !s.complete; },
               false, [&](std::uint32_t) { found = true; });
  return found;
}

// Being const, this cannot compact first, so it skips dead and nested slots that are still listed.
int TweenManager::PlayingCount() const {
  int n = 0;
  for (std::uint32_t i : active_) {
    const Slot& s = slots_[i];
    if (s.Alive() && !s.nested && s.playing && !s.complete) ++n;
  }
  return n;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (std::uint32_t i : active_) {
    const Slot& s = slots_[i];
    if (s.Alive() && !s.nested) ++n;
  }
  return n;
}

std::uint32_t TweenManager::NextRandom() {
  // xorshift32: small, fast and repeatable from the seed.
  std::uint32_t x = rng_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng_ = x ? x : 1u;
  return rng_;
}

float TweenManager::RandomRange(float lo, float hi) {
  // Dropping 8 bits leaves 24, which a float holds exactly, so u runs from 0 to just below 1. With
  // a range of -1 to 1, a u of 0.25 gives -0.5.
  float u = static_cast<float>(NextRandom() >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * u;
}

}  // namespace hw
