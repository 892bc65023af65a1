/*
 * Turns a replay's text metadata into plain values and back, ranks runs, and names the files they
 * are kept in. ResultOf reads the keys that SetResult writes, and the two comparisons work on such
 * results. LastRunNumber recovers the number LastRunName put in a name, and LastRunsToDelete picks
 * the oldest by those numbers. Nothing here touches the disk.
 */
#include "game/replay/replay_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/float_text.h"

namespace hw::replays {
namespace {

float FloatOf(const replay::Replay& r, std::string_view key) {
  auto v = r.Meta(key);
  if (!v) return 0.0f;
  float f = 0.0f;
  std::string text(*v);
  // `f == f` fails only for NaN, which would make every later `>` against it false; it reads as 0,
  // like text that does not parse.
  if (std::sscanf(text.c_str(), "%f", &f) != 1 || !(f == f)) return 0.0f;
  return f;
}

int IntOf(const replay::Replay& r, std::string_view key) {
  auto v = r.Meta(key);
  if (!v) return 0;
  int n = 0;
  // For text that is no number, or one too large for an int, from_chars leaves `n` at 0.
  std::from_chars(v->data(), v->data() + v->size(), n);
  return n;
}

std::string FloatText(float f) {
  std::string s;
  AppendShortestFloat(s, f);
  return s;
}

}  // namespace

std::string ReplayAdsChoice(const replay::Replay& r) {
  const auto ads = r.Meta("ads");
  if (ads && ads->rfind("scripted:", 0) == 0) return std::string(*ads);
  if (ads && *ads == "none") return "none";
  return kUnwatchedAds;
}

RunResult ResultOf(const replay::Replay& r) {
  RunResult out;
  out.progress = FloatOf(r, "progress");
  out.finished = IntOf(r, "finished") != 0;
  out.score = IntOf(r, "score");
  out.coins = IntOf(r, "coins");
  out.distance = FloatOf(r, "distance");
  return out;
}

void SetResult(replay::Replay& r, const RunResult& result) {
  r.SetMeta("progress", FloatText(result.progress));
  r.SetMeta("finished", result.finished ? "1" : "0");
  r.SetMeta("score", std::to_string(result.score));
  r.SetMeta("coins", std::to_string(result.coins));
  r.SetMeta("distance", FloatText(result.distance));
}

// Equal runs give false, so the earlier best stays: a finished run with score 500 and 12 coins
// replaces one with 500 and 10, but not another with 500 and 12.
bool BetterLevelRun(const RunResult& run, const RunResult& best) {
  if (run.finished != best.finished) return run.finished;
  if (!run.finished) return run.progress > best.progress;
  if (run.score != best.score) return run.score > best.score;
  return run.coins > best.coins;
}

bool BetterEndlessRun(const RunResult& run, const RunResult& best) { return run.distance > best.distance; }

std::string LevelBestName(int levelIndex) { return "level-" + std::to_string(levelIndex) + "-best.hwr"; }

std::string LastRunName(std::uint64_t number) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "run-%06llu.hwr", static_cast<unsigned long long>(number));
  return buf;
}

std::optional<std::uint64_t> LastRunNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "run-", kSuffix = ".hwr";
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole middle part must be digits: "run-12a.hwr" stops at the a and is refused, as is a
  // number beyond 64 bits.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

std::vector<std::uint64_t> LastRunsToDelete(std::vector<std::uint64_t> numbers, int keep) {
  std::sort(numbers.begin(), numbers.end());
  const std::size_t kept = static_cast<std::size_t>(std::max(keep, 0));
  if (numbers.size() <= kept) return {};
  // The list is sorted ascending, so the cut leaves the lowest numbers: for 1 to 12 with `keep`
  // 10, it returns 1 and 2.
  numbers.resize(numbers.size() - kept);
  return numbers;
}

}  // namespace hw::replays
