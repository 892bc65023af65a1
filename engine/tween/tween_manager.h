#pragma once
// The pool and update loop behind the Tween/Sequence handles. One manager lives
// in each World (made on first use, updated from the World's Tweens stage); a
// process-wide one serves when no World exists (it only moves when Update is called).
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/tween/tween_slot.h"
#include "engine/tween/tween_types.h"

namespace hw {

class Object;

class TweenManager {
 public:
  using Slot = tween_detail::Slot;

  explicit TweenManager(const TweenSettings& settings);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current World's manager (made and hooked on first use), else the process one.
  static TweenManager& Current();
  // A live manager by id (handles carry it); nullptr when that manager is gone.
  static TweenManager* Find(std::uint32_t id);
  std::uint32_t id() const { return id_; }

  // Applies settings; capacities only ever grow the pool.
  void Configure(const TweenSettings& settings);
  const TweenSettings& settings() const { return settings_; }

  // One step: scaled tweens advance by deltaTime, unscaled ones by unscaledDeltaTime.
  // Tweens made while this runs (by callbacks) first move in the next update.
  void Update(float deltaTime, float unscaledDeltaTime);

  // --- slots (used by the handles)
  std::uint32_t NewSlot(tween_detail::SlotKind kind);
  Slot* Resolve(std::uint32_t index, std::uint32_t generation);
  Slot& At(std::uint32_t index) { return slots_[index]; }

  // --- operations on one slot
  void Kill(std::uint32_t index, bool complete);
  void Complete(std::uint32_t index);
  void Restart(std::uint32_t index);
  // Puts a fresh tween into a sequence; false (with an error line) when it cannot go there.
  bool Adopt(std::uint32_t sequence, std::uint32_t child, float at);
  void AddSequenceCallback(std::uint32_t sequence, float at, TweenCallback fn);
  bool SequenceLocked(std::uint32_t sequence);

  // --- filtered operations; each returns how many tweens it touched
  int KillTarget(const Object* target, bool complete);
  int KillId(std::string_view id, bool complete);
  int KillId(std::int64_t id, bool complete);
  int KillAll(bool complete);
  int CompleteTarget(const Object* target);
  int CompleteId(std::string_view id);
  int CompleteId(std::int64_t id);
  int PauseTarget(const Object* target, bool pause);
  bool IsTweening(const Object* target);
  int PlayingCount() const;  // running top-level tweens and sequences (delays count)
  int ActiveCount() const;   // alive top-level tweens and sequences, paused ones included
  std::size_t PoolSize() const { return slots_.size(); }

  // Shake and punch waypoints (tween_shake.cpp).
  void BuildShake(Slot& s, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                  bool fadeOut, ShakeRandomness mode);
  static void BuildPunch(Slot& s, float duration, Vec3 punch, int vibrato, float elasticity);

  void LogWarning(std::string_view text) const;
  void LogError(std::string_view text) const;

 private:
  template <typename Pred, typename Op>
  int ForEachMatch(Pred pred, bool topLevelOnly, Op&& op);
  bool MatchesTarget(const Slot& s, const Object* target) const;
  void Grow(std::size_t count);
  void KillNow(std::uint32_t index, bool runOnKill);
  void Release(std::uint32_t index);
  void Compact();
  // Played time -> values, children and callbacks (tween_update.cpp).
  void Advance(std::uint32_t index, float dt);
  void Startup(std::uint32_t index);
  void SetPosition(std::uint32_t index, double pos);
  void ApplyValue(std::uint32_t index, double pos);
  void RunChildren(std::uint32_t seq, double from, double to);
  void RewindChildren(std::uint32_t seq, double to);
  void FinishChild(std::uint32_t child);
  void SortEntries(Slot& s);
  bool Call(TweenCallback& fn);
  bool TargetGone(const Slot& s) const;
  std::uint32_t NextRandom();
  float RandomRange(float lo, float hi);

  TweenSettings settings_;
  std::uint32_t id_ = 0;
  std::deque<Slot> slots_;  // a deque: slot references stay valid while callbacks add tweens
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;  // top-level slots in creation order
  std::vector<std::uint32_t> pendingRelease_;
  std::uint64_t updateSerial_ = 0;
  bool updating_ = false;
  int callbackDepth_ = 0;
  bool dirty_ = false;
  std::uint32_t rng_ = 1;
};

}  // namespace hw
