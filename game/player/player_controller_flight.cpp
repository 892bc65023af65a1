// The physics step: input, the flight law, tilt and roll; the body's set-up and
// the guard against non-finite transforms.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/core/assist_settings.h"
#include "game/core/scene_names.h"
#include "game/core/tags.h"
#include "game/player/flight_law.h"
#include "game/player/player_controller.h"

namespace hw {

// Looks the body up on first use and keeps it in rb; if the craft has none, the result is null and
// the next call searches again.
Rigidbody* PlayerController::Body() {
  if (!rb) rb = GetComponent<Rigidbody>();
  return rb.Get();
}

// Reuses the craft's Rigidbody or adds one, so rb is set when this returns. Gravity is off because
// HandleMovement writes the velocity itself.
void PlayerController::SetUpBody() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) body = gameObject()->AddComponent<Rigidbody>();
  rb = body;
  body->useGravity = false;
  body->isKinematic = false;
  body->drag = 0.5f;
  body->angularDrag = 10.0f;
  body->interpolation = RigidbodyInterpolation::Interpolate;
  body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
  // The craft moves in the XY plane and turns only about Z through physics; the
  // flight law sets its rotation directly.
  body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationY;
}

void PlayerController::FixedUpdate() {
  SanitizeTransforms();
  holding_ = false;
  if (!gameStarted) return;
  SetObjectActive(MobileController, twoPlayerScene_);
  const bool held = ClimbInput();
  holding_ = held;
  HandleMovement(held);
  Transform* t = transform();
  t->set_rotation(flight::TiltAndRoll(t->rotation(), held, tiltAngle, rotationSpeed, currentVerticalVelocity,
                                      maxVerticalSpeed, Time::fixedDeltaTime()));
}

bool PlayerController::TwoPlayerKeyHeld() const {
  // Controllers by connection order: the first flies player 1, the second player 2.
  return Actions::Held(playerID == 1 ? Action::HoldPlayer1 : Action::HoldPlayer2, kFromKeys | kFromControllers);
}

bool PlayerController::ClimbInput() {
  switch (assist::Current().ModeOf(playerID)) {
    case assist::InputMode::Toggle: PollToggle(); return toggleClimbing_;
    case assist::InputMode::AnyKey:
      // Keys and controller buttons (which count as keys), the mouse button and touches.
      return touchHeld || Input::AnyKey();
    case assist::InputMode::Hold: break;
  }
  // Players at one keyboard (or two controllers) hold their keys; touch holds its half.
  if (twoPlayerScene_) return touchHeld || TwoPlayerKeyHeld();
  return Actions::Held(playerID == 1 ? Action::HoldPlayer1 : Action::HoldPlayer2, kFromKeys | kFromPointer);
}

void PlayerController::PollToggle() {
  const int frame = Time::frameCount();
  if (togglePolledFrame_ == frame) return;
  togglePolledFrame_ = frame;
  const Action hold = playerID == 1 ? Action::HoldPlayer1 : Action::HoldPlayer2;
  // The two-player scene's pointer presses a half of the screen (OnTouchDown), not the action.
  if (Actions::Pressed(hold, twoPlayerScene_ ? kFromKeys : kFromKeys | kFromPointer))
    toggleClimbing_ = !toggleClimbing_;
}

void PlayerController::HandleMovement(bool isThrusting) {
  Rigidbody* body = Body();
  // A kinematic body, as Die leaves it, is not driven, and currentVerticalVelocity keeps its last
  // value.
  if (!body || body->isKinematic) return;
  const float dt = Time::fixedDeltaTime();
  Vec3 v = body->velocity;
  float a = flight::SignedZAngle(transform()->rotation());
  float target = flight::TargetVerticalSpeed(isThrusting, a, maxVerticalSpeed);
  currentVerticalVelocity =
      flight::StepVerticalSpeed(currentVerticalVelocity, target, verticalAcceleration, dt, isThrusting);
  body->velocity = flight::BlendVelocity(v, moveSpeed, currentVerticalVelocity, dt);
}

namespace {

// No last valid values are kept for the skin, so broken parts fall back to neutral ones: zero
// position, unit scale, identity rotation. A parent is repaired before its children are visited.
void SanitizeSkinTree(Transform* t) {
  if (!t->localPosition().IsFinite()) t->set_localPosition({0, 0, 0});
  if (!t->localScale().IsFinite()) t->set_localScale({1, 1, 1});
  if (!t->rotation().IsFinite()) t->set_rotation(Quat::Identity());
  for (Transform* child : t->children()) SanitizeSkinTree(child);
}

}  // namespace

void PlayerController::SanitizeTransforms() {
  Transform* t = transform();
  if (!IsFinite(t->position())) t->set_position(lastValidPosition);
  if (!IsFinite(t->rotation())) t->set_rotation(lastValidRotation);
  // A stored scale of zero would make the craft vanish, so one is used in its place.
  if (!IsFinite(t->localScale()))
    t->set_localScale(lastValidLocalScale == Vec3::Zero() ? Vec3::One() : lastValidLocalScale);
  for (Transform* child : t->children()) {
    if (child->gameObject()->name() == tags::kSkinsChild) {
      SanitizeSkinTree(child);
      break;
    }
  }
  // Velocities have no stored fallback and go to zero; HandleMovement builds the speed up again in
  // the same step if the run is on.
  if (Rigidbody* body = rb.Get()) {
    if (!IsFinite(body->velocity)) body->velocity = {0, 0, 0};
    if (!IsFinite(body->angularVelocity)) body->angularVelocity = {0, 0, 0};
  }
  // Stored after the repairs, so a broken value from this step does not replace the last good one.
  lastValidPosition = t->position();
  lastValidRotation = t->rotation();
  lastValidLocalScale = t->localScale();
}

}  // namespace hw
