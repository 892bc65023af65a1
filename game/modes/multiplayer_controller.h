#pragma once
// The two-player scene's score board: each craft's score, the shared coin balance,
// and a game-over panel naming the winner (or a draw) once both craft have
// finished or died. Restart and main-menu buttons are bound when it starts.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/player/craft_run.h"
#include "game/modes/mode_rules.h"

namespace hw {

class Button;
class PlayerController;
class Text;

class MultiplayerController : public CraftRace {
 public:
  Ref<PlayerController> player1;
  Ref<PlayerController> player2;
  Ref<Text> player1ScoreText;
  Ref<Text> player2ScoreText;
  Ref<Text> sharedCoinText;
  Ref<GameObject> gameOverPanel;
  Ref<Text> winnerText;
  Ref<Button> restartButton;
  Ref<Button> mainMenuButton;
  std::int32_t sharedCoins = 0;  // coin events counted here (the label shows the balance)
  bool isGameOver = false;
  bool player1Finished = false;
  bool player2Finished = false;

  void Start() override;
  void Update() override;

  void UpdateUI() override;
  void GameOver(const std::string& winnerMessage);
  void CheckGameEndConditions();
  void PlayerReachedFinish(int playerID) override;
  void AddSharedCoin() override;
  void RestartGame();
  void GoToMainMenu();

 private:
  // The winner panel's words in the current language.
  static modes::RaceWords RaceWords();
  Routine RestartAfterFrame();
  Routine MenuAfterFrame();
  bool bound_ = false;
};

}  // namespace hw
