#pragma once
// The rules of the two-player race and the endless run, as pure functions: who
// won, what the winner panel says, the speed steps, the difficulty pool of a
// distance, which pieces are checkpoints and how distances are written.
#include <cstdint>
#include <optional>
#include <string>

#include "game/run/run_rules.h"

namespace hw::modes {

inline constexpr const char* kGameOverMessage = "Game Over!";

// --- Two players
// The race's end and badges are the run's rules (both the score board here and the
// game manager's result screens follow them).
using run::BadgesFor;
using run::RaceBadges;
using run::RaceOutcome;
using run::RaceResult;
using run::RaceState;
// The message that ends the race, or nothing while it goes on: a draw
// "Berabere!\n<score>" when both finished level, else "Player 1" / "Player 2" for
// the winner, and "Game Over!" once no craft is alive.
std::optional<std::string> RaceEndMessage(const RaceState& p1, const RaceState& p2, std::int32_t alivePlayers);
// The words the winner panel is made of, in the player's language.
struct RaceWords {
  std::string draw = "DRAW";
  std::string winner = "WINNER";
  std::string player1 = "PLAYER 1";
  std::string player2 = "PLAYER 2";
  std::string allFailed = "ALL PLAYERS FAILED";
};
// What the winner panel shows for a message: a message naming a player becomes
// "<winner>: <player N>\n<that player's score>", the draw "<draw>\n<score>", the
// game over message <all failed>; any other is shown unchanged.
std::string WinnerText(const std::string& message, std::int32_t score1, std::int32_t score2, const RaceWords& words);

// --- Endless
struct SpeedSettings {
  float baseSpeed = 3.8f;
  float speedIncreaseAmount = 0.1f;
  float speedIncreaseInterval = 100.0f;
  float maxSpeed = 5.0f;
};
struct SpeedState {
  float currentSpeed = 3.8f;
  float lastSpeedIncreaseDistance = 0.0f;
};
// One frame's speed step at a distance: taken when the distance has come one
// interval past the last step and the raised speed stays within the ceiling.
// True when the speed changed.
bool StepSpeed(SpeedState& s, const SpeedSettings& settings, float distance);

enum class Pool { Tutorial, Easy, Medium, Hard, Expert };
// Below 100 tutorial, below 200 easy, below 300 medium, below 500 hard, else expert.
Pool PoolForDistance(float distance);
const char* PoolName(Pool p);
// The n-th counted piece (1-based) is a checkpoint piece when n is a multiple of `every`.
bool IsCheckpointPiece(std::int32_t count, std::int32_t every);

// A distance with no decimals and the unit: "813 m" (halves away from zero).
std::string MetresF0(float distance);
// A float in its shortest round-trip text form ("812.6", "0") and the unit.
std::string MetresShortest(float distance);

}  // namespace hw::modes
