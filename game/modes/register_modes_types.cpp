/*
 * Enters the two-player components in the registry, pairing each name string with a member
 * pointer: fields for both classes, and for the multiplayer controller also operations. The player
 * and run types are registered ahead of them, and a static flag makes every call after the first
 * return without doing anything.
 */
#include "game/modes/register_modes_types.h"

#include <functional>

#include "engine/core/transform.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/modes/mobile_controller.h"
#include "game/modes/multiplayer_controller.h"
#include "game/player/player_controller.h"
#include "game/player/register_player_types.h"
#include "game/run/register_run_types.h"

namespace hw {

void RegisterModesTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations below, so a call that came back here from one of them would
  // return at once instead of recursing.
  done = true;
  RegisterPlayerTypes();
  RegisterRunTypes();

  using MC = MultiplayerController;
  // The strings stand apart from the C++ identifiers: renaming a member leaves its registered name
  // as it was, and a new member stays unknown to the registry until a line is added here.
  Registry::Register<MC>("MultiplayerController")
      .Field("player1", &MC::player1)
      .Field("player2", &MC::player2)
      .Field("player1ScoreText", &MC::player1ScoreText)
      .Field("player2ScoreText", &MC::player2ScoreText)
      .Field("sharedCoinText", &MC::sharedCoinText)
      .Field("gameOverPanel", &MC::gameOverPanel)
      .Field("winnerText", &MC::winnerText)
      .Field("restartButton", &MC::restartButton)
      .Field("mainMenuButton", &MC::mainMenuButton)
      .Field("sharedCoins", &MC::sharedCoins)
      .Field("isGameOver", &MC::isGameOver)
      .Field("player1Finished", &MC::player1Finished)
      .Field("player2Finished", &MC::player2Finished)
      .Op("UpdateUI", &MC::UpdateUI)
      .Op("CheckGameEndConditions", &MC::CheckGameEndConditions)
      .Op("PlayerReachedFinish", &MC::PlayerReachedFinish)
      .Op("AddSharedCoin", &MC::AddSharedCoin)
      .Op("RestartGame", &MC::RestartGame)
      .Op("GoToMainMenu", &MC::GoToMainMenu);

  using MB = MobileController;
  Registry::Register<MB>("MobileController")
      .Field("player1Half", &MB::player1Half)
      .Field("player2Half", &MB::player2Half)
      .Field("player1", &MB::player1)
      .Field("player2", &MB::player2);
}

}  // namespace hw
