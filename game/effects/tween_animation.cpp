/*
 * Turns the settings of a component into at most one live tween and passes the operations on to
 * it. EnsureTween is the gate: it accepts the live tween, or has Build make one from the fields as
 * they are then, so most later field changes wait for the next tween. DOKill closes the gate and
 * CreateTween opens it again. The name functions translate the enums for scene data.
 */
#include "game/effects/tween_animation.h"

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/scene/field_codec.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tweens.h"

namespace hw {
namespace {

struct TypeEntry {
  const char* name;
  TweenAnimationType type;
};
// Both name directions search this table, so a new animation type needs an entry here as well as a
// case in Build.
constexpr TypeEntry kTypes[] = {{"Move", TweenAnimationType::Move},         {"LocalMove", TweenAnimationType::LocalMove},
                               {"Rotate", TweenAnimationType::Rotate},     {"LocalRotate", TweenAnimationType::LocalRotate},
                               {"Scale", TweenAnimationType::Scale},       {"Color", TweenAnimationType::Color},
                               {"Fade", TweenAnimationType::Fade}};
constexpr const char* kLoopNames[] = {"Restart", "Yoyo", "Incremental"};

}  // namespace

std::string TweenAnimation::AnimationTypeName() const {
  for (const TypeEntry& t : kTypes)
    if (t.type == animationType) return t.name;
  return "LocalMove";
}

void TweenAnimation::SetAnimationTypeName(std::string name) {
  for (const TypeEntry& t : kTypes)
    if (name == t.name) {
      animationType = t.type;
      return;
    }
  throw FieldError("unknown animation type \"" + name + "\" (Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade)");
}

std::string TweenAnimation::EaseName() const { return hw::EaseName(ease); }

void TweenAnimation::SetEaseName(std::string name) {
  // Walks the enum by number, so Linear must stay first and InOutBounce last, with every value
  // between them having a name.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e)
    if (name == hw::EaseName(static_cast<Ease>(e))) {
      ease = static_cast<Ease>(e);
      return;
    }
  throw FieldError("unknown ease \"" + name + "\" (Linear, InQuad, OutQuad, InOutQuad, OutBack, ...)");
}

// The enum value is the index, so kLoopNames must keep the order of LoopType.
std::string TweenAnimation::LoopTypeName() const { return kLoopNames[static_cast<int>(loopType)]; }

void TweenAnimation::SetLoopTypeName(std::string name) {
  for (int i = 0; i < static_cast<int>(std::size(kLoopNames)); ++i)
    if (name == kLoopNames[i]) {
      loopType = static_cast<LoopType>(i);
      return;
    }
  throw FieldError("unknown loop type \"" + name + "\" (Restart, Yoyo, Incremental)");
}

void TweenAnimation::Start() { EnsureTween(autoPlay); }

void TweenAnimation::OnDestroy() { tween_.Kill(); }

// Returns an empty tween when a colour or fade has no renderer or no property to work on;
// EnsureTween reports that as failure.
Tween TweenAnimation::Build() const {
  GameObject* go = targetObject.Get() ? targetObject.Get() : gameObject();
  Transform* t = go->transform();
  const RotateMode mode = rotateBeyond360 ? RotateMode::FastBeyond360 : RotateMode::Fast;
  switch (animationType) {
    case TweenAnimationType::Move: return Tweens::DOMove(t, endValue, duration);
    case TweenAnimationType::LocalMove: return Tweens::DOLocalMove(t, endValue, duration);
    case TweenAnimationType::Rotate: return Tweens::DORotate(t, endValue, duration, mode);
    case TweenAnimationType::LocalRotate: return Tweens::DOLocalRotate(t, endValue, duration, mode);
    case TweenAnimationType::Scale: return Tweens::DOScale(t, endValue, duration);
    case TweenAnimationType::Color:
    case TweenAnimationType::Fade: {
      MeshRenderer* r = go->GetComponent<MeshRenderer>();
      if (!r) return {};
      Material* m = r->material();
      std::string prop = colorProperty.empty() ? m->GetShader().colorProperty : colorProperty;
      if (prop.empty()) return {};
      if (animationType == TweenAnimationType::Color) return DOColor(r, endColor, prop, duration);
      // Fading needs blending: on an opaque material a changing alpha would normally not show.
      m->SetTransparent(true);
      return DOFade(r, endAlpha, prop, duration);
    }
  }
  return {};
}

bool TweenAnimation::EnsureTween(bool playing) {
  if (tween_.IsActive()) return true;
  // Checked after the live tween, so only the making of a new one is refused.
  if (killed_ || !gameObject()) return false;
  Tween t = Build();
  if (!t.IsActive()) return false;
  // A loop count of 0 is played as 1, while -1 passes through as endless.
  t.SetEase(ease).SetDelay(delay).SetLoops(loops == 0 ? 1 : loops, loopType).SetUpdate(isIndependentUpdate)
      .SetAutoKill(autoKill).SetRelative(isRelative);
  if (!id.empty()) t.SetId(id);
  if (!playing) t.Pause();
  tween_ = t;
  made_ = true;
  return true;
}

void TweenAnimation::DOPlay() {
  if (tween_.IsActive()) tween_.Play();
  else EnsureTween(true);
}

// With no live tween this makes one and leaves it paused, ready for DOPlay.
void TweenAnimation::DOPause() {
  if (EnsureTween(false)) tween_.Pause();
}

void TweenAnimation::DOTogglePause() {
  if (tween_.IsActive()) tween_.TogglePause();
  else EnsureTween(true);
}

void TweenAnimation::DORestart() {
  if (tween_.IsActive()) tween_.Restart();
  else EnsureTween(true);
}

// Makes a tween if none is live, so the target can reach its end state without having played.
void TweenAnimation::DOComplete() {
  if (EnsureTween(false)) tween_.Complete();
}

void TweenAnimation::DOKill() {
  tween_.Kill();
  killed_ = true;
}

void TweenAnimation::CreateTween() {
  tween_.Kill();
  // Must be cleared before EnsureTween, which would otherwise refuse after a DOKill.
  killed_ = false;
  EnsureTween(autoPlay);
}

// The field serves later tweens; the live one took its setting when made and has to be told
// separately.
void TweenAnimation::SetAutoKill(bool value) {
  autoKill = value;
  if (tween_.IsActive()) tween_.SetAutoKill(value);
}

}  // namespace hw
