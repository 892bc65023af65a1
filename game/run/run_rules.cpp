/*
 * Holds the calculations and tables behind a level run, with no state of its own. Results depend
 * on the arguments, so the callers keep the progress, the scores and the stored index. Cases
 * without an answer come back as an empty optional or nullptr, which the caller must check before
 * use.
 */
#include "game/run/run_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hw {

std::vector<LevelColorSet> LevelColorSet::Defaults() {
  // The four sets cover the indices 0 to 19 without a gap; from 20 on ColorSetForLevel finds none
  // of them.
  return {
      {"Yeşil Set", 0, 4, {0, 1, 0, 1}, {0, 1, 0, 1}},
      {"Mavi Set", 5, 9, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"Turuncu Set", 10, 14, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}},
      {"Kırmızı Set", 15, 19, {1, 0, 0, 1}, {1, 0, 0, 1}},
  };
}

namespace run {

std::optional<float> ProgressPercent(float spawnX, float finishX, float x) {
  const float length = finishX - spawnX;
  // Written as a negated comparison so that a NaN length is turned away along with zero and
  // negative ones.
  if (!(length > 0.0f)) return std::nullopt;
  // With the spawn at 10 and the finish at 210, x = 60 gives 50 / 200, or 25 percent; an x behind
  // the spawn gives 0.
  return std::clamp((x - spawnX) / length * 100.0f, 0.0f, 100.0f);
}

float CapBeforeFinish(float percent, bool finished) {
  if (!finished && percent >= 100.0f) return kBestBeforeFinish;
  return percent;
}

std::string PercentF1(float percent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(percent));
  return buf;
}

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

std::string PercentBeforeRounded(float percent) {
  return "%" + std::to_string(RoundHalfEven(std::clamp(percent, 0.0f, 100.0f)));
}

std::string PayoutText(int coins) { return "+" + std::to_string(coins); }

std::string RevivalChancesText(std::int32_t maxUses, std::int32_t used) {
  if (maxUses == kUnlimitedRevivals) return "∞";
  return std::to_string(maxUses - used);
}

int BackgroundIndexForLevel(int level) {
  // These ranges are not those of the default colour sets: level 4 already has background 1 but
  // still the first colour set.
  if (level >= 0 && level <= 3) return 0;
  if (level >= 4 && level <= 8) return 1;
  if (level >= 9 && level <= 13) return 2;
  if (level >= 14 && level <= 18) return 3;
  if (level == 19) return 4;
  return 0;
}

const LevelColorSet* ColorSetForLevel(std::span<const LevelColorSet> sets, int level) {
  for (const LevelColorSet& s : sets)
    if (s.startLevel <= level && level <= s.endLevel) return &s;
  return nullptr;
}

int ClampLevelIndex(int stored, int levelCount) {
  if (levelCount <= 0) return 0;
  return std::clamp(stored, 0, levelCount - 1);
}

std::optional<RaceResult> RaceOutcome(const RaceState& p1, const RaceState& p2, std::int32_t alivePlayers) {
  if (p1.finished && p2.finished) {
    if (p1.score == p2.score) return RaceResult::Draw;
    return p1.score > p2.score ? RaceResult::Player1 : RaceResult::Player2;
  }
  // A finish paired with a death is settled before the alive count is looked at, so the finisher
  // wins whatever that count says.
  if (p1.dead && p2.finished) return RaceResult::Player2;
  if (p1.finished && p2.dead) return RaceResult::Player1;
  if (alivePlayers > 0) return std::nullopt;
  return RaceResult::AllFailed;
}

RaceBadges BadgesFor(RaceResult r) {
  switch (r) {
    case RaceResult::Draw: return {true, true};
    case RaceResult::Player1: return {true, false};
    case RaceResult::Player2: return {false, true};
    case RaceResult::AllFailed: return {false, false};
  }
  // Reached only by a value outside the enum, and then neither badge is won.
  return {};
}

}  // namespace run
}  // namespace hw
