// Contact dispatch, ring passes and ring-outs, the streak and the combo.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/player/active_scene_name.h"
#include "game/core/tags.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void PlayerController::SetObjectActive(const Ref<GameObject>& obj, bool active) {
  if (GameObject* g = obj.Get()) g->SetActive(active);
}

void PlayerController::HandleTriggerObject(GameObject* other) {
  if (!other) return;
  // First matching row wins. The handler deliberately ignores isDead, hasFinished
  // and gameStarted: the volumes decide.
  if (other->CompareTag(tags::kCoin) || other->CompareTag(tags::kCoin5x) || other->CompareTag(tags::kCoin10x)) {
    return;  // coin pickups are credited by the coin code once it exists
  }
  if (other->CompareTag(tags::kRing)) {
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

void PlayerController::RingPass(GameObject* ring) {
  if (comboActive) {
    UpdateScore(2);
  } else {
    UpdateScore(1);
    consecutiveRingCount += 1;
    if (consecutiveRingCount >= 5) {
      comboActive = true;
      StartRingComboVisualsExternal();
      // A subscriber of the start event may have ended the combo again.
      if (comboActive) {
        ShowComboTrail();
        SetObjectActive(defaultTrail, false);
        SetTrailGradient(comboGradient);
        if (!hasShakenForCombo && playerID == 1) hasShakenForCombo = true;
      }
    }
  }
  RingPassPop(ring->transform());
}

void PlayerController::RingOut(GameObject* /*ringOut*/) {
  ResetComboState();
  // Outside the two-player combo rules the stop is announced a second time.
  comboActive = false;
  StopRingComboVisualsExternal();
}

void PlayerController::UpdateScore(int points) {
  currentScore += points;
  if (scenes::IsEndlessExact(player_detail::ActiveSceneName()) && currentScore > bestScore) {
    bestScore = currentScore;
    Prefs::SetInt(keys::kBestScore, bestScore);
    Prefs::Flush();
  }
}

void PlayerController::ResetComboState() {
  comboActive = false;
  consecutiveRingCount = 0;
  hasShakenForCombo = false;
  StopRingComboVisualsExternal();
  SetTrailGradient(defaultGradient);
  SetObjectActive(comboTrail, false);
  SetObjectActive(defaultTrail, true);
}

void PlayerController::StartRingComboVisualsExternal() {
  comboActive = true;
  RingComboStartedExternal.Invoke();
  SetObjectActive(ComboUIActive, true);
}

void PlayerController::StopRingComboVisualsExternal() {
  comboActive = false;
  RingComboStoppedExternal.Invoke();
  SetObjectActive(ComboUIActive, false);
}

void PlayerController::StartRingVisualsExternal() {
  comboActive = true;
  StartRingComboVisualsExternal();
  ShowComboTrail();
  SetObjectActive(defaultTrail, false);
  SetTrailGradient(comboGradient);
  if (!hasShakenForCombo && playerID == 1) hasShakenForCombo = true;
}

void PlayerController::StopRingVisualsExternal() {
  Log::Info("[PC" + std::to_string(playerID) + "] StopRingVisualsExternal begin (was comboActive=" +
            TrueFalse(comboActive) + ")");
  comboActive = false;
  StopRingComboVisualsExternal();
  FadeOutComboTrail();
  SetObjectActive(defaultTrail, true);
  SetTrailGradient(defaultGradient);
  hasShakenForCombo = false;
  consecutiveRingCount = 0;
  Log::Info("[PC" + std::to_string(playerID) + "] StopRingVisualsExternal end (comboActive=" +
            TrueFalse(comboActive) + ")");
  RingComboStoppedExternal.Invoke();
}

}  // namespace hw
