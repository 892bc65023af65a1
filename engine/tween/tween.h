#pragma once
// Tween and Sequence handles. A handle is three integers (manager, slot,
// generation): copying it is free, and once its tween is gone (completed with
// auto-kill, killed, or its target destroyed) every query reads as inactive and
// every setter does nothing. See tweens.h for the whole library.
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace hw {

class Object;
class TweenManager;
namespace tween_detail {
struct Slot;
}

// What every handle can do; the fluent setters live in TweenFluent.
class TweenRef {
 public:
  TweenRef() = default;

  bool IsActive() const;    // alive: not yet killed (completed tweens with auto-kill off stay active)
  bool IsPlaying() const;   // active, not paused and not complete (a delay counts as playing)
  bool IsComplete() const;
  bool IsNested() const;    // owned by a sequence
  float Duration(bool includeLoops = true) const;  // without the delay; -1 for endless loops
  float Elapsed() const;    // played time, delay excluded, loops included
  int CompletedLoops() const;

  void Pause() const;
  void Play() const;
  void TogglePause() const;
  void Restart() const;     // back to the start values and the delay, playing
  void Complete() const;    // to the end values; runs on-complete (and kills it with auto-kill)
  void Kill(bool complete = false) const;  // a plain kill never runs on-complete

  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenRef& o) const { return mgr_ == o.mgr_ && idx_ == o.idx_ && gen_ == o.gen_; }

  std::uint32_t managerId() const { return mgr_; }
  std::uint32_t slotIndex() const { return idx_; }

 protected:
  TweenRef(std::uint32_t mgr, std::uint32_t idx, std::uint32_t gen) : mgr_(mgr), idx_(idx), gen_(gen) {}
  tween_detail::Slot* Resolve() const;
  TweenManager* Manager() const;

  void SetEaseImpl(Ease e, float overshoot) const;
  void SetDelayImpl(float seconds) const;
  void SetLoopsImpl(int loops, LoopType type) const;
  void SetUpdateImpl(bool ignoreTimeScale) const;
  void SetTargetImpl(Object* target) const;
  void SetIdImpl(std::string_view id) const;
  void SetIdImpl(std::int64_t id) const;
  void SetAutoKillImpl(bool autoKill) const;
  void SetRelativeImpl(bool relative) const;
  enum class Callback { Start, Update, Complete, Kill, StepComplete };
  void SetCallbackImpl(Callback which, TweenCallback fn) const;

  std::uint32_t mgr_ = 0;
  std::uint32_t idx_ = 0;
  std::uint32_t gen_ = 0;

  friend class Sequence;
  friend class Tweens;
};

template <typename Self>
class TweenFluent : public TweenRef {
 public:
  using TweenRef::TweenRef;
  // Unset means the default curve (out-quad). overshoot is used by the back curves.
  Self& SetEase(Ease e, float overshoot = kDefaultBackOvershoot) { SetEaseImpl(e, overshoot); return self(); }
  // Seconds before the start; start values are read when the delay is over.
  Self& SetDelay(float seconds) { SetDelayImpl(seconds); return self(); }
  // loops: 1 plays once, -1 endlessly (0 counts as 1).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsImpl(loops, type); return self(); }
  // true: advance by unscaled (real) frame time, so it moves at time scale 0.
  Self& SetUpdate(bool ignoreTimeScale) { SetUpdateImpl(ignoreTimeScale); return self(); }
  // The object the tween animates: a destroyed target ends the tween quietly, and
  // Tweens::Kill(target) finds it.
  Self& SetTarget(Object* target) { SetTargetImpl(target); return self(); }
  Self& SetId(std::string_view id) { SetIdImpl(id); return self(); }
  Self& SetId(const char* id) { SetIdImpl(std::string_view(id ? id : "")); return self(); }
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
  Self& SetId(I id) { SetIdImpl(static_cast<std::int64_t>(id)); return self(); }
  // false: a completed tween stays (at its end) until killed, and can be restarted.
  Self& SetAutoKill(bool autoKill) { SetAutoKillImpl(autoKill); return self(); }
  // The end value counts from the start value (start + end; for rotations start * end).
  Self& SetRelative(bool relative = true) { SetRelativeImpl(relative); return self(); }
  Self& OnStart(TweenCallback fn) { SetCallbackImpl(Callback::Start, std::move(fn)); return self(); }
  Self& OnUpdate(TweenCallback fn) { SetCallbackImpl(Callback::Update, std::move(fn)); return self(); }
  Self& OnComplete(TweenCallback fn) { SetCallbackImpl(Callback::Complete, std::move(fn)); return self(); }
  Self& OnKill(TweenCallback fn) { SetCallbackImpl(Callback::Kill, std::move(fn)); return self(); }
  Self& OnStepComplete(TweenCallback fn) { SetCallbackImpl(Callback::StepComplete, std::move(fn)); return self(); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// Maps the end value's type to the tweened type (numbers become float).
template <typename T>
using TweenValueOf = std::conditional_t<std::is_arithmetic_v<std::decay_t<T>>, float, std::decay_t<T>>;

class Tween : public TweenFluent<Tween> {
 public:
  Tween() = default;
  Tween(const TweenRef& r) : TweenFluent<Tween>() { static_cast<TweenRef&>(*this) = r; }

  // A tween of any value through a getter and a setter: float, Vec2, Vec3, Color or
  // Quat (the shortest way). The start value is read from the getter when the tween
  // starts; at the end the setter gets exactly `end`.
  template <typename G, typename S, typename T>
  static Tween To(G getter, S setter, T end, float duration) {
    using V = TweenValueOf<T>;
    return Make(TweenGetter<V>(std::move(getter)), TweenSetter<V>(std::move(setter)),
                static_cast<V>(end), duration);
  }

  static Tween Make(TweenGetter<float> get, TweenSetter<float> set, float end, float duration);
  static Tween Make(TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 end, float duration);
  static Tween Make(TweenGetter<Vec3> get, TweenSetter<Vec3> set, Vec3 end, float duration);
  static Tween Make(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration);
  static Tween Make(TweenGetter<Quat> get, TweenSetter<Quat> set, Quat end, float duration);

  // Internal constructors used by the library's own factories.
  static Tween FromSlot(TweenManager& m, std::uint32_t index);
};

// A timeline of tweens and callbacks. Build it in the frame you create it: once it
// has started, nothing more can be added. Nested tweens belong to the sequence
// (their own update mode is ignored; killing their target only stops them).
class Sequence : public TweenFluent<Sequence> {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(const TweenRef& t);              // at the current end
  Sequence& Join(const TweenRef& t);                // with the previously added tween
  Sequence& Insert(float at, const TweenRef& t);    // at a time (seconds from the start)
  Sequence& AppendCallback(TweenCallback fn);
  Sequence& InsertCallback(float at, TweenCallback fn);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);         // shifts everything later
};

}  // namespace hw
