/*
 * Turns requests about transforms, plain values and delays into slots of the current tween pool,
 * and passes control by target or id on to that pool. Ordinary tweens go through Tween::Make with
 * a getter and a setter, while shakes and punches take a slot in PathTween and then hand it to the
 * pool's shake or punch builder. Nothing moves at creation: the pool's update reads the start
 * through the getter and writes results through the setter. Settings are kept process-wide and
 * copied to the current pool by Init.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_process.h"

namespace hw {

using tween_detail::Slot;
using tween_detail::SlotKind;
using tween_detail::ValueType;

// The stored copy is written first, then the pool in use is configured from the same values.
void Tweens::Init(const TweenSettings& settings) {
  ProcessTweenSettings() = settings;
  Manager().Configure(settings);
}

void Tweens::Init(bool recycleTweens, bool safeMode, TweenLog logBehaviour) {
  // Starting from the stored settings keeps the capacities chosen earlier.
  TweenSettings s = ProcessTweenSettings();
  s.recycleTweens = recycleTweens;
  s.safeMode = safeMode;
  s.logBehaviour = logBehaviour;
  Init(s);
}

void Tweens::SetCapacity(int tweens, int sequences) {
  TweenSettings s = ProcessTweenSettings();
  // Negative capacities count as 0. The other settings, such as safeMode, are carried over
  // unchanged.
  s.tweenCapacity = std::max(0, tweens);
  s.sequenceCapacity = std::max(0, sequences);
  Init(s);
}

const TweenSettings& Tweens::Settings() { return ProcessTweenSettings(); }
// Looked up on each call, so one call may reach a different pool than the one before if the
// current World has changed.
TweenManager& Tweens::Manager() { return TweenManager::Current(); }
void Tweens::Update(float deltaTime, float unscaledDeltaTime) { Manager().Update(deltaTime, unscaledDeltaTime); }

Tween Tweens::Value(float from, float to, float duration, TweenSetter<float> onValue) {
  // The getter returns a captured copy of from, so the start is fixed at creation even though it
  // is read only when the tween starts.
  return Tween::Make([from] { return from; }, std::move(onValue), to, duration);
}
Tween Tweens::Value(Vec3 from, Vec3 to, float duration, TweenSetter<Vec3> onValue) {
  return Tween::Make([from] { return from; }, std::move(onValue), to, duration);
}
Tween Tweens::Value(Color from, Color to, float duration, TweenSetter<Color> onValue) {
  return Tween::Make([from] { return from; }, std::move(onValue), to, duration);
}

// Transform tweens hold the transform by handle as well as by target, so nothing
// reaches a transform that has gone.
namespace {

using Tr = Ref<Transform>;

// The result for a null transform; no slot is taken from the pool for it.
Tween Empty() { return Tween(); }

// Shared by the position, scale and Euler tweens; the two member pointers choose which property is
// read and written.
Tween Vec3Tween(Transform* t, Vec3 end, float d, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
  if (!t) return Empty();
  Tr r(t);
  // Both lambdas look the transform up again on each call. If it has gone, the getter yields a
  // zero vector and the setter does nothing.
  return Tween::Make([r, get]() { Transform* p = r.Get(); return p ? (p->*get)() : Vec3{}; },
                     [r, set](Vec3 v) { if (Transform* p = r.Get()) (p->*set)(v); }, end, d)
      .SetTarget(t);
}

// The rotation counterpart of Vec3Tween. Being a Quat tween it is interpolated with a slerp
// between orientations, not number by number.
Tween QuatTween(Transform* t, Quat end, float d, Quat (Transform::*get)() const, void (Transform::*set)(Quat)) {
  if (!t) return Empty();
  Tr r(t);
  return Tween::Make([r, get]() { Transform* p = r.Get(); return p ? (p->*get)() : Quat{}; },
                     [r, set](Quat v) { if (Transform* p = r.Get()) (p->*set)(v); }, end, d)
      .SetTarget(t);
}

// Shakes and punches: a waypoint path added to a vector or composed onto a rotation.
Tween PathTween(Transform* t, float duration, bool rotation, bool scale) {
  // The slot is filled by hand because a path tween has no single end value. Callers check t for
  // null first and supply the path afterwards.
  TweenManager& m = TweenManager::Current();
  std::uint32_t i = m.NewSlot(SlotKind::Value);
  Slot& s = m.At(i);
  // Infinite, NaN and negative durations become 0, so the tween completes on its first step once
  // any delay is over.
  s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  // PathAt gives each point an equal share of the eased time, so a curved ease would bunch the
  // swings together.
  s.ease = Ease::Linear;
  Tr r(t);
  if (rotation) {
    // This type composes the path onto the start rotation as Euler angles, so the getter and
    // setter exchange four quaternion components.
    s.vtype = ValueType::PathRotation;
    s.dims = 4;
    s.get = [r](float* o) {
      Quat q = r.Get() ? r.Get()->localRotation() : Quat{};
      o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w;
    };
    s.set = [r](const float* v) { if (Transform* p = r.Get()) p->set_localRotation(Quat{v[0], v[1], v[2], v[3]}); };
  } else {
    // This type adds the path to the start value, so the same three-component code serves scale
    // and position.
    s.vtype = ValueType::PathAdd;
    s.dims = 3;
    if (scale) {
      s.get = [r](float* o) { Vec3 v = r.Get() ? r.Get()->localScale() : Vec3{}; o[0] = v.x, o[1] = v.y, o[2] = v.z; };
      s.set = [r](const float* v) { if (Transform* p = r.Get()) p->set_localScale({v[0], v[1], v[2]}); };
    } else {
      s.get = [r](float* o) { Vec3 v = r.Get() ? r.Get()->localPosition() : Vec3{}; o[0] = v.x, o[1] = v.y, o[2] = v.z; };
      s.set = [r](const float* v) { if (Transform* p = r.Get()) p->set_localPosition({v[0], v[1], v[2]}); };
    }
  }
  // Setting the target lets the update notice a destroyed transform, and lets Kill, Pause and
  // Complete find the tween by it.
  return Tween::FromSlot(m, i).SetTarget(t);
}

}  // namespace

Tween Tweens::DOMove(Transform* t, Vec3 end, float d) {
  return Vec3Tween(t, end, d, &Transform::position, &Transform::set_position);
}
Tween Tweens::DOLocalMove(Transform* t, Vec3 end, float d) {
  return Vec3Tween(t, end, d, &Transform::localPosition, &Transform::set_localPosition);
}
Tween Tweens::DOScale(Transform* t, Vec3 end, float d) {
  return Vec3Tween(t, end, d, &Transform::localScale, &Transform::set_localScale);
}
Tween Tweens::DOScale(Transform* t, float end, float d) { return DOScale(t, Vec3{end, end, end}, d); }

Tween Tweens::DORotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
  // Euler angles are moved as plain numbers here, so going from 0 to 720 on X turns twice. As a
  // quaternion, 720 degrees is the same orientation as 0 and nothing would move.
  if (mode == RotateMode::FastBeyond360)
    return Vec3Tween(t, euler, d, &Transform::eulerAngles, &Transform::set_eulerAngles);
  return QuatTween(t, Quat::Euler(euler), d, &Transform::rotation, &Transform::set_rotation);
}
Tween Tweens::DOLocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360)
    return Vec3Tween(t, euler, d, &Transform::localEulerAngles, &Transform::set_localEulerAngles);
  return QuatTween(t, Quat::Euler(euler), d, &Transform::localRotation, &Transform::set_localRotation);
}
Tween Tweens::DORotateQuaternion(Transform* t, Quat end, float d) {
  return QuatTween(t, end, d, &Transform::rotation, &Transform::set_rotation);
}
Tween Tweens::DOLocalRotateQuaternion(Transform* t, Quat end, float d) {
  return QuatTween(t, end, d, &Transform::localRotation, &Transform::set_localRotation);
}

Tween Tweens::DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut, ShakeRandomness mode) {
  if (!t) return Empty();
  Tween tw = PathTween(t, duration, false, false);
  // PathTween took its slot from the current pool, which is the one Manager() returns, so the
  // index is valid here.
  Manager().BuildShake(Manager().At(tw.slotIndex()), duration, strength, vibrato, randomness, snapping, fadeOut, mode);
  return tw;
}
Tween Tweens::DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut, ShakeRandomness mode) {
  // One strength is used for all three axes.
  return DOShakePosition(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut, mode);
}
Tween Tweens::DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato, float randomness,
                              bool fadeOut, ShakeRandomness mode) {
  if (!t) return Empty();
  Tween tw = PathTween(t, duration, true, false);
  // Rotation shakes offer no snapping, so it is passed as false.
  Manager().BuildShake(Manager().At(tw.slotIndex()), duration, strength, vibrato, randomness, false, fadeOut, mode);
  return tw;
}

Tween Tweens::DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return Empty();
  Tween tw = PathTween(t, duration, false, true);
  // The punch is an offset from the present scale, not a target: 0.1 on a scale of 1 swings
  // towards 1.1.
  TweenManager::BuildPunch(Manager().At(tw.slotIndex()), duration, punch, vibrato, elasticity);
  return tw;
}
Tween Tweens::DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return Empty();
  Tween tw = PathTween(t, duration, false, false);
  TweenManager::BuildPunch(Manager().At(tw.slotIndex()), duration, punch, vibrato, elasticity);
  return tw;
}
Tween Tweens::DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return Empty();
  Tween tw = PathTween(t, duration, true, false);
  // The punch is in Euler degrees, turned within the rotation held at the start.
  TweenManager::BuildPunch(Manager().At(tw.slotIndex()), duration, punch, vibrato, elasticity);
  return tw;
}

// The wait is the slot's duration and fn is its completion callback, so a plain kill before the
// time is up cancels the call.
Tween Tweens::DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale) {
  TweenManager& m = Manager();
  std::uint32_t i = m.NewSlot(SlotKind::Call);
  Slot& s = m.At(i);
  // With 0 seconds the call completes on its first step. If it was made from a callback during an
  // update, that step comes in the next update.
  s.duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  s.unscaled = ignoreTimeScale;
  s.onComplete = std::move(fn);
  return Tween::FromSlot(m, i);
}

int Tweens::Kill(const Object* target, bool complete) { return Manager().KillTarget(target, complete); }
int Tweens::Kill(std::string_view id, bool complete) { return Manager().KillId(id, complete); }
int Tweens::KillById(std::int64_t id, bool complete) { return Manager().KillId(id, complete); }
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
int Tweens::Complete(const Object* target) { return Manager().CompleteTarget(target); }
int Tweens::Complete(std::string_view id) { return Manager().CompleteId(id); }
int Tweens::CompleteById(std::int64_t id) { return Manager().CompleteId(id); }
// Pause and Play share one pool method; the flag says whether to pause.
int Tweens::Pause(const Object* target) { return Manager().PauseTarget(target, true); }
int Tweens::Play(const Object* target) { return Manager().PauseTarget(target, false); }
bool Tweens::IsTweening(const Object* target) { return Manager().IsTweening(target); }
int Tweens::PlayingCount() { return Manager().PlayingCount(); }
int Tweens::ActiveCount() { return Manager().ActiveCount(); }

}  // namespace hw
