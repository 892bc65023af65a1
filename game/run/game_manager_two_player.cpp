// The two-player race: the start on either player's first press, the shared rings
// (a ring counts once for both, whoever is first), the shared streak and combo, the
// coin multiplier and the result screens with the players' badges.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/audio/sound_manager.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"

namespace hw {
namespace {

// The last counted rings remembered.
constexpr std::size_t kRecentRingsKept = 10;
// Rings in a row, counted over both craft together, that switch on the shared combo.
constexpr int kComboStreak = 5;

}  // namespace

bool GameManager::IsTwoPlayerActive() const {
  // The flag alone is not enough: if it is still set in another scene, the shared ring rules stay
  // off.
  return isMultiplayerMode && scenes::IsTwoPlayer(scenes::ActiveSceneName());
}

void GameManager::InitializeTwoPlayerState() {
  if (!hasRecentRings) {
    hasRecentRings = true;
    recentRings.clear();
  }
  sharedConsecutiveRings = 0;
  sharedComboActive = false;
  currentCoinMultiplier = 1;
}

PlayerController* GameManager::CraftOfPlayer(int playerId) const {
  PlayerController* found = nullptr;
  if (World* w = World::Current())
    w->ForEachObject([&](GameObject* g) {
      // A craft about to be destroyed is passed over, so callers do not store it as a player's
      // craft.
      if (g->IsDestroyRequested()) return true;
      // The walk goes on after a match, so if two craft had the same id the last one visited would
      // be returned. No match gives null.
      if (auto* pc = g->GetComponent<PlayerController>(); pc && pc->playerID == playerId) found = pc;
      return true;
    }, /*includeInactive=*/false);
  return found;
}

bool GameManager::IsRingRecentlyConsumed(std::int32_t ringId) const {
  if (!hasRecentRings) return false;
  return std::find(recentRings.begin(), recentRings.end(), ringId) != recentRings.end();
}

void GameManager::OnTwoPlayerRingHit(std::int32_t ringId, std::int32_t /*playerId*/) {
  // The first craft through a ring uses it up; the second finds it among the recent ones and adds
  // nothing, so the streak grows by one per ring.
  if (!IsTwoPlayerActive() || IsRingRecentlyConsumed(ringId)) return;
  hasRecentRings = true;
  recentRings.push_back(ringId);
  // The eleventh ring pushes out the oldest. A ring dropped from the list would count again if it
  // were hit once more.
  if (recentRings.size() > kRecentRingsKept) recentRings.pop_front();
  // A miss already noted for this ring no longer matters once the other craft has taken it.
  ringOutById.erase(ringId);
  sharedConsecutiveRings += 1;
  // The flag makes the sound and visuals start once, on the fifth ring; the sixth only raises the
  // count.
  if (sharedConsecutiveRings >= kComboStreak && !sharedComboActive) {
    sharedComboActive = true;
    currentCoinMultiplier = 2;
    PlayerController* first = nullptr;
    for (PlayerController* pc : FindObjectsOfType<PlayerController>()) {
      if (!first) first = pc;
      pc->StartRingVisualsExternal();
    }
    // One craft plays the sound for both, so it is not heard twice.
    if (first)
      if (CraftSounds* sfx = first->ringSfx.Get()) sfx->PlayComboActiveSound();
  }
}

void GameManager::OnTwoPlayerRingOut(std::int32_t ringId, std::int32_t playerId) {
  if (!IsTwoPlayerActive()) return;
  // With fewer than two craft alive there is no partner to take the ring, so a single miss ends
  // the combo.
  if (PlayerController::alivePlayerCount < 2) {
    if (sharedComboActive) {
      StopSharedCombo();
      sharedConsecutiveRings = 0;
      ringOutById.clear();
    }
    return;
  }
  if (!sharedComboActive) return;  // before the combo a miss costs nothing
  // The first miss of a ring creates its entry, which then waits for the other player's hit or
  // miss.
  RingOutState& state = ringOutById[ringId];
  if (playerId == 1) state.p1Out = true;
  else state.p2Out = true;
  // The other craft has already taken the ring, so this miss costs nothing and the entry is
  // dropped.
  if (IsRingRecentlyConsumed(ringId)) {
    ringOutById.erase(ringId);
    return;
  }
  // If player 1 misses ring 7, the combo goes on. If player 2 misses it too, the combo ends and
  // the streak restarts at 0; if player 2 hits it, OnTwoPlayerRingHit removes the entry.
  if (state.p1Out && state.p2Out) {
    StopSharedCombo();
    sharedConsecutiveRings = 0;
    ringOutById.erase(ringId);
  }
}

int GameManager::ApplyTwoPlayerCoinMultiplier(int baseAmount) const {
  // With the combo on, 3 coins become 6. The factor is written here and not read from
  // currentCoinMultiplier, so a new factor has to be set in both places.
  return IsTwoPlayerActive() && sharedComboActive ? baseAmount * 2 : baseAmount;
}

bool GameManager::IsTwoPlayerComboActive() const { return IsTwoPlayerActive() && sharedComboActive; }

void GameManager::ForceStopTwoPlayerCombo() {
  // With no combo running this leaves at once, so the streak collected so far is kept.
  if (!IsTwoPlayerActive() || !sharedComboActive) return;
  StopSharedCombo();
  sharedConsecutiveRings = 0;
  ringOutById.clear();
}

// Callers reset sharedConsecutiveRings themselves. Left at five or more, it would let the very
// next ring start the combo again.
void GameManager::StopSharedCombo() {
  sharedComboActive = false;
  currentCoinMultiplier = 1;
  StopEveryCraftsComboVisuals();
}

void GameManager::StopEveryCraftsComboVisuals() {
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) pc->StopRingVisualsExternal();
}

