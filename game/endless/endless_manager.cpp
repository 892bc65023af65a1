/*
 * Turns the craft's position into the run's score and speed. InitializeGame resets the run at
 * Start; after that Update copies the craft's x into distanceTraveled, refreshes the labels and
 * lets modes::StepSpeed decide whether the speed rises, handing a new speed to the
 * PlayerController through UpdatePlayerSpeed. isGameStarted gates that loop, and the track
 * generator waits on the same flag. UpdateBestScore scores the distance Update last left behind.
 */
#include "game/endless/endless_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/core/single_instance.h"
#include "game/core/tags.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_controller.h"

namespace hw {

EndlessManager* EndlessManager::Instance() { return SingleInstance<EndlessManager>::Get(); }

// The craft reaches the endless manager as BestScoreKeeper.
const bool kBestScoreHooked = (
    BestScoreKeeper::Instance = []() -> BestScoreKeeper* { return EndlessManager::Instance(); }, true);

void EndlessManager::Awake() {
  if (!SingleInstance<EndlessManager>::Claim(this)) Destroy(gameObject());
}

void EndlessManager::OnDestroy() { SingleInstance<EndlessManager>::Release(this); }

void EndlessManager::Start() { InitializeGame(); }

void EndlessManager::InitializeGame() {
  distanceTraveled = 0.0f;
  lastSpeedIncreaseDistance = 0.0f;
  currentSpeed = baseSpeed;
  if (Text* t = ResultsBestDistanceText.Get())
    t->text = modes::MetresShortest(Prefs::GetFloat(keys::kBestScoreMeter, 0.0f));
  if (World* w = World::Current()) currentPlayer = w->FindWithTag(tags::kPlayer);
  isGameStarted = true;
  UpdatePlayerSpeed();
}

void EndlessManager::Update() {
  if (!isGameStarted) return;
  // If the craft's object is gone the last distance stays, so UpdateBestScore still has a score to
  // compare.
  if (GameObject* craft = currentPlayer.Get()) distanceTraveled = craft->transform()->position().x;
  ShowDistance();
  // StepSpeed works on this copy; both fields are written back together when it reports a change.
  modes::SpeedState s{currentSpeed, lastSpeedIncreaseDistance};
  const modes::SpeedSettings settings{baseSpeed, speedIncreaseAmount, speedIncreaseInterval, maxSpeed};
  if (modes::StepSpeed(s, settings, distanceTraveled)) {
    currentSpeed = s.currentSpeed;
    lastSpeedIncreaseDistance = s.lastSpeedIncreaseDistance;
    UpdatePlayerSpeed();
  }
  if (Text* t = CollectedCoinsText.Get())
    if (PlayerController* pc = playerController.Get(); pc && pc->gameCoins != shownCoins_) {
      shownCoins_ = pc->gameCoins;
      t->text = std::to_string(shownCoins_);
    }
}

void EndlessManager::ShowDistance() {
  // Whole metres serve as a cheap key: 12.1 and 12.4 both give 12, so the string is not rebuilt.
  // NaN or infinity counts as 0, because llround has no defined result for them.
  const std::int64_t metres = std::isfinite(distanceTraveled) ? std::llround(static_cast<double>(distanceTraveled)) : 0;
  if (metres == shownMetres_) return;
  shownMetres_ = metres;
  const std::string shown = modes::MetresF0(distanceTraveled);
  for (const Ref<Text>* label : {&distanceText, &distanceTextPause, &ResultsDistanceText})
    if (Text* t = label->Get()) t->text = shown;
}

void EndlessManager::UpdateBestScore() {
  currentScore = distanceTraveled;
  bestScore = Prefs::GetFloat(keys::kBestScoreMeter, 0.0f);
  if (Text* t = ResultsBestDistanceText.Get()) t->text = modes::MetresF0(bestScore);
  // Strictly greater, so equalling the best writes nothing to the store.
  if (currentScore > bestScore) {
    bestScore = currentScore;
    Prefs::SetFloat(keys::kBestScoreMeter, currentScore);
    if (Text* t = ResultsBestDistanceText.Get()) t->text = modes::MetresF0(bestScore);
    Prefs::Flush();
  }
}

void EndlessManager::UpdatePlayerSpeed() {
  if (PlayerController* pc = playerController.Get()) pc->SetMoveSpeed(currentSpeed);
}

void EndlessManager::StartGame() {
  isGameStarted = true;
  UpdatePlayerSpeed();
}

// Freezes distance and speed steps; StartGame resumes from those values, whereas InitializeGame
// goes back to zero distance and baseSpeed.
void EndlessManager::GameOver() { isGameStarted = false; }

// A step past the ceiling is dropped whole, not cut to fit: at 4.95, with an amount of 0.1 and a
// maxSpeed of 5.0, the speed stays 4.95.
void EndlessManager::IncreaseSpeed() {
  const float next = currentSpeed + speedIncreaseAmount;
  if (next <= maxSpeed) {
    currentSpeed = next;
    UpdatePlayerSpeed();
  }
}

void EndlessManager::SetSpeedSettings(float newBaseSpeed, float increaseAmount, float interval, float newMaxSpeed) {
  baseSpeed = newBaseSpeed;
  speedIncreaseAmount = increaseAmount;
  speedIncreaseInterval = interval;
  maxSpeed = newMaxSpeed;
  currentSpeed = baseSpeed;
  UpdatePlayerSpeed();
}

}  // namespace hw
