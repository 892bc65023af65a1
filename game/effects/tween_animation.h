#pragma once
// A tween declared in scene data: what to animate (position, rotation, scale,
// colour or fade of its object or of a target object), to what, how long, with
// which ease, delay and loops, on game or real time. It plays when it starts
// (autoPlay) or when told to (DOPlay, DORestart from code, a button or a
// ProximityTweenTrigger).
//
//   { "type": "TweenAnimation", "fields": { "animationType": "LocalMove",
//       "endValue": [0, 3, 0], "isRelative": true, "duration": 1.2, "ease": "OutBack",
//       "delay": 0.1, "loops": 1, "loopType": "Restart", "autoPlay": false } }
//
// Lifetime: the tween is made on first need (Start, or the first operation called
// on it, whichever comes first) and reads its start values when it starts playing
// (after its delay). With autoKill it dies after completing; DOPlay/DORestart then
// make a fresh one. DOKill ends it for good: later DOPlay/DORestart do nothing
// until CreateTween is called. isActive is the designers' switch a trigger reads
// before driving the tween.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_types.h"
#include "game/player/craft_effects.h"

namespace hw {

class GameObject;

enum class TweenAnimationType { Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade };

class TweenAnimation : public CraftAnimation {
 public:
  TweenAnimationType animationType = TweenAnimationType::LocalMove;
  Ref<GameObject> targetObject;  // own object when empty
  Vec3 endValue{0, 0, 0};        // move, rotate (Euler degrees), scale
  Color endColor{1, 1, 1, 1};    // colour
  float endAlpha = 0.0f;         // fade
  std::string colorProperty;     // the material's main colour when empty
  bool isRelative = false;       // the end counts from the start value
  bool rotateBeyond360 = false;  // Euler angles travelled numerically (720 turns twice)
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool isIndependentUpdate = false;  // real time: it moves at time scale 0
  bool autoPlay = true;
  bool autoKill = true;
  bool isActive = true;
  std::string id;

  void Start() override;
  void OnDestroy() override;

  // --- Operations
  void DOPlay() override;
  void DOPause();
  void DOTogglePause();
  void DORestart() override;
  void DOComplete();
  void DOKill();
  void CreateTween();  // a fresh tween, also after DOKill
  void SetAutoKill(bool value);

  bool IsPlaying() const { return tween_.IsPlaying(); }
  bool HasTween() const { return tween_.IsActive(); }
  bool WasKilled() const { return killed_; }
  Tween tween() const { return tween_; }

  // Scene-data names of the enums ("LocalMove", "OutBack", "Yoyo"); the setters
  // refuse an unknown name with a FieldError so the scene file is refused.
  std::string AnimationTypeName() const;
  void SetAnimationTypeName(std::string name);
  std::string EaseName() const;
  void SetEaseName(std::string name);
  std::string LoopTypeName() const;
  void SetLoopTypeName(std::string name);

 private:
  // Makes the tween when there is none yet and it was not killed; false when there is none.
  bool EnsureTween(bool playing);
  Tween Build() const;

  Tween tween_;
  bool made_ = false;    // a tween was made at least once
  bool killed_ = false;  // DOKill: no more tweens until CreateTween
};

}  // namespace hw