void GameManager::UpdateTwoPlayerStart() {
  // Later presses belong to the race itself and must not run the start again.
  if (multiplayerStarted) return;
  if (Input::AnyKeyDown() || Input::GetMouseButtonDown(0)) StartMultiplayerGame();
}

void GameManager::StartMultiplayerGame() {
  Time::setTimeScale(1.0f);
  multiplayerStarted = true;
  // Every craft is started here, so the player who has pressed nothing flies as well.
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) {
    pc->gameStarted = true;
    pc->canStart = false;
    pc->DisableStartObjectIfNeeded();
  }
}

void GameManager::UpdateTwoPlayerResult() {
  if (Text* t = sharedCoinsText.Get()) {
    // Written only when it changes: the label relays out on every new text.
    const int balance = coins::Balance();
    if (balance != shownSharedCoins_) {
      shownSharedCoins_ = balance;
      t->text = std::to_string(balance);
    }
  }
  // Placed after the coin label, so the balance on screen stays current even once the result is
  // up.
  if (twoPlayerResultShown) return;
  if (!player1_) player1_ = CraftOfPlayer(1);
  if (!player2_) player2_ = CraftOfPlayer(2);
  PlayerController* p1 = player1_.Get();
  PlayerController* p2 = player2_.Get();
  // No result is decided until both craft are found; the search is repeated on later calls.
  if (!p1 || !p2) return;
  const run::RaceState a{p1->hasFinished, p1->isDead, p1->currentScore};
  const run::RaceState b{p2->hasFinished, p2->isDead, p2->currentScore};
  // The last argument is the number of craft still alive, counted from these two: one dead and one
  // flying gives 1.
  const auto outcome = run::RaceOutcome(a, b, static_cast<int>(!p1->isDead) + static_cast<int>(!p2->isDead));
  // An empty outcome means the race is still open, and the next call asks again.
  if (!outcome) return;
  if (*outcome == run::RaceResult::AllFailed) {
    ShowTwoPlayerFailScreen();
  } else {
    // Each craft's score is the rings it passed: of two finishers the one with more wins.
    const run::RaceBadges badges = run::BadgesFor(*outcome);
    ShowTwoPlayerCompletedScreen(badges.p1Win, badges.p2Win);
  }
}

void GameManager::SetBadges(bool p1Win, bool p2Win, bool p1Lose, bool p2Lose) {
  SetShown(P1Win, p1Win);
  SetShown(P2Win, p2Win);
  SetShown(P1Lose, p1Lose);
  SetShown(P2Lose, p2Lose);
}

void GameManager::ShowTwoPlayerCompletedScreen(bool p1Win, bool p2Win) {
  StopEveryCraftsComboVisuals();
  const std::string coins = std::to_string(GetRunCoins());
  if (Text* t = twoPlayerCompletedRunCoinsText.Get()) t->text = coins;
  if (Text* t = twoPlayerCompletedCollectedGemsText.Get()) t->text = coins;
  if (completedScreen.Get()) {
    SetShown(completedScreen, true);
    // The lose badges are the opposite of the win badges: a win for player 1 alone shows P1Win and
    // P2Lose, and two winners show no lose badge.
    SetBadges(p1Win, p2Win, !p1Win, !p2Win);
  }
  if (SoundManager* music = SoundManager::Instance()) music->RestoreOriginalMusicVolume();
  // Set even without a completed screen, so UpdateTwoPlayerResult does not decide the race again
  // on its next call.
  twoPlayerResultShown = true;
  isGameOver = true;
}

void GameManager::ShowTwoPlayerFailScreen() {
  StopEveryCraftsComboVisuals();
  UpdateFailCoinsTexts();
  UpdateFailProgressUI();
  SetBadges(false, false, true, true);
  SetShown(failScreen, true);
  if (SoundManager* music = SoundManager::Instance()) music->RestoreOriginalMusicVolume();
  twoPlayerResultShown = true;
  isGameOver = true;
  // Time stops only on this failed result; the completed screen leaves the time scale as it is.
  Time::setTimeScale(0.0f);
  Log::Info("xxxxxx6666");
}

void GameManager::ShowTwoPlayerResult(int winnerId) {
  StopEveryCraftsComboVisuals();
  // Winner 1 gives P1Win and P2Lose. An id that is neither 1 nor 2 gives both players the lose
  // badge.
  SetBadges(winnerId == 1, winnerId == 2, winnerId != 1, winnerId != 2);
  twoPlayerResultShown = true;
  isGameOver = true;
}

void GameManager::ShowTwoPlayerDraw(bool bothWin) {
  StopEveryCraftsComboVisuals();
  // A draw treats both alike: two win badges or two lose badges, never one of each.
  SetBadges(bothWin, bothWin, !bothWin, !bothWin);
  twoPlayerResultShown = true;
  isGameOver = true;
}

}  // namespace hw
