#pragma once
// The arithmetic of a level run, as pure functions: progress along the level,
// the figures the result screens show, the background and colour set of a level
// and the level index a scene may trust.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/math.h"
#include "game/run/level_color_set.h"

namespace hw::run {

// The revival allowance that means "no limit".
inline constexpr std::int32_t kUnlimitedRevivals = 2147483647;
// Space takes the revival offer only when pressed after the panel has shown this
// long (Space also climbs: a player tapping to fly would take it by accident).
inline constexpr float kRevivalSpaceDelaySeconds = 0.3f;
// The completed screen freezes the game after this much real time with the focus.
inline constexpr float kCompletedFreezeSeconds = 3.0f;
// A run in progress never stores more than this; only the finish stores 100.
inline constexpr float kBestBeforeFinish = 99.9f;

// Share of the way from spawnX to finishX covered at x, in percent 0..100.
// Nothing when the finish is not ahead of the spawn (the caller keeps its value).
std::optional<float> ProgressPercent(float spawnX, float finishX, float x);
// 100 is kept for a finished craft only: anything at or above it becomes 99.9.
float CapBeforeFinish(float percent, bool finished);

// "37.5%" style in-run figure (one decimal).
std::string PercentF1(float percent);
// The fail screen's figure: "%" then the value rounded half to even ("%38" for 37.5).
std::string PercentBeforeRounded(float percent);
// Rounds half to the even neighbour.
int RoundHalfEven(float v);

// What the completed screen's buttons add to the balance, in run coins. The coins
// were banked one by one as they were picked up (a death banks nothing more), so
// the balance shown already holds them once: next level adds them once more, the
// rewarded double twice more, the menu nothing.
inline constexpr int kNextLevelCoinTimes = 1;
inline constexpr int kDoubleRewardCoinTimes = 2;
// A button's pay as it shows it: "+" and the coins ("+0" for none).
std::string PayoutText(int coins);

// "∞" for the unlimited allowance, else the revivals left.
std::string RevivalChancesText(std::int32_t maxUses, std::int32_t used);

// Background shown for a level: 0 for 0-3, 1 for 4-8, 2 for 9-13, 3 for 14-18,
// 4 for 19 and 0 for anything else.
int BackgroundIndexForLevel(int level);
// The first set whose range holds the level, or nullptr.
const LevelColorSet* ColorSetForLevel(std::span<const LevelColorSet> sets, int level);

// --- The two-player race
struct RaceState {
  bool finished = false;
  bool dead = false;
  std::int32_t score = 0;  // rings this craft passed
};
enum class RaceResult { Draw, Player1, Player2, AllFailed };
// How the race ends, or nothing while it goes on: both finished, the higher score
// wins (equal scores draw); one finished and the other dead, the finisher wins;
// no craft alive and no finisher, every player failed.
std::optional<RaceResult> RaceOutcome(const RaceState& p1, const RaceState& p2, std::int32_t alivePlayers);
// The result badges: the winner wins and the other loses; a draw wins for both; a
// race every player failed loses for both.
struct RaceBadges {
  bool p1Win = false, p2Win = false;
};
RaceBadges BadgesFor(RaceResult r);

// A stored level index kept inside 0..levelCount-1 (0 when there are no levels).
int ClampLevelIndex(int stored, int levelCount);

}  // namespace hw::run
