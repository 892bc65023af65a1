/*
 * Turns race states and distances into results and display text, keeping no state of its own.
 * RaceEndMessage encodes the outcome as a plain string and WinnerText later decodes that string
 * into the player's language, so the two must agree on its wording. The endless-run functions work
 * from the distance passed in, and StepSpeed changes only the SpeedState its caller owns.
 */
#include "game/modes/mode_rules.h"

#include <cmath>

#include "engine/core/float_text.h"

namespace hw::modes {

namespace {
// Written by RaceEndMessage and matched by WinnerText. The closing newline is part of it, so
// cutting the prefix off "Berabere!\n7" leaves just "7".
constexpr const char* kDrawPrefix = "Berabere!\n";
}  // namespace

std::optional<std::string> RaceEndMessage(const RaceState& p1, const RaceState& p2, std::int32_t alivePlayers) {
  const auto outcome = RaceOutcome(p1, p2, alivePlayers);
  if (!outcome) return std::nullopt;
  switch (*outcome) {
    case RaceResult::Draw: return kDrawPrefix + std::to_string(p1.score);
    case RaceResult::Player1: return "Player 1";
    case RaceResult::Player2: return "Player 2";
    case RaceResult::AllFailed: return kGameOverMessage;
  }
  return std::nullopt;
}

std::string WinnerText(const std::string& message, std::int32_t score1, std::int32_t score2, const RaceWords& words) {
  if (message.find("Player 1") != std::string::npos)
    return words.winner + ": " + words.player1 + "\n" + std::to_string(score1);
  if (message.find("Player 2") != std::string::npos)
    return words.winner + ": " + words.player2 + "\n" + std::to_string(score2);
  if (message.rfind(kDrawPrefix, 0) == 0) return words.draw + "\n" + message.substr(std::string(kDrawPrefix).size());
  if (message == kGameOverMessage) return words.allFailed;
  return message;
}

// Takes at most one step per call and measures the next interval from where the step happened:
// with the defaults, a first call at 250 gives 3.9 and the next step waits for 350. A step that
// would pass maxSpeed is refused, not shortened. The negated comparisons also refuse NaN.
bool StepSpeed(SpeedState& s, const SpeedSettings& settings, float distance) {
  if (!(distance >= s.lastSpeedIncreaseDistance + settings.speedIncreaseInterval)) return false;
  const float next = s.currentSpeed + settings.speedIncreaseAmount;
  if (!(next <= settings.maxSpeed)) return false;
  s.currentSpeed = next;
  s.lastSpeedIncreaseDistance = distance;
  return true;
}

// Each bound belongs to the harder pool, so exactly 100 is already Easy.
Pool PoolForDistance(float distance) {
  if (distance < 100.0f) return Pool::Tutorial;
  if (distance < 200.0f) return Pool::Easy;
  if (distance < 300.0f) return Pool::Medium;
  if (distance < 500.0f) return Pool::Hard;
  return Pool::Expert;
}

const char* PoolName(Pool p) {
  switch (p) {
    case Pool::Tutorial: return "tutorial";
    case Pool::Easy: return "easy";
    case Pool::Medium: return "medium";
    case Pool::Hard: return "hard";
    case Pool::Expert: return "expert";
  }
  return "?";
}

// Testing `every` first avoids a division by zero. A count of 0 would pass as a multiple, hence
// counting from 1.
bool IsCheckpointPiece(std::int32_t count, std::int32_t every) { return every > 0 && count % every == 0; }

std::string MetresF0(float distance) {
  // llround has no defined result for NaN or infinity.
  if (!std::isfinite(distance)) return "0 m";
  return std::to_string(std::llround(static_cast<double>(distance))) + " m";
}

std::string MetresShortest(float distance) {
  std::string text;
  AppendShortestFloat(text, distance);
  return text + " m";
}

}  // namespace hw::modes
