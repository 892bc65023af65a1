// The revival offer: opened half a second after a death, a countdown, the
// rewarded advertisement, and the craft put back at its checkpoint (or spawn),
// frozen until the player's next input.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/effects/tween_animation.h"
#include "game/player/camera_follow.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"
#include "game/run/revival_countdown_ui.h"
#include "game/run/run_ads.h"

namespace hw {

// Runs the revival offer from the wait after a death until the craft stands ready at its
// checkpoint. StartRevival launches the delayed opening, whose button leads through the
// advertisement to Revive; a countdown that runs out closes the offer and brings up the fail
// screen instead. isRevivalActive marks an open offer, and revivalUsageCount limits how many
// revivals a run can have. Revive restores the craft, freezes time and starts three routines,
// which wait for the input, snap the camera and bring back the state watch.
void GameManager::StartRevival() {
  if (isRevivalActive || revivalUsageCount >= maxRevivalUses) return;
  // One offer at a time: the state watch may pass again before this one opens.
  if (delayedRevivalRoutine && IsRoutineRunning(delayedRevivalRoutine)) return;
  delayedRevivalRoutine = StartRoutine(DelayedRevivalStart());
}

Routine GameManager::DelayedRevivalStart() {
  co_await WaitForSeconds(0.5);
  isRevivalActive = true;
  if (revivalScreen.Get()) {
    SetShown(revivalScreen, true);
    revivalShownAt_ = Time::unscaledTimeAsDouble();
    UpdateRevivalChancesText();
    if (Button* b = revivalButton.Get()) {
      // The offer can open more than once in a run; without this, each opening would add another
      // listener and one press would call UseRevival several times.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener(this, [this] { UseRevival(); });
      revivalBound_ = true;
    }
    if (RevivalCountdownUI* countdown = revivalCountdownUI.Get()) countdown->Begin(revivalTime);
  }
}

void GameManager::UpdateRevivalChancesText() {
  if (Text* t = revivalChancesText.Get()) t->text = run::RevivalChancesText(maxRevivalUses, revivalUsageCount);
}

void GameManager::UseRevival() {
  // A press after the offer has closed, or without a craft, asks for no advertisement.
  if (!isRevivalActive || !Craft()) return;
  // The countdown runs on while the advertisement is asked for.
  run::ShowRewarded(this, [this] { Revive(); }, "the revival");
}

void GameManager::OnRevivalCountdownFinished() {
  if (!isRevivalActive) return;  // the offer was taken
  isRevivalActive = false;
  SetShown(revivalScreen, false);
  // A fail screen that is already up is not filled and shown a second time.
  if (failScreen && !IsShown(failScreen)) {
    ShowFailScreen();
    isGameOver = true;
  }
}

Vec3 GameManager::RevivalPoint() const {
  const PlayerController* craft = Craft();
  // Stored coordinates outlive the run in the preferences, so they are read only when this craft
  // has reached a checkpoint.
  if (!craft || !craft->hasCheckpoint) return spawnPosition;
  return {Prefs::GetFloat(keys::kCheckpointX, spawnPosition.x), Prefs::GetFloat(keys::kCheckpointY, spawnPosition.y),
          0.0f};
}

void GameManager::Revive() {
  PlayerController* craft = Craft();
  if (!craft) return;
  // The countdown may have run out during the advertisement and opened the fail screen, so it is
  // closed first.
  CloseFailScreen();
  if (TrailRenderer* combo = craft->comboTrail.Get()) {
    if (std::shared_ptr<Material> m = combo->material) {
      // The lambdas hold their own shared pointer to the material, which keeps it alive for as
      // long as the tween runs.
      Tweens::To(
          combo, [m] { return m->GetMainColor().a; },
          [m](float a) {
            Color c = m->GetMainColor();
            c.a = a;
            m->SetMainColor(c);
          },
          1.0f, 0.1f);
    } else {
      combo->gameObject()->SetActive(false);
    }
  }
  craft->set_enabled(true);
  craft->isDead = false;
  craft->ResetComboState();

  GameObject* body = craft->gameObject();
  // The true includes inactive children, so parts under a switched-off object are enabled as well.
  for (auto* r : body->GetComponentsInChildren<MeshRenderer>(true)) r->set_enabled(true);
  for (auto* r : body->GetComponentsInChildren<TrailRenderer>(true)) r->set_enabled(true);
  for (auto* r : body->GetComponentsInChildren<ParticleSystem>(true)) r->set_enabled(true);
  for (auto* c : body->GetComponentsInChildren<Collider>(true)) c->set_enabled(true);
  Rigidbody* rb = craft->rb.Get();
  if (!rb) rb = craft->GetComponent<Rigidbody>();
  if (rb) {
    rb->isKinematic = false;
    // Clears the motion left from the crash, which would otherwise carry the craft away from the
    // revival point.
    rb->velocity = {0, 0, 0};
    rb->angularVelocity = {0, 0, 0};
  }

  const Vec3 target = RevivalPoint();
  craft->transform()->set_position(target);
  craft->transform()->set_rotation(Quat::Identity());
  // The body keeps a position of its own, so it is moved along with the transform; otherwise
  // physics could pull the craft back to where it died.
  if (rb) {
    rb->set_position(target);
    rb->set_rotation(Quat::Identity());
  }
  // Once more on the tweening library's next update, after anything that moved it this frame.
  Ref<PlayerController> keep(craft);
  // The call comes later, when the craft may be gone, so it holds a Ref and checks it instead of
  // keeping the bare pointer.
  Tweens::DelayedCall(0.0f, [keep, target] {
    PlayerController* pc = keep.Get();
    if (!pc) return;
    pc->transform()->set_position(target);
    pc->transform()->set_rotation(Quat::Identity());
    if (Rigidbody* b = pc->GetComponent<Rigidbody>()) {
      b->set_position(target);
      b->set_rotation(Quat::Identity());
    }
  });

  // Cleared after the move, or the trail would draw a streak from the crash to the revival point.
  if (TrailRenderer* t = craft->trail.Get()) t->Clear();
  if (CraftAnimation* spawn = craft->spawnTweenAnimation.Get()) spawn->DORestart();
  if (GameObject* fx = craft->spawnEffect.Get()) {
    fx->transform()->set_position(craft->transform()->position());
    // Switching on an object that is already active does nothing, so it goes off first to make the
    // effect start again.
    fx->SetActive(false);
    fx->SetActive(true);
  }

  SetShown(revivalScreen, false);
  isGameOver = false;
  isRevivalActive = false;
  // Raised before the text is built, so the label counts this use. With a maximum of 2, the second
  // revival brings it to 2 and StartRevival refuses a third.
  revivalUsageCount += 1;
  UpdateRevivalChancesText();
  if (RevivalCountdownUI* countdown = revivalCountdownUI.Get()) countdown->StopCountdown();
  // Also stops the state watch, so it cannot judge the run while the craft is being put back; a
  // new one starts below after a delay.
  StopRunRoutines();

  craft->isDead = false;
  PlayerController::alivePlayerCount = 1;
  // Must be zero before WaitForInputAfterRevival starts, because that loop ends on any other time
  // scale.
  Time::setTimeScale(0.0f);
  craft->gameStarted = false;
  craft->canStart = true;
  // Frozen until the next input: the player is told so, as at the level start.
  craft->ShowStartHintAgain();

  StartRoutine(WaitForInputAfterRevival());
  StartRoutine(SnapCameraAfterRevival());
  StartRoutine(RestartStateWatchAfterRevival());
}

void GameManager::StopRunRoutines() {
  if (checkGameStateRoutine) StopRoutine(checkGameStateRoutine);
  if (delayedRevivalRoutine) StopRoutine(delayedRevivalRoutine);
}

Routine GameManager::WaitForInputAfterRevival() {
  while (true) {
    PlayerController* craft = Craft();
    // The loop only watches: the craft's start or a changed time scale comes from elsewhere, and a
    // vanished craft ends the wait too.
    if (!craft || craft->gameStarted || Time::timeScale() != 0.0f) break;
    co_await NextFrame();
  }
  PlayerController* craft = Craft();
  if (craft && craft->gameStarted) Log::Info("WaitForInputAfterRevival");
}

Routine GameManager::SnapCameraAfterRevival() {
  co_await WaitForEndOfFrame();
  Camera* cam = Camera::main();
  CameraFollow* follow = cam ? cam->GetComponent<CameraFollow>() : nullptr;
  PlayerController* craft = Craft();
  if (!follow || !craft) co_return;
  // The old targets are dropped so that the camera follows the revived craft alone.
  follow->ClearTargets();
  follow->AddTarget(craft->transform());
  follow->UpdateCameraPosition(true);
  Ref<CameraFollow> keep(follow);
  // Revive moves the craft once more through a delayed call, so the camera is snapped again a
  // frame later. The follow component is held by a Ref because it may be destroyed in between.
  co_await NextFrame();
  co_await WaitForEndOfFrame();
  if (CameraFollow* f = keep.Get()) f->UpdateCameraPosition(true);
}

Routine GameManager::RestartStateWatchAfterRevival() {
  co_await WaitForSeconds(0.5);
  // Stores the new handle in place of the stopped one, so that StopRunRoutines can stop this watch
  // later.
  checkGameStateRoutine = StartRoutine(CheckGameState());
}

}  // namespace hw
