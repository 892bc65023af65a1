// Death on obstacles, checkpoints, the finish glide and the restart.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/camera.h"
#include "engine/tween/tweens.h"
#include "game/core/assist_settings.h"
#include "game/core/coin_bank.h"
#include "game/player/camera_follow.h"
#include "game/core/feel.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

namespace hw {

void PlayerController::HandleCollisionObject(GameObject* other) {
  if (!other || other->layer() != Layers::NameToLayer("Obstacle")) return;
  if (isDead || hasFinished) return;
  Die();
}

void PlayerController::Die() {
  isDead = true;
  alivePlayerCount -= 1;
  if (CraftSounds* sfx = ringSfx.Get()) {
    sfx->PlayExplode();
    sfx->PlayImpact();
  }
  PlayDieParticle();
  ShakeMainCamera();
  // The impact is felt: the world stops for a moment and the controller kicks.
  feel::HitStop(feel::kCrashHitStopSeconds);
  feel::Rumble(feel::kCrashRumbleStrength, feel::kCrashRumbleSeconds);
  // The run's coins were banked one by one as they were collected: a death banks
  // nothing more (paying them again let a crash and a revival farm coins).
  coins::StoreMirror();
  LogCoinLine();
  if (endlessScene_) {
    Log::Info("bestScore: " + std::to_string(bestScore));
    Prefs::SetInt(keys::kBestScore, bestScore);
  }
  Prefs::Flush();
  if (CraftRun* gm = FindObjectOfType<CraftRun>()) gm->OnPlayerDeath();
  HideCraftRenderers();
  DisableOwnCollider();
  if (Rigidbody* body = rb.Get()) body->isKinematic = true;
  // Runs the disable step: the combo stops, the breath stops where it is.
  set_enabled(false);
  if (endlessScene_)
    if (BestScoreKeeper* endless = BestScoreKeeper::Instance ? BestScoreKeeper::Instance() : nullptr)
      endless->UpdateBestScore();
}

void PlayerController::Checkpoint() {
  Vec3 p = transform()->position();
  lastCheckpointPosition = p;
  hasCheckpoint = true;
  // The z is not kept: a revival always puts the craft back at z = 0.
  Prefs::SetFloat(keys::kCheckpointX, p.x);
  Prefs::SetFloat(keys::kCheckpointY, p.y);
  Prefs::Flush();
  if (CraftSounds* sfx = ringSfx.Get()) sfx->PlayCheckpointSound();
  StartRoutine(ShowCheckpointUI());
}

Routine PlayerController::ShowCheckpointUI() {
  GameObject* banner = CheckpointUI.Get();
  if (!banner) co_return;
  banner->SetActive(true);
  co_await WaitForSeconds(1.0);
  if (GameObject* b = CheckpointUI.Get()) b->SetActive(false);
}

void PlayerController::ResetCheckpoint() {
  if (!checkpointsEnabled) return;
  hasCheckpoint = false;
  // Only X goes: without it (and the flag) the stored Y is never used.
  Prefs::DeleteKey(keys::kCheckpointX);
  Prefs::Flush();
}

void PlayerController::ShakeMainCamera() {
  Camera* cam = Camera::main();
  if (!cam || assist::Current().reduceMotion) return;
  // A short hard jolt: no snapping to whole units, no fading out. On real time, so
  // that it starts at the impact, while the hit-stop holds the world.
  Tweens::DOShakePosition(cam->transform(), 0.25f, {0.6f, 0.6f, 0.0f}, 20, 180.0f, false, false).SetUpdate(true);
}

void PlayerController::Finish() {
  if (CraftSounds* sfx = ringSfx.Get()) sfx->PlayLevelComplete();
  hasFinished = true;
  PlayFinishPlexus();
  if (FindObjectOfType<CraftRun>()) {
    Prefs::SetFloat(keys::LevelProgressKey(Prefs::GetInt(keys::kLevelIndex, 0)), 100.0f);
    Prefs::Flush();
  }
  if (CraftRace* mc = multiplayerController.Get()) mc->PlayerReachedFinish(playerID);
  coins::StoreMirror();
  LogCoinLine();
  Prefs::Flush();
  // The camera stays where it is while the craft glides on.
  if (CameraFollow* follow = MainCameraFollow()) follow->ClearTargets();
  if (isFinishingSequence) return;
  isFinishingSequence = true;
  transform()->set_rotation(Quat::Identity());
  if (Rigidbody* body = rb.Get()) {
    body->isKinematic = false;
    body->useGravity = false;
    Vec3 v = body->velocity;
    body->velocity = {std::max(v.x, moveSpeed), 0.0f, 0.0f};
  }
  if (finishMoveRoutine) StopRoutine(finishMoveRoutine);
  finishMoveRoutine = StartRoutine(FinishMoveForwardRoutine());
  FadeOutSkin();
}

Routine PlayerController::FinishMoveForwardRoutine() {
  gameStarted = true;
  canStart = false;
  const float m = std::max(moveSpeed, 0.1f);
  while (hasFinished) {
    Rigidbody* body = rb.Get();
    if (body && !body->isKinematic) {
      transform()->set_rotation(Quat::Identity());
      Vec3 v = body->velocity;
      body->velocity = {std::max(v.x, m), 0.0f, 0.0f};
    }
    co_await NextFrame();
  }
}

void PlayerController::RestartGame() {
  // The scene's one leaving action, shared with the run managers' restarts and menu.
  if (!RunRestart::TryBeginLeaving || !RunRestart::TryBeginLeaving(*this)) return;
  StartRoutine(RestartRoutine());
}

Routine PlayerController::RestartRoutine() {
  KillOwnTweens();
  co_await NextFrame();
  if (RunRestart::RestartActiveScene) RunRestart::RestartActiveScene();
}

}  // namespace hw
