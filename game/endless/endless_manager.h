#pragma once
// The endless run's measure: the distance flown (the craft's x, shown in metres),
// the forward speed raised in steps as the distance grows, up to a ceiling, and
// the best distance kept in the preference store ("BestScoreMeter").
//
// One instance per endless scene (EndlessManager::Instance()); a second one made
// while the first lives destroys its own object. Texts are written only when what
// they show changes, so a frame in flight allocates nothing.
#include <cstdint>

#include "engine/core/component.h"
#include "game/player/craft_run.h"

namespace hw {

class PlayerController;
class Text;

class EndlessManager : public Component, public BestScoreKeeper {
 public:
  static EndlessManager* Instance();

  bool isGameStarted = false;
  float distanceTraveled = 0.0f;
  float baseSpeed = 3.8f;
  float currentSpeed = 3.8f;
  float speedIncreaseAmount = 0.1f;
  float speedIncreaseInterval = 100.0f;
  float maxSpeed = 5.0f;
  Ref<GameObject> currentPlayer;  // tagged "Player", found at start
  Ref<PlayerController> playerController;
  float lastSpeedIncreaseDistance = 0.0f;
  Ref<Text> distanceText;
  Ref<Text> distanceTextPause;
  Ref<Text> ResultsDistanceText;
  Ref<Text> ResultsBestDistanceText;
  Ref<Text> CollectedCoinsText;
  float currentScore = 0.0f;
  float bestScore = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void InitializeGame();
  // The craft died: its distance is the run's score, stored when it beats the best.
  void UpdateBestScore() override;
  void UpdatePlayerSpeed();
  void StartGame();
  void GameOver();
  void IncreaseSpeed();
  float GetCurrentSpeed() const { return currentSpeed; }
  void SetSpeedSettings(float newBaseSpeed, float increaseAmount, float interval, float newMaxSpeed);

 private:
  void ShowDistance();
  std::int64_t shownMetres_ = -1;
  std::int32_t shownCoins_ = -1;
};

}  // namespace hw
