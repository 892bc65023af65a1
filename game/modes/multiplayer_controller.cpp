/*
 * Watches the two craft and ends the race once. Update polls the living count and the race rules
 * each frame, and PlayerReachedFinish runs the same check as soon as a craft arrives. Either path
 * leads to GameOver, which sets isGameOver to stop the polling and fills the panel. Leaving the
 * scene goes through a routine that restores the time scale and waits a frame.
 */
#include "game/modes/multiplayer_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/core/word_ids.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_controller.h"
#include "game/run/scene_change.h"

namespace hw {

void MultiplayerController::Start() {
  // Any id other than 1 is taken as player 2.
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) {
    if (pc->playerID == 1) player1 = pc;
    else player2 = pc;
  }
  UpdateUI();
  if (GameObject* panel = gameOverPanel.Get()) panel->SetActive(false);
  // The listeners are added once even if Start runs again; otherwise one click would start several
  // scene changes.
  if (!bound_) {
    if (Button* b = restartButton.Get()) b->onClick.AddListener(this, [this] { RestartGame(); });
    if (Button* b = mainMenuButton.Get()) b->onClick.AddListener(this, [this] { GoToMainMenu(); });
    bound_ = true;
  }
}

void MultiplayerController::UpdateUI() {
  if (Text* t = player1ScoreText.Get())
    if (PlayerController* p = player1.Get()) t->text = std::to_string(p->currentScore);
  if (Text* t = player2ScoreText.Get())
    if (PlayerController* p = player2.Get()) t->text = std::to_string(p->currentScore);
  if (Text* t = sharedCoinText.Get()) t->text = std::to_string(PlayerController::sharedCoins);
}

void MultiplayerController::Update() {
  if (isGameOver) return;
  // With nobody alive the race ends here even if a craft reference is missing, a case in which
  // CheckGameEndConditions returns without deciding.
  if (PlayerController::alivePlayerCount <= 0) GameOver(modes::kGameOverMessage);
  else CheckGameEndConditions();
}

void MultiplayerController::CheckGameEndConditions() {
  PlayerController* p1 = player1.Get();
  PlayerController* p2 = player2.Get();
  if (!p1 || !p2) return;
  modes::RaceState a{player1Finished, p1->isDead, p1->currentScore};
  modes::RaceState b{player2Finished, p2->isDead, p2->currentScore};
  if (auto message = modes::RaceEndMessage(a, b, PlayerController::alivePlayerCount)) GameOver(*message);
}

void MultiplayerController::GameOver(const std::string& winnerMessage) {
  // Set before the panel is looked up, so a scene without a panel still stops checking.
  isGameOver = true;
  GameObject* panel = gameOverPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (Text* t = winnerText.Get()) {
    const PlayerController* p1 = player1.Get();
    const PlayerController* p2 = player2.Get();
    t->text = modes::WinnerText(winnerMessage, p1 ? p1->currentScore : 0, p2 ? p2->currentScore : 0, RaceWords());
  }
}

modes::RaceWords MultiplayerController::RaceWords() {
  const l10n::Localization& words = l10n::Localization::Global();
  // Without a word table the English words stay.
  auto word = [&](WordIDs id, std::string& into) {
    if (std::string_view t = words.Text(static_cast<int>(id)); !t.empty()) into = std::string(t);
  };
  modes::RaceWords w;
  word(WordIDs::DRAW, w.draw);
  word(WordIDs::WINNER, w.winner);
  word(WordIDs::PLAYER1, w.player1);
  word(WordIDs::PLAYER2, w.player2);
  word(WordIDs::FAILALLPLAYERS, w.allFailed);
  return w;
}

void MultiplayerController::PlayerReachedFinish(int playerID) {
  if (playerID == 1) player1Finished = true;
  else player2Finished = true;
  CheckGameEndConditions();
}

// The label reads PlayerController::sharedCoins, not the counter raised here, so it shows the new
// coin only if that balance was updated before this call.
void MultiplayerController::AddSharedCoin() {
  sharedCoins += 1;
  UpdateUI();
}

void MultiplayerController::RestartGame() { StartRoutine(RestartAfterFrame()); }
void MultiplayerController::GoToMainMenu() { StartRoutine(MenuAfterFrame()); }

Routine MultiplayerController::RestartAfterFrame() {
  // The time scale is global and would carry over into the reloaded scene. The scene change then
  // waits for the next frame, outside the button's click callback.
  Time::setTimeScale(1.0f);
  co_await NextFrame();
  run::RestartActiveScene();
}

Routine MultiplayerController::MenuAfterFrame() {
  Time::setTimeScale(1.0f);
  co_await NextFrame();
  run::LoadMainMenu();
}

}  // namespace hw
