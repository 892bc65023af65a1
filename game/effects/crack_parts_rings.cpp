// The windows, the collider routines, the activation routines and the explosion.
#include "game/effects/crack_parts_rings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/reusable_copy.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tweens.h"
#include "game/effects/crack_directions.h"

namespace hw {
namespace {

float Now() { return Time::time(); }

// Tweens are looked up by target, and one may be registered on the transform or on the game
// object, so both are cleared at every depth.
void KillTweensBelow(Transform* t) {
  Tweens::Kill(t);
  Tweens::Kill(t->gameObject());
  for (Transform* child : t->children()) KillTweensBelow(child);
}

}  // namespace

// Records the windows and the exploded flag as built, for OnReuse to put back. Pieces are gathered
// from the root's direct children only when none were assigned, so a hand-made list keeps its
// order, and with it each piece's index.
void CrackPartsRings::Awake() {
  builtSuppressUntil_ = suppressRingScaleUntil;
  builtForceBreakUntil_ = forceBreakUntil;
  builtRedLockUntil_ = redLockUntil;
  builtExploded_ = hasExploded;
  if (!partsRoot.Get()) partsRoot = Ref<GameObject>(gameObject());
  PrepareIntactLists();
  if (autoCollectChildren && crackParts.empty()) {
    if (GameObject* root = partsRoot.Get())
      for (Transform* child : root->transform()->children()) crackParts.emplace_back(child->gameObject());
  }
}

// Returns a used copy to the state Awake recorded. Leaving the exploded flag set would make
// ExplodeFrom refuse the next break, and the new seed gives the copy fresh random draws.
void CrackPartsRings::OnReuse() {
  PutBackOriginalColours();
  suppressRingScaleUntil = builtSuppressUntil_;
  forceBreakUntil = builtForceBreakUntil_;
  redLockUntil = builtRedLockUntil_;
  hasExploded = builtExploded_;
  releasedParts = 0;
  rng_.seed(Random::NextSeed());
}

void CrackPartsRings::OnEnable() {
  if (explodeOnEnable && !hasExploded) Explode();
}

// --- Windows

void CrackPartsRings::SuppressRingScaleFor(float seconds) {
  // A window can be lengthened but not cut short: at time 10 with an end of 12, a call for 1
  // second leaves 12 and a call for 3 seconds gives 13. Negative lengths count as zero.
  suppressRingScaleUntil = std::max(suppressRingScaleUntil, Now() + std::max(seconds, 0.0f));
}

bool CrackPartsRings::IsRingScaleSuppressed() const { return Now() < suppressRingScaleUntil; }

void CrackPartsRings::MarkForceBreakWindow(float seconds) {
  forceBreakUntil = std::max(forceBreakUntil, Now() + std::max(seconds, 0.0f));
}

bool CrackPartsRings::IsForceBreakActive() const { return Now() < forceBreakUntil; }

void CrackPartsRings::DisableHideCollidersFor(float seconds) {
  GameObject* intact = objectToHideOnActivate.Get();
  if (!intact) return;
  colliderScratch_.clear();
  intact->GetComponentsInChildren<Collider>(colliderScratch_, true);
  if (colliderScratch_.empty()) return;
  // The scratch list is copied into a member list of handles, because a collider may be destroyed
  // while the routine waits.
  hideColliders_.assign(colliderScratch_.begin(), colliderScratch_.end());
  colliderScratch_.clear();
  StartRoutine(ReenableCollidersRoutine(std::max(seconds, 0.01f)));
}

void CrackPartsRings::DisablePreventRetriggerColliders(float seconds) {
  if (preventRetriggerColliders.empty()) return;
  StartRoutine(PreventRetriggerRoutine(std::max(seconds, 0.01f)));
}

Routine CrackPartsRings::ReenableCollidersRoutine(float seconds) {
  for (auto& c : hideColliders_)
    if (Collider* col = c.Get()) col->set_enabled(false);
  co_await WaitForSeconds(seconds);
  // The first window to end switches them back on, even while a later one runs.
  for (auto& c : hideColliders_)
    if (Collider* col = c.Get()) col->set_enabled(true);
}

Routine CrackPartsRings::PreventRetriggerRoutine(float seconds) {
  for (auto& c : preventRetriggerColliders)
    if (Collider* col = c.Get()) col->set_enabled(false);
  co_await WaitForSeconds(seconds);
  // The list is read again: entries changed meanwhile are the ones switched back on.
  for (auto& c : preventRetriggerColliders)
    if (Collider* col = c.Get()) col->set_enabled(true);
}

// --- Activation

void CrackPartsRings::ForceScheduleActivateAndExplode(float delaySeconds, Vec3 origin) {
  // Unlike ScheduleActivateAndExplode, this path does not look at enableBreak; the red lock still
  // stops it.
  if (Now() < redLockUntil) return;
  StartRoutine(ForceActivateAndExplodeRoutine(delaySeconds, origin));
}

void CrackPartsRings::ScheduleActivateAndExplode(float delaySeconds, Vec3 origin) {
  if (!enableBreak || Now() < redLockUntil) return;
  StartRoutine(ActivateAndExplodeRoutine(delaySeconds, origin));
}

// Swaps the intact ring for the broken one and returns the component that should explode: the
// broken object's own when it has one, otherwise this. Calling it again is harmless, since both
// objects are tested before they are switched.
CrackPartsRings* CrackPartsRings::HideIntactShowBroken() {
  if (GameObject* intact = objectToHideOnActivate.Get(); intact && intact->activeSelf()) {
    // The intact ring's tweens include the pass pop of its drawn hoop below it.
    KillTweensBelow(intact->transform());
    intact->SetActive(false);
  }
  CrackPartsRings* target = nullptr;
  if (GameObject* broken = destructibleObject.Get()) {
    if (!broken->activeSelf()) broken->SetActive(true);
    target = broken->GetComponent<CrackPartsRings>();
  }
  return target && target != this ? target : this;
}

// The swap is visible at once and only the explosion waits. The target is held by handle because
// it may be destroyed during the delay, and its ExplodeFrom then applies its own enableBreak, lock
// and exploded checks.
Routine CrackPartsRings::ActivateAndExplodeRoutine(float delaySeconds, Vec3 origin) {
  Ref<CrackPartsRings> target(HideIntactShowBroken());
  if (delaySeconds > 0.0f) co_await WaitForSeconds(delaySeconds);
  if (CrackPartsRings* t = target.Get()) t->ExplodeFrom(origin);
}

Routine CrackPartsRings::ForceActivateAndExplodeRoutine(float delaySeconds, Vec3 origin) {
  // The lock is read here before the swap and again after the delay, so a lock already running
  // leaves the intact ring in place.
  if (Now() < redLockUntil) co_return;
  Ref<CrackPartsRings> target(HideIntactShowBroken());
  if (delaySeconds > 0.0f) co_await WaitForSeconds(delaySeconds);
  // A graze during the delay cancels the explosion; the ring stays broken, unexploded.
  if (Now() < redLockUntil) co_return;
  if (CrackPartsRings* t = target.Get()) t->EnableAndExplodeBypass(origin);
}

// --- Explosion

void CrackPartsRings::Explode() {
  if (Now() < redLockUntil) return;
  GameObject* o = explosionOrigin.Get();
  ExplodeFrom(o ? o->transform()->position() : transform()->position());
}

// Breaks at most once until OnReuse resets the flag. The flag and the removal after 5 seconds come
// before the test for pieces, so a ring without pieces is still used up and removed.
void CrackPartsRings::ExplodeFrom(Vec3 origin) {
  if (!enableBreak || Now() < redLockUntil || hasExploded) return;
  hasExploded = true;
  DestroyOrHide(gameObject(), 5.0f);
  if (crackParts.empty()) return;
  StartPieceBreaks(origin);
}

// Skips the enableBreak and hasExploded tests that ExplodeFrom makes, keeping just the red lock.
// With no pieces it returns before marking or removing anything.
void CrackPartsRings::EnableAndExplodeBypass(Vec3 origin) {
  if (Now() < redLockUntil || crackParts.empty()) return;
  hasExploded = true;
  DestroyOrHide(gameObject(), 3.0f);
  StartPieceBreaks(origin);
}

Vec3 CrackPartsRings::CenterPoint() const {
  if (!useCenterAsOrigin) return transform()->position();
  if (GameObject* c = centerOverride.Get()) return c->transform()->position();
  if (GameObject* r = partsRoot.Get()) return r->transform()->position();
  return transform()->position();
}

void CrackPartsRings::StartPieceBreaks(Vec3 origin) {
  // Exactly four pieces can select the fixed diagonals by themselves, one for each index from 0 to
  // 3.
  const bool fixedMode = useFixedQuadrantDirections || (autoFixedWhenFourParts && crackParts.size() == 4);
  const Vec3 center = CenterPoint();
  for (size_t i = 0; i < crackParts.size(); ++i) {
    GameObject* part = crackParts[i].Get();
    // A missing piece is skipped without renumbering the rest, so the others keep their diagonal
    // and their place in the stagger.
    if (!part) continue;
    if (!part->activeSelf()) part->SetActive(true);
    StartRoutine(BreakPartRoutine(Ref<GameObject>(part), static_cast<int>(i), origin, center, fixedMode));
  }
}

// Three normal draws, once normalized, favour no direction, whereas draws from a cube would lean
// towards its corners. A nearly zero vector has no usable direction and is drawn again, up to
// eight times before settling for up.
Vec3 CrackPartsRings::RandomUnit() {
  std::normal_distribution<float> n(0.0f, 1.0f);
  for (int tries = 0; tries < 8; ++tries) {
    Vec3 v{n(rng_), n(rng_), n(rng_)};
    if (v.SqrMagnitude() > 1e-6f) return crack::Normalize(v);
  }
  return crack::kUp;
}

float CrackPartsRings::RandomRange(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

// Takes one piece through shake, stagger, release and shrink. The piece and its body are kept as
// handles and read again after the waits, since either may be gone by then.
Routine CrackPartsRings::BreakPartRoutine(Ref<GameObject> part, int idx, Vec3 origin, Vec3 /*center*/, bool fixedMode) {
  GameObject* piece = part.Get();
  if (!piece) co_return;
  Rigidbody* body = piece->GetComponent<Rigidbody>();
  if (!body) body = piece->AddComponent<Rigidbody>();
  // Kinematic during the shake, so that gravity and contacts do not pull the piece away while
  // tweens move it.
  body->isKinematic = true;
  body->useGravity = false;
  Ref<Rigidbody> rb(body);
  Transform* t = piece->transform();

  if (preShakeDuration > 0.01f) {
    if (enableColorFlash) {
      MeshRenderer* r = piece->GetComponent<MeshRenderer>();
      if (r && r->material()->HasProperty("_Color")) {
        // Read before the flash starts, because the callback needs the piece's own colour to fade
        // back to.
        Color own = r->material()->GetColor("_Color");
        Ref<MeshRenderer> keep(r);
        const float back = flashOutDuration;
        DOColor(r, flashColor, "_Color", flashInDuration).OnComplete([keep, own, back] {
          if (MeshRenderer* m = keep.Get()) DOColor(m, own, "_Color", back);
        });
      }
    }
    Vec3 strength{preShakeStrength.x, preShakeStrength.y, constrainTo2D ? 0.0f : preShakeStrength.z};
    Tweens::DOShakePosition(t, preShakeDuration, strength, preShakeVibrato, 90.0f, false, true, ShakeRandomness::Full);
    Tweens::DOShakeRotation(t, preShakeDuration, Vec3{0, 0, constrainTo2D ? 4.0f : 8.0f}, preShakeVibrato, 90.0f, true,
                            ShakeRandomness::Full);
    if (enablePartsScalePunch) Tweens::DOPunchScale(t, {0.06f, 0.06f, 0.06f}, preShakeDuration * 0.9f, 8, 0.8f);
    co_await WaitForSeconds(preShakeDuration);
  }

  // The stagger follows the shake, so pieces shake together and let go in turn: at 0.05 seconds
  // per part, piece 0 goes at once and piece 3 waits 0.15. The clamp limits the step to 0.25
  // seconds.
  const float s = std::clamp(breakStaggerBetweenParts, 0.0f, 0.25f) * static_cast<float>(idx);
  if (s > 0.0f) co_await WaitForSeconds(s);

  piece = part.Get();
  body = rb.Get();
  if (!piece || !body) co_return;
  t = piece->transform();
  body->isKinematic = false;
  body->useGravity = true;
  body->mass = rbMass;
  body->drag = rbDrag;
  body->angularDrag = rbAngularDrag;
  ++releasedParts;

  crack::DirectionInput in;
  in.piecePosition = t->position();
  in.origin = origin;
  in.idx = idx;
  in.partCount = static_cast<int>(crackParts.size());
  in.fixedMode = fixedMode;
  in.constrainTo2D = constrainTo2D;
  in.randomUnit = RandomUnit();
  if (randomAngleJitterDeg > 0.01f) {
    in.jitterDegrees = RandomRange(-randomAngleJitterDeg, randomAngleJitterDeg);
    // Turning about the forward axis keeps a 2D flight in the X-Y plane; a random axis would tip
    // it out.
    in.jitterAxis = constrainTo2D ? crack::kForward : RandomUnit();
  }
  in.useDirectionalBias = useDirectionalBias;
  GameObject* ref = directionalBiasReference.Get();
  in.biasRight = ref ? ref->transform()->right() : crack::kRight;
  in.directionalBias = directionalBias;
  in.downwardBias = downwardBias;
  const Vec3 f = crack::FlightDirection(in);

  const bool yzLock = fixedMode && lockToYZPlaneWhenFixed;
  body->constraints = RigidbodyConstraints::None;
  // The fixed diagonals lie in the Y-Z plane, so X is frozen and the piece may spin about X alone.
  // The 2D case does the same for the X-Y plane and the Z axis.
  if (yzLock) {
    body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                        RigidbodyConstraints::FreezeRotationZ;
  } else if (constrainTo2D) {
    body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationY;
  }

  body->velocity = f * initialSpeed;
  // An impulse is divided by the mass, which is why rbMass is set earlier: a start speed of 4 with
  // a push of 1 on a mass of 0.5 gives 4 + 2 = 6.
  body->AddForce(f * smallPushForce, ForceMode::Impulse);
  // The torque must use the axis the constraints leave free, or the frozen rotation would swallow
  // it and the piece would not spin.
  Vec3 axis = yzLock ? crack::kRight : (constrainTo2D ? crack::kForward : RandomUnit());
  float sign = RandomRange(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
  body->AddTorque(axis * (sign * torqueForce), ForceMode::Impulse);

  if (enableSlowFall && slowFallDuration > 0.01f) {
    const float endTime = Now() + slowFallDuration;
    // Saved before the extra drag is added, so that SlowFallClamp can restore the plain value when
    // the slow phase ends.
    const float originalDrag = body->drag;
    body->drag = originalDrag + std::max(extraDragDuringSlow, 0.0f);
    StartRoutine(SlowFallClamp(rb, endTime, originalDrag));
  }

  if (breakScaleDuration > 0.01f) {
    Ref<GameObject> keep = part;
    // The shrink runs alongside the flight and its end removes the piece, which may come before
    // the ring's own delayed removal; the handle covers the opposite order.
    Tweens::DOScale(t, breakScaleEnd, breakScaleDuration).SetEase(Ease::InQuad).OnComplete([keep] {
      if (GameObject* g = keep.Get()) DestroyOrHide(g);
    });
  }
}

// Gravity speeds the piece up again after each cut, so the cap is applied every frame until the
// end time. With a limit of 3, a velocity of (2, -5, 0) becomes (2, -3, 0). Afterwards the drag is
// put back and the fall is no longer capped.
Routine CrackPartsRings::SlowFallClamp(Ref<Rigidbody> rb, float endTime, float originalDrag) {
  for (;;) {
    Rigidbody* body = rb.Get();
    if (Now() >= endTime || !body) {
      if (body) body->drag = originalDrag;
      co_return;
    }
    body->velocity = crack::CapFallSpeed(body->velocity, maxFallSpeed);
    co_await NextFrame();
  }
}

}  // namespace hw
