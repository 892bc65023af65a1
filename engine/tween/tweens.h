#pragma once
// Tweening: values moved over time with an easing curve.
//
//   #include "engine/tween/tweens.h"
//
//   // Any value through a getter and a setter (float, Vec2, Vec3, Color, Quat):
//   Tween t = Tween::To([this] { return glow; }, [this](float v) { glow = v; }, 0.0f, 0.5f)
//                 .SetEase(Ease::OutBack).SetDelay(0.2f).SetLoops(-1, LoopType::Yoyo)
//                 .SetUpdate(true /* unscaled */).SetTarget(this).SetId("glow").OnComplete([] {});
//   // The same with the owning object as target, in one line (how the render and UI
//   // layers add material colours, group alphas and anchored positions):
//   Tweens::To(material, [m] { return m->color(); }, [m](Color c) { m->set_color(c); }, end, 0.3f);
//   // A plain number from a to b:
//   Tweens::Value(1.0f, 0.0f, 0.5f, [this](float v) { factor = v; });
//
//   // Transforms (the Transform is the target):
//   Tweens::DOMove(tr, {0, 2, 0}, 1.0f);   DOLocalMove, DOScale (Vec3 or uniform float)
//   Tweens::DOLocalRotate(tr, {360, 0, 0}, 0.4f, RotateMode::FastBeyond360);  DORotate (world)
//   Tweens::DOShakePosition(cam, 0.25f, {0.6f, 0.6f, 0}, 20, 180, false, false);  DOShakeRotation
//   Tweens::DOPunchScale(tr, {0.06f, 0.06f, 0.06f}, 0.36f, 8, 0.8f);  DOPunchPosition, DOPunchRotation
//
//   // Sequences: a timeline. Append at the end, Join with the previous, Insert at a time.
//   Sequence s = Sequence::Create().SetId(ringId);
//   s.Append(Tweens::DOScale(tr, 2.0f, 0.4f)).Join(spin).Insert(0.8f, back).AppendCallback(fn)
//    .AppendInterval(0.1f).OnComplete(done);
//
//   Tweens::DelayedCall(0.8f, fn);            // real time by default; 0 runs at the next update
//   Tweens::Kill(target);                     // every tween of a target, without completing
//   Tweens::Kill("id", true);                 // by identifier (string or integer), completing
//   Tweens::Complete(target); Tweens::PlayingCount();
//
// Rules:
// - Start values are read when a tween starts (after its delay); a tween inside a
//   sequence starts when the timeline reaches it.
// - The default ease is out-quad. Sequence timelines are always linear in time.
// - Scaled tweens advance by the frame's deltaTime and hold at time scale 0; tweens
//   with SetUpdate(true) advance by the unscaled frame time.
// - A tween whose target is destroyed ends at the next update without any callback.
//   Give a target to every tween whose getter or setter touches an engine object.
// - A plain kill never runs on-complete (on-kill does run). A killed sequence takes its
//   nested tweens with it and does not run its completion.
// - Killing by target or id also reaches tweens nested in sequences: those stop moving
//   (completing first when asked), the sequence itself keeps its timing.
// - Loops: Restart jumps back, Yoyo plays back and forth (2 loops = there and back),
//   Incremental continues from the last end. Endless loops (-1) never complete by themselves.
// - The library updates itself from the current World's Tweens stage; each World has
//   its own pool. Callbacks run on the main thread inside that stage. Nothing is
//   allocated per frame; a callback is stored once when it is set.
#include <functional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_types.h"

namespace hw {

class Object;
class Transform;
class TweenManager;

class Tweens {
 public:
  // --- set-up (once per process; the settings also apply to every later World)
  static void Init(const TweenSettings& settings);
  static void Init(bool recycleTweens, bool safeMode, TweenLog logBehaviour);
  static void SetCapacity(int tweens, int sequences);
  static const TweenSettings& Settings();
  // The pool in use: the current World's, else a process-wide one that moves only
  // when Update is called.
  static TweenManager& Manager();
  // Steps the pool in use by hand (benchmarks; a World steps its own).
  static void Update(float deltaTime, float unscaledDeltaTime);

  // --- generic
  template <typename G, typename S, typename T>
  static Tween To(Object* target, G getter, S setter, T end, float duration) {
    return Tween::To(std::move(getter), std::move(setter), end, duration).SetTarget(target);
  }
  static Tween Value(float from, float to, float duration, TweenSetter<float> onValue);
  static Tween Value(Vec3 from, Vec3 to, float duration, TweenSetter<Vec3> onValue);
  static Tween Value(Color from, Color to, float duration, TweenSetter<Color> onValue);

  // --- transforms; the transform is the target
  static Tween DOMove(Transform* t, Vec3 end, float duration);
  static Tween DOLocalMove(Transform* t, Vec3 end, float duration);
  static Tween DOScale(Transform* t, Vec3 end, float duration);
  static Tween DOScale(Transform* t, float end, float duration);
  // Euler angles in degrees. Fast: the shortest way to that orientation.
  // FastBeyond360: the angles move numerically from the present ones (so 720 on X turns twice).
  static Tween DORotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween DOLocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween DORotateQuaternion(Transform* t, Quat end, float duration);
  static Tween DOLocalRotateQuaternion(Transform* t, Quat end, float duration);

  // Shakes move the local position (or turn the local rotation, strength in degrees) around
  // where it was at the start and end back there. vibrato: swings per second; randomness:
  // 0..180 degrees of direction change per swing; fadeOut: swings shrink to nothing.
  // Linear by default (the swings carry the shape).
  static Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                               bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
  static Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
  static Tween DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                               bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
  // Punches swing from the start value towards start + punch and back, vibrato times per
  // second, shrinking; elasticity 0..1 is how far each back-swing goes past the start.
  static Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

  // --- delayed calls (0 seconds: at the library's next update)
  static Tween DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale = true);

  // --- filtered control; each returns how many tweens it touched
  static int Kill(const Object* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id ? id : ""), complete); }
  static int Kill(int id, bool complete = false) { return KillById(id, complete); }
  static int KillById(std::int64_t id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int Complete(std::string_view id);
  static int CompleteById(std::int64_t id);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static bool IsTweening(const Object* target);
  static int PlayingCount();
  static int ActiveCount();
};

}  // namespace hw
