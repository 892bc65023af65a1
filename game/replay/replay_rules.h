#pragma once
// What the game keeps of its recorded runs, as rules on plain values.
//
// The replays folder sits beside the preference store ("replays/"). It holds
// the best run of each level ("level-<index>-best.hwr": the highest progress;
// among finished runs the highest score, then the most coins), the best endless
// run ("endless-best.hwr": the longest distance) and the last ten runs of any
// scene ("run-<number>.hwr", numbered in the order they ended; older ones go).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/replay.h"

namespace hw::replays {

// Raised whenever a change alters how a recorded run plays out: a replay of
// another simulation version is not simulated again (its ghost still flies).
inline constexpr std::uint16_t kSimulationVersion = 1;
inline constexpr int kKeptLastRuns = 10;

// What a run achieved, from its metadata.
struct RunResult {
  float progress = 0.0f;  // percent of the level, the best the run reached
  bool finished = false;
  int score = 0;
  int coins = 0;
  float distance = 0.0f;  // endless: how far the craft flew
};

RunResult ResultOf(const replay::Replay& r);

// The advertisements a replay plays with: the run's scripted plan, none, or a
// package whose cards complete at once (a card the player watched during the
// run is not shown again).
inline constexpr const char* kUnwatchedAds = "scripted:ready,complete,show=0";
std::string ReplayAdsChoice(const replay::Replay& r);
void SetResult(replay::Replay& r, const RunResult& result);

// True when `run` should replace `best` as a level's best.
bool BetterLevelRun(const RunResult& run, const RunResult& best);
// True when `run` should replace `best` as the endless best.
bool BetterEndlessRun(const RunResult& run, const RunResult& best);

std::string LevelBestName(int levelIndex);  // "level-3-best.hwr"
inline constexpr const char* kEndlessBestName = "endless-best.hwr";
std::string LastRunName(std::uint64_t number);  // "run-000042.hwr"
// The number of a last-run file name, or nothing for any other name.
std::optional<std::uint64_t> LastRunNumber(std::string_view fileName);
// Of these last-run numbers, the ones to delete so that `keep` newest stay.
std::vector<std::uint64_t> LastRunsToDelete(std::vector<std::uint64_t> numbers, int keep = kKeptLastRuns);

}  // namespace hw::replays
