// Contact dispatch, ring passes and ring-outs, the streak and the combo.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/assist_settings.h"
#include "game/player/camera_follow.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/core/tags.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void PlayerController::SetObjectActive(const Ref<GameObject>& obj, bool active) {
  if (GameObject* g = obj.Get()) g->SetActive(active);
}

// Sorts a touched volume by its tag and passes it to one handler; a null object or an unlisted tag
// does nothing.
void PlayerController::HandleTriggerObject(GameObject* other) {
  if (!other) return;
  // First matching row wins. The handler deliberately ignores isDead, hasFinished
  // and gameStarted: the volumes decide.
  if (other->CompareTag(tags::kCoin) || other->CompareTag(tags::kCoin5x) || other->CompareTag(tags::kCoin10x)) {
    CoinPickup(other);
  } else if (other->CompareTag(tags::kRing)) {
    RingPass(other);
  } else if (other->CompareTag(tags::kRingOut)) {
    RingOut(other);
  } else if (other->CompareTag(tags::kFinish)) {
    Finish();
  } else if (other->CompareTag(tags::kCheckpoint)) {
    if (checkpointsEnabled) Checkpoint();
  } else if (other->CompareTag(tags::kCheckpointParticle)) {
    // Particles emitted from now on turn red.
    TintCheckpointParticles(other);
  }
}

void PlayerController::OwnRingPass() {
  if (comboActive) {
    UpdateScore(2);
  } else {
    UpdateScore(1);
    consecutiveRingCount += 1;
    if (consecutiveRingCount >= 5) {
      comboActive = true;
      StartRingComboVisualsExternal();
      if (CraftSounds* sfx = ringSfx.Get()) sfx->PlayComboActiveSound();
      // A subscriber of the start event may have ended the combo again.
      if (comboActive) {
        ShowComboTrail();
        SetObjectActive(defaultTrail, false);
        SetTrailGradient(comboGradient);
        if (!hasShakenForCombo && playerID == 1) hasShakenForCombo = true;
        ApplyCoinMagnetEffect();
      }
    }
  }
  if (CraftSounds* sfx = ringSfx.Get()) {
    if (comboActive) sfx->PlayRing(5, true);
    else sfx->PlayRing(std::clamp(consecutiveRingCount, 1, 5), false);
  }
}

void PlayerController::RingPass(GameObject* ring) {
  if (CraftRun* gm = TwoPlayerManager()) {
    // The shared streak and combo live in the game manager; this craft only reports.
    const std::int32_t ringId = RingOf(ring)->GetInstanceID();
    const std::int32_t before = gm->GetSharedRingStreak();
    gm->OnTwoPlayerRingHit(ringId, playerID);
    const std::int32_t after = gm->GetSharedRingStreak();
    // The race's score: the rings this craft flew through, whoever was first; a
    // second contact with the ring it has just passed is the same pass.
    if (ringId != lastPassedRingId_) {
      lastPassedRingId_ = ringId;
      UpdateScore(1);
    }
    if (after > before)
      if (CraftSounds* sfx = ringSfx.Get()) {
        if (gm->IsTwoPlayerComboActive()) sfx->PlayRing(5, true);
        else sfx->PlayRing(std::clamp(after, 1, 5), false);
      }
  } else {
    OwnRingPass();
  }
  RingPassFeedback(ring);
  // The ring's reaction (in both scenes): a pass inside the force-break window after a graze breaks
  // it, from the point of its volume nearest the craft; a suppressed ring stays still.
  CrackableRing* cr = ring->GetComponentInParent<CrackableRing>(true);
  if (cr && cr->IsForceBreakActive()) {
    Collider* col = ring->GetComponent<Collider>();
    Vec3 at = transform()->position();
    cr->ForceScheduleActivateAndExplode(0.35f, col ? col->ClosestPoint(at) : at);
    return;
  }
  if (cr && cr->IsRingScaleSuppressed()) return;
  RingPassPop(ring);
}

void PlayerController::RingPassFeedback(GameObject* ring) {
  // A burst where the ring is, and the view kicks in a little.
  PlayPooledEffect(ringBurstPrefab, ring->transform()->position());
  if (CameraFollow* follow = MainCameraFollow()) follow->Kick(ringKick);
}

GameObject* PlayerController::RingOf(GameObject* volume) {
  CrackableRing* cr = volume->GetComponentInParent<CrackableRing>(true);
  return cr ? cr->gameObject() : volume;
}

