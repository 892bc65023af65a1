// The idle breath pulse, the trail gradients, the ring pass pop and tween clean-up.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/tween/tweens.h"
#include "game/player/player_controller.h"

namespace hw {

Gradient PlayerController::CreateTrailGradient(Color color) {
  Gradient g;
  // Both colour keys hold the same colour, so only the alpha keys make the trail fade along its
  // length.
  g.SetKeys({{color, 0.0f}, {color, 1.0f}}, {{185.0f / 255.0f, 0.0f}, {0.0f, 1.0f}});
  return g;
}

Transform* PlayerController::BreathTarget() const {
  Transform* t = idleBreathTarget.Get();
  return t ? t : transform();
}

void PlayerController::StartIdleBreath() {
  Transform* target = BreathTarget();
  // Stored before the shrink below, because the pulse swings around this scale and StopIdleBreath
  // puts it back.
  idleBreathBaseScale = target->localScale();
  if (idleBreathTween.IsActive()) idleBreathTween.Kill();
  // Starts at the small end so that the yoyo covers the full swing: with amplitude 0.1 a scale of
  // 1 runs from 0.9 to 1.1, and a full breath takes two durations, 2.4 s at the default 1.2.
  target->set_localScale(idleBreathBaseScale * (1.0f - idleBreathScaleAmplitude));
  // Unscaled: the craft breathes while the game waits at time scale 0.
  idleBreathTween = Tweens::DOScale(target, idleBreathBaseScale * (1.0f + idleBreathScaleAmplitude), idleBreathDuration)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetUpdate(true);
}

// Without resetScale the target keeps whatever size the pulse had reached.
void PlayerController::StopIdleBreath(bool resetScale) {
  if (idleBreathTween.IsActive()) {
    idleBreathTween.Kill();
    idleBreathTween = Tween();
  }
  // Runs even when no pulse was active. A zero base means no scale was stored yet, and one is used
  // instead so that the target does not vanish.
  if (resetScale) {
    if (Transform* target = BreathTarget())
      target->set_localScale(idleBreathBaseScale == Vec3::Zero() ? Vec3::One() : idleBreathBaseScale);
  }
}

void PlayerController::KillOwnTweens() {
  Tweens::Kill(transform());
  // Tweens are killed by their target, so the component, its object and its transform each need
  // their own call. Empty references are skipped.
  for (const Ref<TrailRenderer>* trailRef : {&trail, &defaultTrail, &comboTrail}) {
    if (TrailRenderer* t = trailRef->Get()) {
      Tweens::Kill(t);
      Tweens::Kill(t->gameObject());
      Tweens::Kill(t->transform());
    }
  }
}

Transform* PlayerController::RingPopNode(GameObject* ringVolume) {
  if (CrackableRing* cr = ringVolume->GetComponentInParent<CrackableRing>(true))
    if (GameObject* intact = cr->IntactRing()) {
      // The drawn hoop only: the edge volumes beside it keep their place.
      MeshRenderer* hoop = intact->GetComponentInChildren<MeshRenderer>(true);
      return hoop ? hoop->transform() : intact->transform();
    }
  // The search starts at the volume itself, then climbs its parents.
  for (Transform* t = ringVolume->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<MeshRenderer>()) return t;
  // Nothing drawn was found; the volume stands in, so the caller always gets a node.
  return ringVolume->transform();
}

void PlayerController::RingPassPop(GameObject* ringVolume) {
  Transform* node = RingPopNode(ringVolume);
  // The size the pop returns to: a scale of 1.5 reaches 3 at 0.4 s, holds while the second spin
  // ends at 0.8 s, and is back at 1.5 by 1.2 s.
  const Vec3 s0 = node->localScale();
  Tweens::Kill(node);
  node->set_localRotation(Quat::Identity());
  // Grows and spins twice, then settles back to its own scale and an upright pose.
  Sequence::Create()
      .SetId(ringVolume->GetInstanceID())
      .SetTarget(node)
      .Insert(0.0f, Tweens::DOScale(node, s0 * 2.0f, 0.4f).SetEase(Ease::OutQuad))
      .Insert(0.0f, Tweens::DOLocalRotate(node, {360.0f, 0.0f, 0.0f}, 0.4f, RotateMode::FastBeyond360)
                        .SetEase(Ease::OutExpo)
                        .SetLoops(2, LoopType::Incremental))
      .Insert(0.8f, Tweens::DOScale(node, s0, 0.4f).SetEase(Ease::InQuad))
      .Insert(0.8f, Tweens::DOLocalRotate(node, {0.0f, 0.0f, 0.0f}, 0.4f, RotateMode::Fast).SetEase(Ease::InOutQuad));
}

}  // namespace hw