void PlayerController::RingOut(GameObject* ringOut) {
  CraftRun* gm = TwoPlayerManager();
  const std::int32_t ringId = RingOf(ringOut)->GetInstanceID();
  if (gm) {
    // One graze per ring and craft: the other volumes of a ring just grazed do not count again.
    const float now = Time::time();
    if (ringId == grazedRingId_ && now < grazedRingUntil_) return;
    grazedRingId_ = ringId;
    grazedRingUntil_ = now + kGrazeWindow;
  }
  CrackableRing* cr = ringOut->GetComponentInParent<CrackableRing>(true);
  if (cr) {
    cr->FlashRingRedImmediate();
    cr->SuppressRingScaleFor(0.6f);
    // The ring's volumes are shared by both craft in the two-player scene: switching
    // them off would hide the other craft's miss of the same ring.
    if (!gm) cr->DisableHideCollidersFor(0.6f);
    cr->MarkForceBreakWindow(0.6f);
  }
  if (CraftSounds* sfx = ringSfx.Get()) {
    sfx->PlayRingOut();
    sfx->PlayRingOutFail();
  }
  ResetComboState();
  // Outside the two-player combo rules the stop is announced a second time.
  if (!(gm && dontBreakComboOnSingleRingOut && gm->IsTwoPlayerComboActive())) {
    comboActive = false;
    StopRingComboVisualsExternal();
  }
  if (cr && !gm) cr->DisablePreventRetriggerColliders(0.6f);
  if (!gm) return;
  if (alivePlayerCount <= 1 && gm->IsTwoPlayerComboActive()) gm->ForceStopTwoPlayerCombo();
  else gm->OnTwoPlayerRingOut(ringId, playerID);
}

void PlayerController::UpdateScore(int points) {
  currentScore += points;
  ShowScore();
  if (endlessScene_ && currentScore > bestScore) {
    bestScore = currentScore;
    Prefs::SetInt(keys::kBestScore, bestScore);
    Prefs::Flush();
  }
}

// Puts the craft back to no streak and the default trail. The combo trail is switched off at once
// here, whereas StopRingVisualsExternal fades it out.
void PlayerController::ResetComboState() {
  comboActive = false;
  consecutiveRingCount = 0;
  hasShakenForCombo = false;
  StopRingComboVisualsExternal();
  if (Text* combo = comboText.Get()) combo->gameObject()->SetActive(false);
  SetTrailGradient(defaultGradient);
  SetObjectActive(comboTrail, false);
  SetObjectActive(defaultTrail, true);
}

void PlayerController::ShowScore() {
  if (CraftRace* mc = multiplayerController.Get()) mc->UpdateUI();
  else if (Text* score = scoreText.Get()) score->text = std::to_string(currentScore);
}

// The flag is set before the event, so subscribers see the combo as active. Trails and sound are
// left to the caller.
void PlayerController::StartRingComboVisualsExternal() {
  comboActive = true;
  RingComboStartedExternal.Invoke();
  SetObjectActive(ComboUIActive, true);
}

// Clears the flag before raising the event. Subscribers must bear repeats: one
// StopRingVisualsExternal call raises it twice.
void PlayerController::StopRingComboVisualsExternal() {
  comboActive = false;
  RingComboStoppedExternal.Invoke();
  SetObjectActive(ComboUIActive, false);
}

void PlayerController::StartRingVisualsExternal() {
  comboActive = true;
  StartRingComboVisualsExternal();
  if (CraftSounds* sfx = ringSfx.Get()) sfx->PlayComboActiveSound();
  ShowComboTrail();
  SetObjectActive(defaultTrail, false);
  SetTrailGradient(comboGradient);
  if (!hasShakenForCombo && playerID == 1) {
    hasShakenForCombo = true;
    FlashComboImage();
  }
}

void PlayerController::FlashComboImage() {
  UIImage* flash = comboFlashImage.Get();
  // Reduce flashing: no white flash (the combo indicator and trail still change).
  if (!flash || assist::Current().reduceFlashing) return;
  Tweens::Kill(flash);
  flash->color = {1, 1, 1, 1};
  flash->gameObject()->SetActive(true);
  Ref<UIImage> keep(flash);
  Tweens::To(
      flash, [flash] { return flash->color.a; }, [flash](float a) { flash->color.a = a; }, 0.0f, 0.2f)
      .OnComplete([keep] {
        if (UIImage* img = keep.Get()) img->gameObject()->SetActive(false);
      });
}

// Null when there is no main camera or it carries no CameraFollow; callers must check.
CameraFollow* PlayerController::MainCameraFollow() {
  Camera* cam = Camera::main();
  return cam ? cam->GetComponent<CameraFollow>() : nullptr;
}

void PlayerController::StopRingVisualsExternal() {
  Log::Format(LogLevel::Info, "[PC%d] StopRingVisualsExternal begin (was comboActive=%s)", playerID,
              TrueFalse(comboActive));
  comboActive = false;
  StopRingComboVisualsExternal();
  FadeOutComboTrail();
  SetObjectActive(defaultTrail, true);
  SetTrailGradient(defaultGradient);
  if (Text* combo = comboText.Get()) combo->gameObject()->SetActive(false);
  hasShakenForCombo = false;
  consecutiveRingCount = 0;
  if (CameraFollow* follow = MainCameraFollow()) {
    Vec3 o = follow->Offset();
    o.z = -5.0f;
    follow->SetOffset(o);
  }
  Log::Format(LogLevel::Info, "[PC%d] StopRingVisualsExternal end (comboActive=%s)", playerID, TrueFalse(comboActive));
  RingComboStoppedExternal.Invoke();
}

}  // namespace hw
